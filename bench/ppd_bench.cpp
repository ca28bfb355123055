// Compiles a folder of PPD files three ways in one run and prints throughput:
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
// printed beside it. Every way makes one pass over the corpus per round; the
// rounds rotate the ways and each way reports its median round.
//
// usage: ppd_bench [--rounds=N] [FOLDER]   (default: 3 rounds, $PSDLG_PPD_CORPUS)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  int rounds = 3;
  const char* dir = std::getenv("PSDLG_PPD_CORPUS");
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0)
      rounds = std::atoi(argv[i] + 9);
    else
      dir = argv[i];
  }
  if (!dir || !fs::is_directory(dir) || rounds < 1) {
    std::fprintf(stderr, "usage: ppd_bench [--rounds=N] FOLDER (or set PSDLG_PPD_CORPUS)\n");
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

  // Each way runs over the whole corpus in one pass, as a program compiling
  // file after file would. The passes rotate for a few rounds and each way
  // counts its median round, so that a change in the machine's speed during
  // the run (other guests on the host, frequency steps) does not favour one.
  auto pass = [&files](std::vector<Run>& rounds, const char* name, auto&& work) {
    Run run(name);
    const Clock::time_point wall = Clock::now();
    const double cpu = CpuNow();
    for (const std::string& f : files) {
      const double t = CpuNow();
      work(f, run);
      run.perFile.push_back(CpuNow() - t);
    }
    run.seconds = CpuNow() - cpu;
    run.wall = Since(wall);
    rounds.push_back(std::move(run));
  };
  std::vector<Run> oursRounds, plainRounds, plain8Rounds, cupsRounds;
  for (int round = 0; round < rounds; ++round) {
    imageBytes = 0;
    pass(oursRounds, ours.name, [&](const std::string& f, Run& run) {
      ppd::PpdDatabase* db = ppd::PpdCompiler::Build(f.c_str());
      if (db) {
        imageBytes += db->imageSize;
      } else {
        ++run.failures;
      }
      ppd::PpdImage::Free(db);
    });
    pass(plainRounds, plain.name, [&](const std::string& f, Run&) {
      g_sink = g_sink + ReadAndChecksum(f, buffer, true);
    });
    pass(plain8Rounds, plain8.name, [&](const std::string& f, Run&) {
      g_sink = g_sink + ReadAndChecksum(f, buffer, false);
    });
    pass(cupsRounds, cups.name, [&](const std::string& f, Run& run) {
      ppd_file_t* p = ppdOpenFile(f.c_str());
      if (p)
        ppdClose(p);
      else
        ++run.failures;
    });
  }
  auto medianRound = [](std::vector<Run>& all) {
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    return all[all.size() / 2];
  };
  ours = medianRound(oursRounds);
  plain = medianRound(plainRounds);
  plain8 = medianRound(plain8Rounds);
  cups = medianRound(cupsRounds);

  // A second load of the cached path.
  ppd::PpdCache::Load(files.front().c_str());
  constexpr int kReloads = 1000000;
  double cpu = CpuNow();
  for (int i = 0; i < kReloads; ++i) g_sink = g_sink + (ppd::PpdCache::Load(files.front().c_str()) != nullptr);
  const double reloadNs = (CpuNow() - cpu) * 1e9 / kReloads;
  ppd::PpdCache::Clear();

  const double mb = static_cast<double>(bytes) / 1e6;
  std::printf("corpus: %zu files, %.1f MB, %s; median of %d rounds\n", files.size(), mb, dir, rounds);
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
