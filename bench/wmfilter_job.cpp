// The print filter's cost on a job: psdlg-watermark-filter run as the
// server runs it (a process, the job file as its sixth argument, the job
// to a file), against `cat` of the same file. Target: the filter adds at
// most 5 ms to a job plus 0.1 ms a page.
//
//   bench_wmfilter [PAGES=1000] [RUNS=21]
//
// Prints the median wall time of each (runs alternate, so load that comes
// and goes hits both alike) and the filter's added time against the target.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/shell/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kFilter = std::string(PSDLG_BINARY_DIR) + "/wmfilter/psdlg-watermark-filter";

// A PostScript job as pstops hands it on: DSC header, prolog, setup, and
// pages each with a few lines of text.
void WriteJob(const fs::path& path, int pages) {
  std::ofstream out(path, std::ios::binary);
  out << "%!PS-Adobe-3.0\n%%Pages: " << pages << "\n%%EndComments\n%%BeginProlog\n"
      << "/F { /Helvetica findfont 11 scalefont setfont } bind def\n%%EndProlog\n"
      << "%%BeginSetup\n<< /PageSize [595 842] >> setpagedevice\n%%EndSetup\n";
  for (int p = 1; p <= pages; ++p) {
    out << "%%Page: " << p << " " << p << "\nsave F\n";
    for (int line = 0; line < 40; ++line)
      out << "50 " << 780 - line * 18 << " moveto (Seite " << p << ", Zeile " << line
          << ": Lorem ipsum dolor sit amet, consectetur adipiscing elit.) show\n";
    out << "restore showpage\n";
  }
  out << "%%Trailer\n%%EOF\n";
}

double RunMs(const std::string& program, const std::vector<std::string>& args, const std::string& out) {
  int code = 0;
  std::string error;
  auto start = Clock::now();
  if (!platform::shell::RunProgramToFile(program, args, out, &code, &error) || code != 0) {
    std::fprintf(stderr, "%s failed: %s (exit %d)\n", program.c_str(), error.c_str(), code);
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 21;
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("bench-wmfilter-" + std::to_string(rd()));
  fs::create_directories(dir);
  const std::string job = (dir / "job.ps").string(), out = (dir / "out.ps").string();
  WriteJob(job, pages);
  const auto jobBytes = fs::file_size(job);
  const std::string options =
      "psdlg-watermark-text=VERTRAULICH psdlg-watermark-color=red psdlg-watermark-outline=true";

  std::vector<double> cat, plain, watermark;
  for (int i = 0; i < runs + 1; ++i) {
    double c = RunMs("cat", {job}, out);
    double p = RunMs(kFilter, {"1", "bench", "job", "1", "", job}, out);
    double w = RunMs(kFilter, {"1", "bench", "job", "1", options, job}, out);
    if (i == 0) continue;  // the first round warms the caches (files, fonts)
    cat.push_back(c);
    plain.push_back(p);
    watermark.push_back(w);
  }
  fs::remove_all(dir);

  const double limit = 5.0 + 0.1 * pages;
  std::printf("%d pages, %ju bytes, %d runs each, load average %s\n", pages, static_cast<std::uintmax_t>(jobBytes),
              runs, LoadAverage().c_str());
  std::printf("cat                       median %8.2f ms\n", Median(cat));
  std::printf("filter, no watermark      median %8.2f ms  (+%.2f ms)\n", Median(plain), Median(plain) - Median(cat));
  std::printf("filter, outline watermark median %8.2f ms  (+%.2f ms)\n", Median(watermark),
              Median(watermark) - Median(cat));
  std::printf("allowed: +%.2f ms (5 ms + 0.1 ms x %d pages): %s\n", limit, pages,
              Median(watermark) - Median(cat) <= limit && Median(plain) - Median(cat) <= limit ? "met" : "NOT met");
  return 0;
}
