// rename() on Windows refuses an existing target; MoveFileEx replaces it.
#include <windows.h>
#undef ReplaceFile  // ours, not the system call of that name

#include "platform/file/ReplaceFile.h"
#include "platform/text/Wide.h"

namespace platform::file {

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
  if (::MoveFileExW(text::Utf8ToWide(from).c_str(), text::Utf8ToWide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  error = "cannot replace " + to + ": " + text::SystemErrorText(::GetLastError());
  return false;
}

}  // namespace platform::file
