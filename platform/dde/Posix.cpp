// Socket and runtime-directory helpers of the DDE layer (POSIX).
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dde/Wire.h"

namespace platform::dde {

namespace wire {

bool SendAll(int fd, const std::vector<std::uint8_t>& frame, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < frame.size()) {
    ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, static_cast<int>(left.count()));
      continue;
    }
    return false;
  }
  return true;
}

long ReadSome(int fd, std::vector<std::uint8_t>& buffer) {
  std::uint8_t chunk[65536];
  ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
  if (n > 0) {
    buffer.insert(buffer.end(), chunk, chunk + n);
    return n;
  }
  if (n == 0) return 0;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return -1;
  return -2;
}

bool PeerUser(int fd, unsigned& uid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  uid = cred.uid;
  return true;
}

bool PeerProcess(int fd, int& pid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  pid = static_cast<int>(cred.pid);
  return true;
}

}  // namespace wire

namespace {

std::string RuntimeDir() {
  std::string dir;
  const char* own = std::getenv("PSDLG_DDE_DIR");
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (own && *own) {
    dir = own;
  } else if (xdg && *xdg) {
    dir = std::string(xdg) + "/psdlg-dde";
  } else {
    dir = "/tmp/psdlg-dde-" + std::to_string(::geteuid());
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "dde: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
    return {};
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) != 0) {
    std::fprintf(stderr, "dde: %s is not a private directory of this user; not used\n", dir.c_str());
    return {};
  }
  return dir;
}

}  // namespace

std::string ServicePath(std::string_view service) {
  if (service.empty() || service.size() > 64) return {};
  std::string name;
  for (char c : service) {
    bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                c == '-' || c == '.';
    if (!safe) return {};
    name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::string dir = RuntimeDir();
  if (dir.empty()) return {};
  std::string path = dir + "/" + name + ".dde";
  if (path.size() >= 108) {  // sockaddr_un's path limit
    std::fprintf(stderr, "dde: socket path too long: %s\n", path.c_str());
    return {};
  }
  return path;
}

}  // namespace platform::dde
