// Something the message loop can wait on until it has data to read, named
// the way the system names it: a file descriptor or socket on POSIX, a
// SOCKET or waitable HANDLE on Windows. Portable code only hands it on; the
// platform's own files make one from their native value and take it back.
#pragma once

#include <cstdint>

namespace platform::loop {

class WaitHandle {
 public:
  constexpr WaitHandle() = default;
  static constexpr WaitHandle FromNative(std::intptr_t native) {
    WaitHandle handle;
    handle.native_ = native;
    return handle;
  }
  constexpr std::intptr_t Native() const { return native_; }
  constexpr bool Valid() const { return native_ != kInvalid; }
  friend constexpr bool operator==(WaitHandle a, WaitHandle b) { return a.native_ == b.native_; }

 private:
  static constexpr std::intptr_t kInvalid = -1;
  std::intptr_t native_ = kInvalid;
};

}  // namespace platform::loop
