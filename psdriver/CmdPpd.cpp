// psdriver ppd dump FILE: compiles a PPD file and prints its database.
#include <cstdio>
#include <string>

#include "ppd/PpdCompiler.h"
#include "ppd/PpdDump.h"
#include "ppd/PpdImage.h"
#include "psdriver/Command.h"

namespace psdriver {
namespace {

// Turns the compile report's status into a word for the error line; any status other than the
// three named ones reads "unknown".
const char* StatusText(int status) {
  switch (status) {
    case ppd::kStatusBadStatement: return "bad statement";
    case ppd::kStatusAbort: return "aborted";
    case ppd::kStatusEndOfFile: return "end of file";
    default: return "unknown";
  }
}

// Takes exactly "dump FILE". It compiles the file into a database, prints that database's dump
// text to stdout, and fails if the compile fails or if the final flush fails.
int CmdPpd(const Args& args) {
  if (args.size() != 2 || args[0] != "dump") return UsageError("usage: psdriver ppd dump FILE");
  ppd::PpdCompileReport report;
  ppd::PpdDatabase* db = ppd::PpdCompiler::Build(args[1].c_str(), &report);
  if (!db) {
    std::fprintf(stderr, "psdriver: %s does not compile: status %d (%s)", args[1].c_str(),
                 report.status, StatusText(report.status));
    // A zero line means the report names no position, so the " at line" part is left out.
    if (report.line) std::fprintf(stderr, " at line %zu", report.line);
    if (!report.error.empty()) std::fprintf(stderr, ": %s", report.error.c_str());
    std::fprintf(stderr, "\n");
    return kExitFailed;
  }
  const std::string text = ppd::DumpDatabase(*db);
  // The dump is returned as its own string, so the database can be freed before anything is
  // written.
  ppd::PpdImage::Free(db);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // The flush surfaces a failed write to stdout (a closed pipe, a full disk) that fwrite alone may
  // not report.
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace

PSDRIVER_COMMAND("ppd", "ppd dump FILE          compile a PPD file and print its database", CmdPpd);

}  // namespace psdriver
