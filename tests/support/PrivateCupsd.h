// One cupsd of our own in a private folder, for tests that talk to a real
// CUPS server: its own configuration, listening only on a socket in that
// folder, started in the foreground as a child and stopped with the object.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace test_support {

// One cupsd of our own in a private folder.
class PrivateCupsd {
 public:
  // `serverBin`: the folder of the server's filters and backends.
  explicit PrivateCupsd(const std::string& root, const std::string& serverBin = "/usr/lib/cups")
      : root_(root), serverBin_(serverBin) {}
  ~PrivateCupsd() { Stop(); }

  const std::string& Socket() const { return socket_; }

  // Writes the configuration (`locations` is added to it) and starts cupsd
  // in the foreground as a child; waits for its socket.
  bool Start(const std::string& locations = "") {
    socket_ = root_ + "/cups.sock";
    for (const char* d : {"spool", "cache", "state", "log", "ppd"}) std::filesystem::create_directories(root_ + "/" + d);
    // cupsd drops to the lp user for some work; the folder must be reachable.
    ::chmod(root_.c_str(), 0755);
    std::ofstream(root_ + "/cupsd.conf") << "Listen " << socket_ << "\n"
                                         << "LogLevel warn\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         << locations
                                         << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                            "</Policy>\n";
    std::ofstream(root_ + "/cups-files.conf")
        << "User lp\nGroup lp\nServerRoot " << root_ << "\nRequestRoot " << root_ << "/spool\nCacheDir " << root_
        << "/cache\nStateDir " << root_ << "/state\nTempDir " << root_ << "/spool\nErrorLog " << root_
        << "/log/error_log\nAccessLog " << root_ << "/log/access_log\nPageLog " << root_
        << "/log/page_log\nServerBin " << serverBin_ << "\nDataDir /usr/share/cups\nFileDevice Yes\n";
    pid_ = ::fork();
    if (pid_ == 0) {
      std::string conf = root_ + "/cupsd.conf", files = root_ + "/cups-files.conf";
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      struct stat st;
      if (::stat(socket_.c_str(), &st) == 0) return true;
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ::unlink(socket_.c_str());
  }

 private:
  std::string root_;
  std::string serverBin_;
  std::string socket_;
  pid_t pid_ = -1;
};

}  // namespace test_support
