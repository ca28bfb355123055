// Start-to-first-frame of psdlg's sheet with the FLTK back end, beside the
// toolkit's own cost: psdriver starts psdlg on the demo printer (demo PPD)
// on a private Xvfb server, and the back end notes when the first frame of
// the sheet has reached the X server (PSDLG_FIRST_FRAME_FILE). The time runs
// from starting psdriver, so it also holds psdriver's own start and the
// hand-over of the record. In the same run, alternating with it, a bare FLTK
// program (one window, exit on its first frame: bench_bare_window) is started
// the same way. Target: the sheet's median at most 1.15 times the bare
// window's.
//
// Each sheet run also collects the start-up marks of both programs
// (PSDLG_TRACE_FILE) and prints their medians, from starting psdriver.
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
#include <map>
#include <sstream>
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

  const std::string trace = dir + "/trace";
  const std::string bare = bin + "/bench/bench_bare_window";
  // One start to a first frame; 0 when no frame came.
  long long start = 0;
  auto timeRun = [&](const std::vector<std::string>& command, bool closeWithEscape) -> double {
    std::filesystem::remove(frame);
    start = NowNs();
    int child = x11_test::Start(command);
    long long shown = ReadFrameTime(frame, std::chrono::seconds(20));
    if (closeWithEscape) {  // Cancel, and let both programs end
      std::string ids;
      x11_test::Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "."}, &ids);
      std::string id = ids.substr(0, ids.find('\n'));
      if (!id.empty()) x11_test::Run({"xdotool", "windowfocus", "--sync", id, "key", "Escape"});
    }
    x11_test::Reap(child);
    return shown == 0 ? 0.0 : (shown - start) / 1e6;
  };

  std::vector<double> ms, bareMs;
  std::map<std::string, std::vector<double>> marks;  // "program what" -> ms from starting psdriver
  for (int i = 0; i < runs; ++i) {
    std::filesystem::remove(trace);
    setenv("PSDLG_TRACE_FILE", trace.c_str(), 1);
    double b = timeRun({"sh", "-c", "exec \"$0\"", bare}, false);
    unsetenv("PSDLG_TRACE_FILE");
    if (std::ifstream in(trace); in) {
      long long ns = 0;
      if (in >> ns) marks["bench_bare_window start"].push_back((ns - start) / 1e6);
    }
    marks["bench_bare_window first frame"].push_back(b);
    if (b == 0.0) {
      std::fprintf(stderr, "run %d: the bare window showed no frame within 20 s\n", i + 1);
      return 1;
    }
    bareMs.push_back(b);
    std::filesystem::remove(trace);
    setenv("PSDLG_TRACE_FILE", trace.c_str(), 1);
    double m = timeRun({"sh", "-c", "exec \"$0\" properties --printer DEMO > /dev/null", psdriver}, true);
    unsetenv("PSDLG_TRACE_FILE");
    if (m == 0.0) {
      std::fprintf(stderr, "run %d: no frame within 20 s\n", i + 1);
      return 1;
    }
    ms.push_back(m);
    std::ifstream in(trace);
    std::string line;
    std::vector<std::pair<long long, std::string>> lines;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      long long ns = 0;
      std::string program, what;
      fields >> ns >> program;
      std::getline(fields, what);
      lines.emplace_back(ns, program + what);
    }
    for (const auto& [ns, label] : lines) marks[label].push_back((ns - start) / 1e6);
  }
  std::filesystem::remove_all(dir);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> sorted = ms, bareSorted = bareMs;
  std::sort(sorted.begin(), sorted.end());
  std::sort(bareSorted.begin(), bareSorted.end());
  const double sheet = median(ms), bareMedian = median(bareMs), ratio = sheet / bareMedian;
  std::printf("start to first frame, %d runs each, alternating:\n", runs);
  std::printf("  bare FLTK window:            min %.1f ms   median %.1f ms   max %.1f ms\n", bareSorted.front(),
              bareMedian, bareSorted.back());
  std::printf("  psdriver + psdlg sheet (DEMO): min %.1f ms   median %.1f ms   max %.1f ms\n", sorted.front(), sheet,
              sorted.back());
  std::printf("  ratio sheet / bare: %.2f   target: at most 1.15: %s\n", ratio, ratio <= 1.15 ? "met" : "missed");
  std::vector<std::pair<double, std::string>> order;
  for (const auto& [label, values] : marks) order.emplace_back(median(values), label);
  std::sort(order.begin(), order.end());
  std::printf("start-up marks (median ms from starting psdriver; step from the mark before):\n");
  double before = 0.0;
  for (const auto& [at, label] : order) {
    std::printf("  %7.1f  %+6.1f  %s\n", at, at - before, label.c_str());
    before = at;
  }
  return 0;
}
