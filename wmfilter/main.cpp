// psdlg-watermark-filter: the CUPS filter that draws the job's watermark on
// its pages. Called by the server as
//   psdlg-watermark-filter JOB USER TITLE COPIES OPTIONS [FILE]
// with the PostScript job in FILE or on standard input; the job goes to
// standard output, messages for the job's log to standard error.
#include <cstdio>

#include "wmfilter/WatermarkFilter.h"

int main(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
    return 1;
  }
  std::FILE* in = stdin;
  if (argc == 7) {
    in = std::fopen(argv[6], "rb");
    if (!in) {
      std::fprintf(stderr, "ERROR: psdlg-watermark-filter: cannot open the job file %s\n", argv[6]);
      return 1;
    }
  }
  int status = wmfilter::RunFilter(argv[5], in, stdout, stderr);
  if (in != stdin) std::fclose(in);
  return status;
}
