// psdriver record show FILE: prints a record file field by field.
#include <cstdio>

#include "link/RecordText.h"
#include "psdriver/Command.h"
#include "psdriver/RecordFile.h"

namespace psdriver {
namespace {

int RecordCommand(const Args& args) {
  // Only "show FILE" is accepted. An unreadable file fails with exit 1, but a file of the wrong
  // size is reported as bad arguments with exit 2.
  if (args.size() != 2 || args[0] != "show") return UsageError("usage: psdriver record show FILE");
  SettingsRecord record;
  std::string error;
  switch (ReadRecordFile(args[1], record, error)) {
    case RecordFileResult::Ok:
      break;
    case RecordFileResult::Unreadable:
      std::fprintf(stderr, "psdriver: %s\n", error.c_str());
      return kExitFailed;
    case RecordFileResult::WrongSize:
      return UsageError(error);
  }
  // Reached only after Ok, because the Unreadable and WrongSize cases both return.
  std::fputs(FormatRecord(record).c_str(), stdout);
  return kExitOk;
}

}  // namespace
}  // namespace psdriver

PSDRIVER_COMMAND("record", "record show FILE", psdriver::RecordCommand);
