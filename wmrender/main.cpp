// wmrender: renders one watermark job for the printer driver. The whole
// command line is the job file's path; the exit status is the job's result.
#include <cstdio>
#include <string>

#include "wmrender/Renderer.h"

int main(int argc, char** argv) {
  // The driver passes the path as the entire command line, unquoted; words
  // split by a shell are joined back with single spaces.
  std::string path;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) path += ' ';
    path += argv[i];
  }
  return wmrender::RunWatermarkJob(path, stdout);
}
