// psdriver's sub-commands. Each command lives in its own file and registers
// itself with PSDRIVER_COMMAND, so adding a command touches no other file.
//
// Exit statuses shared by all commands: 0 success, 1 failure, 2 bad arguments.
#pragma once

#include <string>
#include <vector>

namespace psdriver {

using Args = std::vector<std::string>;           // the words after the command name
using CommandFn = int (*)(const Args& args);

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, CommandFn fn);
};

// Prints "psdriver: MESSAGE" on standard error and returns kExitUsage.
int UsageError(const std::string& message);

}  // namespace psdriver

#define PSDRIVER_CONCAT2(a, b) a##b
#define PSDRIVER_CONCAT(a, b) PSDRIVER_CONCAT2(a, b)
#define PSDRIVER_COMMAND(name, usage, fn) \
  static ::psdriver::CommandRegistrar PSDRIVER_CONCAT(psdriver_command_, __LINE__)(name, usage, fn)
