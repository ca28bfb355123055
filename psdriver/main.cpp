// psdriver: a small stand-in for the printer driver. It registers printers,
// starts psdlg and talks to it over the driver link, starts wmrender with a
// job file, imports and exports registry data, and prints records.
#include <cstdio>
#include <map>
#include <string>

#include "platform/shell/StartupTrace.h"
#include "psdriver/Command.h"

namespace psdriver {
namespace {

struct Entry {
  const char* usage;
  CommandFn fn;
};

std::map<std::string, Entry>& Commands() {
  static std::map<std::string, Entry> commands;
  return commands;
}

void PrintUsage() {
  std::fprintf(stderr, "usage: psdriver COMMAND [ARGS] | psdriver --version\n");
  for (const auto& [name, entry] : Commands()) std::fprintf(stderr, "  %s\n", entry.usage);
}

}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, CommandFn fn) {
  Commands()[name] = Entry{usage, fn};
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "psdriver: %s\n", message.c_str());
  return kExitUsage;
}

}  // namespace psdriver

int main(int argc, char** argv) {
  using namespace psdriver;
  platform::shell::TraceMark("start");
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("psdriver %s\n", PSDLG_VERSION);
    return kExitOk;
  }
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help") {
    PrintUsage();
    return argc < 2 ? kExitUsage : kExitOk;
  }
  auto it = Commands().find(argv[1]);
  if (it == Commands().end()) {
    std::fprintf(stderr, "psdriver: unknown command '%s'\n", argv[1]);
    PrintUsage();
    return kExitUsage;
  }
  Args args(argv + 2, argv + argc);
  return it->second.fn(args);
}
