// The DDE layer's side of the system (POSIX): Unix-domain stream sockets,
// the service's lock file and the per-user runtime folder.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dde/Wire.h"

namespace platform::dde {

namespace wire {
namespace {

int Fd(Socket socket) { return static_cast<int>(socket.Native()); }
Socket FromFd(int fd) { return fd >= 0 ? Socket::FromNative(fd) : Socket(); }

}  // namespace

bool SendAll(Socket socket, const std::vector<std::uint8_t>& frame, int timeoutMs) {
  const int fd = Fd(socket);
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

long ReadSome(Socket socket, std::vector<std::uint8_t>& buffer) {
  std::uint8_t chunk[65536];
  ssize_t n = ::recv(Fd(socket), chunk, sizeof chunk, MSG_DONTWAIT);
  if (n > 0) {
    buffer.insert(buffer.end(), chunk, chunk + n);
    return n;
  }
  if (n == 0) return 0;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return -1;
  return -2;
}

bool PeerUser(Socket socket, unsigned& uid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(Fd(socket), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  uid = cred.uid;
  return true;
}

bool PeerProcess(Socket socket, int& pid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(Fd(socket), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  pid = static_cast<int>(cred.pid);
  return true;
}

void CloseSocket(Socket socket) {
  if (socket.Valid()) ::close(Fd(socket));
}

bool Listen(const std::string& name, const std::string& path, Listener& listener) {
  // Registration across processes: the service's lock file is locked for as
  // long as a server holds the name. Holding it settles which of several
  // starting servers gets the name, and tells that any socket file already
  // there is left over from a server that ended (the lock goes with its
  // process). Asking the socket itself cannot tell: a server between bind
  // and listen refuses connections just like a left-over file.
  std::string base = path.substr(0, path.size() - 4);  // without ".dde"
  std::string lockPath = base + ".lock";
  int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0) {
    std::fprintf(stderr, "dde: cannot open %s: %s\n", lockPath.c_str(), std::strerror(errno));
    return false;
  }
  int locked;
  do {
    locked = ::flock(lockFd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    if (errno == EWOULDBLOCK) {
      std::fprintf(stderr, "dde: service %s is already registered by another server\n", name.c_str());
    } else {
      std::fprintf(stderr, "dde: cannot lock %s: %s\n", lockPath.c_str(), std::strerror(errno));
    }
    ::close(lockFd);
    return false;
  }
  // The socket listens under a temporary name and is then renamed into
  // place (replacing a left-over file in one step), so a client never finds
  // a socket at the service's path that does not accept yet.
  std::string tempPath = base + ".new";
  ::unlink(tempPath.c_str());  // left by a server that ended while registering
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, tempPath.c_str(), tempPath.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const char* step = "socket";
  bool ok = fd >= 0;
  if (ok && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    step = "bind";
    ok = false;
  }
  if (ok && ::listen(fd, 8) != 0) {
    step = "listen";
    ok = false;
  }
  if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
    step = "rename";
    ok = false;
  }
  struct stat st {};
  if (ok && ::lstat(path.c_str(), &st) != 0) {
    step = "stat";
    ok = false;
  }
  if (!ok) {
    std::fprintf(stderr, "dde: %s %s: %s\n", step, path.c_str(), std::strerror(errno));
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    ::close(lockFd);
    return false;
  }
  listener.socket = FromFd(fd);
  listener.path = path;
  listener.fileId = static_cast<std::uint64_t>(st.st_ino);
  listener.lock = lockFd;
  return true;
}

void StopListening(Listener& listener) {
  struct stat st {};
  if (::lstat(listener.path.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_ino) == listener.fileId)
    ::unlink(listener.path.c_str());
  CloseSocket(listener.socket);
  listener.socket = Socket();
  if (listener.lock >= 0) ::close(static_cast<int>(listener.lock));
  listener.lock = -1;
}

Socket AcceptClient(const Listener& listener) {
  int fd = ::accept4(Fd(listener.socket), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return Socket();
  Socket client = FromFd(fd);
  unsigned uid = 0;
  if (!PeerUser(client, uid) || uid != ::geteuid()) {
    std::fprintf(stderr, "dde: refused a client of user %u\n", uid);
    ::close(fd);
    return Socket();
  }
  return client;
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
