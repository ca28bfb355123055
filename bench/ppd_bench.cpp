// Compiles a folder of PPD files three ways in one run, taking turns file by
// file, and prints throughput:
//   plain read   read() of every file with the CRC-16 over every byte, one
//                byte at a time (the floor for a reader that checksums each
//                byte); shown too with the compiler's own block CRC routine
//                (sixteen bytes per step by carry-less multiplication where
//                the processor has it, else eight by tables)
//   ppd          PpdCompiler::Build (compile, finalise, relocate) and free
//   cups         CUPS ppdOpenFile and ppdClose
// plus per-file medians, the ratios, the compiled image size against the file
// size, and the cost of loading the cached path again.
//
// Times are the CPU time of this thread (user and system), so that other
// work on a busy machine does not count; the wall time of each pass is
// printed beside it.
//
// usage: ppd_bench [FOLDER]   (default: $PSDLG_PPD_CORPUS)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <cups/ppd.h>
#include <fcntl.h>
#include <unistd.h>

#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"
#include "ppd/PpdReader.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#include <time.h>

namespace {

struct Run {
  explicit Run(const char* n) : name(n) {}
  const char* name;
  double seconds = 0;           // CPU
  double wall = 0;              // wall clock
  std::vector<double> perFile;  // CPU seconds
  std::size_t failures = 0;
};

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double CpuNow() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

volatile unsigned g_sink;  // keeps the checksums alive

std::uint16_t ReadAndChecksum(const std::string& path, std::vector<unsigned char>& buffer,
                              bool bytewise) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  std::uint16_t crc = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n <= 0) break;
    if (bytewise) {
      for (ssize_t i = 0; i < n; ++i) crc = ppd::Crc16Update(crc, buffer[static_cast<std::size_t>(i)]);
    } else {
      crc = ppd::Crc16(buffer.data(), static_cast<std::size_t>(n), crc);
    }
  }
  ::close(fd);
  return crc;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir = argc > 1 ? argv[1] : std::getenv("PSDLG_PPD_CORPUS");
  if (!dir || !fs::is_directory(dir)) {
    std::fprintf(stderr, "usage: ppd_bench FOLDER (or set PSDLG_PPD_CORPUS)\n");
    return 2;
  }
  std::vector<std::string> files;
  std::uintmax_t bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".ppd") {
      files.push_back(e.path().string());
      bytes += e.file_size();
    }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "ppd_bench: no .ppd files under %s\n", dir);
    return 1;
  }

  std::vector<unsigned char> buffer(1 << 20);
  for (const std::string& f : files) g_sink = g_sink + ReadAndChecksum(f, buffer, false);  // warm the page cache

  Run plain("read+CRC bytewise"), plain8("read+CRC block"), ours("ppd compiler"),
      cups("CUPS ppdOpenFile");
  std::uintmax_t imageBytes = 0;

  // The four ways take turns file by file, so that a change in the machine's
  // speed during the run (other guests on the host, frequency steps) falls on
  // all of them alike and the ratios stay comparable. The compiler goes first
  // on each file, so the others find its bytes in the CPU cache, not it.
  auto timed = [](Run& run, auto&& work) {
    const Clock::time_point wall = Clock::now();
    const double cpu = CpuNow();
    work();
    const double spent = CpuNow() - cpu;
    run.seconds += spent;
    run.wall += Since(wall);
    run.perFile.push_back(spent);
  };
  for (const std::string& f : files) {
    timed(ours, [&] {
      ppd::PpdDatabase* db = ppd::PpdCompiler::Build(f.c_str());
      if (db) {
        imageBytes += db->imageSize;
      } else {
        ++ours.failures;
      }
      ppd::PpdImage::Free(db);
    });
    timed(plain, [&] { g_sink = g_sink + ReadAndChecksum(f, buffer, true); });
    timed(plain8, [&] { g_sink = g_sink + ReadAndChecksum(f, buffer, false); });
    timed(cups, [&] {
      ppd_file_t* p = ppdOpenFile(f.c_str());
      if (p)
        ppdClose(p);
      else
        ++cups.failures;
    });
  }

  // A second load of the cached path.
  ppd::PpdCache::Load(files.front().c_str());
  constexpr int kReloads = 1000000;
  double cpu = CpuNow();
  for (int i = 0; i < kReloads; ++i) g_sink = g_sink + (ppd::PpdCache::Load(files.front().c_str()) != nullptr);
  const double reloadNs = (CpuNow() - cpu) * 1e9 / kReloads;
  ppd::PpdCache::Clear();

  const double mb = static_cast<double>(bytes) / 1e6;
  std::printf("corpus: %zu files, %.1f MB, %s\n", files.size(), mb, dir);
  std::printf("%-18s %10s %10s %12s %16s %9s\n", "", "cpu s", "wall s", "MB/s (cpu)",
              "median/file ms", "failures");
  for (const Run* r : {&plain, &plain8, &ours, &cups})
    std::printf("%-18s %10.3f %10.3f %12.1f %16.3f %9zu\n", r->name, r->seconds, r->wall,
                mb / r->seconds, Median(r->perFile) * 1e3, r->failures);
  std::printf("ppd / CUPS throughput:           %.2f x (target >= 3); per-file medians %.1f x\n",
              cups.seconds / ours.seconds, Median(cups.perFile) / Median(ours.perFile));
  std::printf("ppd / read+CRC bytewise:         %.2f (target >= 0.5)\n", plain.seconds / ours.seconds);
  std::printf("ppd / read+CRC block:            %.2f\n", plain8.seconds / ours.seconds);
  std::printf("compiled image size: %.1f MB = %.3f of the file size\n", imageBytes / 1e6,
              static_cast<double>(imageBytes) / static_cast<double>(bytes));
  std::printf("second load of the cached path: %.1f ns\n", reloadNs);
  return 0;
}
