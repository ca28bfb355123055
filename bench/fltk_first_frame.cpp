// Start-to-first-frame of psdlg's sheet with the FLTK back end: psdriver
// starts psdlg on the demo printer (demo PPD) on a private Xvfb server, and
// the back end notes when the first frame of the sheet has reached the X
// server (PSDLG_FIRST_FRAME_FILE). The time runs from starting psdriver, so
// it also holds psdriver's own start and the hand-over of the record: an
// upper bound of psdlg's start to first frame. Target: median under 100 ms.
//
// usage: bench_fltk_first_frame [RUNS]   (default 21)
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "x11/X11Support.h"

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long ReadFrameTime(const std::string& path, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(path);
    long long ns = 0;
    if (in >> ns && ns > 0) return ns;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) {
    std::fprintf(stderr, "no X server: %s\n", why.c_str());
    return 1;
  }
  const std::string bin = PSDLG_BINARY_DIR, psdriver = bin + "/psdriver/psdriver";
  std::string dir = (std::filesystem::temp_directory_path() / ("psdlg-bench-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir + "/dde");
  chmod((dir + "/dde").c_str(), 0700);
  const std::string registry = dir + "/registry.db", frame = dir + "/first-frame";
  setenv("PSDLG_REGISTRY", registry.c_str(), 1);
  setenv("PSDLG_DDE_DIR", (dir + "/dde").c_str(), 1);
  setenv("PSDLG_FIRST_FRAME_FILE", frame.c_str(), 1);
  unsetenv("PSDLG_UI");
  unsetenv("PSDLG_SCRIPT");
  if (x11_test::Run({"sh", std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh", psdriver, registry}) != 0) {
    std::fprintf(stderr, "demo printer set-up failed\n");
    return 1;
  }

  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    std::filesystem::remove(frame);
    long long start = NowNs();
    int driver = x11_test::Start({"sh", "-c", "exec \"$0\" properties --printer DEMO > /dev/null", psdriver});
    long long shown = ReadFrameTime(frame, std::chrono::seconds(20));
    // Close the sheet with Escape (Cancel) and let both programs end.
    std::string ids;
    x11_test::Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "."}, &ids);
    std::string id = ids.substr(0, ids.find('\n'));
    if (!id.empty()) x11_test::Run({"xdotool", "windowfocus", "--sync", id, "key", "Escape"});
    x11_test::Reap(driver);
    if (shown == 0) {
      std::fprintf(stderr, "run %d: no frame within 20 s\n", i + 1);
      return 1;
    }
    ms.push_back((shown - start) / 1e6);
  }
  std::filesystem::remove_all(dir);
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted[sorted.size() / 2];
  std::printf("psdlg start to first frame of the sheet (demo printer), %d runs:\n", runs);
  std::printf("  min %.1f ms   median %.1f ms   max %.1f ms\n", sorted.front(), median, sorted.back());
  std::printf("  target: median under 100 ms: %s\n", median < 100.0 ? "met" : "missed");
  return 0;
}
