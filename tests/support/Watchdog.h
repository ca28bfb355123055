// A watchdog for tests that could hang (message loops, sockets, child
// processes): if the guarded scope has not ended after the given time, it
// prints what hung and ends the whole test program with a failure, so a bug
// fails the run instead of stalling it.
//
//   TEST(Loop, Quits) {
//     test_support::Watchdog watchdog(std::chrono::seconds(10));
//     ...
//   }
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace test_support {

class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds limit, std::string what = CurrentTestName())
      : what_(std::move(what)), thread_([this, limit] { Watch(limit); }) {}

  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  static std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "test";
    return std::string(info->test_suite_name()) + "." + info->name();
  }

  void Watch(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "\nWATCHDOG: %s still running after %lld ms; aborting the test program\n",
                 what_.c_str(), static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(3);
  }

  std::string what_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;  // last: started once the other members exist
};

}  // namespace test_support
