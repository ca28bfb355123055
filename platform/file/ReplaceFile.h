// Putting a finished file in place of an old one in one step, so a reader
// sees either the old file or the new one, never a half-written one.
#pragma once

#include <string>

namespace platform::file {

// Renames `from` to `to` (UTF-8 paths), replacing `to` when it exists.
// False with `error` (for people) when it cannot.
bool ReplaceFile(const std::string& from, const std::string& to, std::string& error);

}  // namespace platform::file
