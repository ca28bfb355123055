// Helpers shared by the printing-layer and renderer tests: a temporary
// registry with printers in it, and greyscale images read back from
// Ghostscript.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/Printer.h"
#include "platform/registry/Registry.h"

namespace gdi_test {

namespace fs = std::filesystem;

// A fresh directory, removed with everything in it at the end.
struct TempDir {
  fs::path path;
  TempDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("gdi-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Points the registry of this process at a file in `dir`.
inline void UseRegistryIn(const TempDir& dir) {
  platform::registry::SetRegistryDatabase(dir / "registry.sqlite");
}

inline std::vector<platform::gdi::PaperInfo> StandardPapers() {
  return {{"Letter", 1, 2159, 2794}, {"A4", 9, 2100, 2970}, {"A5", 11, 1480, 2100}};
}

inline platform::gdi::PrinterInfo MakePrinter(const std::string& name, bool color, int dpi,
                                              std::vector<platform::gdi::PaperInfo> papers = StandardPapers()) {
  platform::gdi::PrinterInfo p;
  p.name = name;
  p.port = "IP_127.0.0.1";
  p.model = "Test Laser";
  p.driverFile = "/tmp/" + name + ".drv";
  p.resolution = dpi;
  p.colorDevice = color;
  p.defaultPaper = 9;
  p.papers = std::move(papers);
  return p;
}

struct Gray {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // 0 black .. 255 white
  uint8_t At(int x, int y) const {
    return (x < 0 || y < 0 || x >= width || y >= height) ? 255 : pixels[static_cast<size_t>(y) * width + x];
  }
};

// Reads a binary PGM (P5, maxval 255) as Ghostscript's pgmraw writes it.
inline bool ReadPgm(const std::string& path, Gray& out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic;
  auto skipComments = [&] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string line;
      std::getline(in, line);
      in >> std::ws;
    }
  };
  skipComments();
  in >> out.width;
  skipComments();
  in >> out.height;
  skipComments();
  in >> maxval;
  in.get();
  if (magic != "P5" || maxval != 255 || out.width <= 0 || out.height <= 0) return false;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(out.pixels.size()));
  return static_cast<size_t>(in.gcount()) == out.pixels.size();
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool HaveGhostscript() {
  for (const char* dir : {"/usr/bin/gs", "/usr/local/bin/gs", "/bin/gs"})
    if (fs::exists(dir)) return true;
  return false;
}

}  // namespace gdi_test
