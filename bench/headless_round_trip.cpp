// The headless round trip as scripts and the demo run use it:
// `psdriver properties --printer DEMO --script tools/demo.script --diff`
// (psdriver starts psdlg with the headless back end, hands the record over,
// the script edits the Layout page and presses OK, psdriver prints the
// difference). Prints the median wall time of the whole round trip and the
// peak resident memory of each process. Targets: under 60 ms, under 15 MB
// per process.
//
// The memory figure is the peak of the larger of the two processes: the
// kernel reports psdriver's peak together with those of the processes it
// waited for (psdlg), so both stay under it.
//
// usage: bench_headless_round_trip [RUNS]   (default 21)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs a program with its output to /dev/null; its exit status, its peak
// resident memory in KiB (with that of the processes it waited for), and
// the wall time.
struct Run {
  int status = -1;
  long peakKib = 0;
  double ms = 0;
};

Run Start(const std::vector<std::string>& args) {
  Run run;
  double start = NowMs();
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKib = usage.ru_maxrss;
  }
  run.ms = NowMs() - start;
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const std::string bin = PSDLG_BINARY_DIR, source = PSDLG_SOURCE_DIR;
  const std::string psdriver = bin + "/psdriver/psdriver";
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("psdlg-round-trip-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir + "/dde");
  chmod((dir + "/dde").c_str(), 0700);
  const std::string registry = dir + "/registry.db";
  setenv("PSDLG_REGISTRY", registry.c_str(), 1);
  setenv("PSDLG_DDE_DIR", (dir + "/dde").c_str(), 1);
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  unsetenv("PSDLG_UI");
  unsetenv("PSDLG_PATH");
  if (Start({"/bin/sh", source + "/examples/demo-setup.sh", psdriver, registry}).status != 0) {
    std::fprintf(stderr, "demo printer set-up failed\n");
    return 1;
  }
  const std::vector<std::string> command = {psdriver, "properties", "--printer", "DEMO", "--script",
                                            source + "/tools/demo.script", "--diff"};
  std::vector<double> ms;
  std::vector<long> bothKib;
  for (int i = 0; i < runs; ++i) {
    Run run = Start(command);
    if (run.status != 0) {
      std::fprintf(stderr, "run %d: psdriver exit status %d\n", i + 1, run.status);
      return 1;
    }
    ms.push_back(run.ms);
    bothKib.push_back(run.peakKib);
  }
  std::filesystem::remove_all(dir);
  std::vector<double> ms2 = ms;
  std::sort(ms2.begin(), ms2.end());
  const double both = *std::max_element(bothKib.begin(), bothKib.end()) / 1024.0;
  std::printf("headless round trip (psdriver properties --printer DEMO --script demo.script --diff), %d runs:\n", runs);
  std::printf("  wall time: min %.1f ms   median %.1f ms   max %.1f ms   target under 60 ms: %s\n", ms2.front(),
              Median(ms), ms2.back(), Median(ms) < 60.0 ? "met" : "missed");
  std::printf("  peak resident memory of the larger process (psdriver or psdlg): %.1f MB   target under 15 MB each: %s\n",
              both, both < 15.0 ? "met" : "missed");
  return 0;
}
