// Opening files that a user or another program names.
//
// Only a regular file is accepted. The kind of file is checked on a
// descriptor opened without waiting, before anything is read: opening a named
// pipe for reading otherwise waits for a writer, possibly forever, and a
// device or a folder is never what the caller meant.
#pragma once

#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>

namespace platform::file {

// Opens `path` (UTF-8) with the stdio `mode` ("rb" or "r+b"; the file must
// exist). Returns null with `error` ("open PATH: reason", "PATH is not a
// regular file") when it cannot be opened or is not a regular file.
std::FILE* OpenRegularFile(const char* path, const char* mode, std::string& error);

// Reads a regular file whole, or its first `limit` bytes. False with `error`
// when it cannot be opened, is not a regular file or a read fails.
bool ReadRegularFile(const char* path, std::string& bytes, std::string& error,
                     std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace platform::file
