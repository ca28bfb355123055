// The registry's failure record: the reason of the last failure on this
// thread (RegLastError), also printed to the error stream, so that a person
// running a program sees why a key could not be read or written.
#pragma once

#include <string>

namespace platform::registry::detail {

// Records `message` as the thread's last failure and prints it as
// "registry: MESSAGE" (unless failures are quiet just now).
void Fail(const std::string& message);
// Forgets the thread's last failure (every registry call starts so).
void ClearError();

// While one exists, failures are recorded but not printed: an attempt that
// will be tried again prints only its last reason (Fail it again).
class QuietFailures {
 public:
  QuietFailures();
  ~QuietFailures();
  QuietFailures(const QuietFailures&) = delete;
  QuietFailures& operator=(const QuietFailures&) = delete;

 private:
  bool previous_;
};

}  // namespace platform::registry::detail
