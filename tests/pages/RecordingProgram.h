// A program for tests that pages start (browser, download program): a shell
// script that writes its arguments, one a line, into a file beside it. Its
// path holds a blank, so a command line must quote it.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace test_support {

class RecordingProgram {
 public:
  // Creates the program in `dir`.
  explicit RecordingProgram(const std::string& dir)
      : path_(dir + "/web browser"), output_(dir + "/arguments.txt") {
    std::ofstream(path_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << output_ << ".part\" && mv \"" << output_
                         << ".part\" \"" << output_ << "\"\n";
    ::chmod(path_.c_str(), 0700);
  }

  const std::string& Path() const { return path_; }

  // The arguments of the run, one a line, once the program has written them;
  // "" when it did not run within `limit`.
  std::string WaitForArguments(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (std::filesystem::exists(output_)) {
        std::ifstream in(output_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }

  bool Ran() const { return std::filesystem::exists(output_); }

 private:
  std::string path_;
  std::string output_;
};

}  // namespace test_support
