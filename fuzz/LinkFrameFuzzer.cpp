// What the DDE server reads from a peer: a client connects to a service of
// this process over its socket, writes the fuzzer's bytes and closes its
// side; the server's loop runs until it has closed the conversation. The
// server's callback answers the way the driver link does (topic "DDI", item
// "Data", advise data after each poke) and throws, as the link's does, for
// an item it does not know. Any crash, sanitizer report, a conversation the
// server never closes, or a callback that sees a transaction out of order is
// a finding.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dde/Dde.h"
#include "platform/loop/MessageLoop.h"

namespace dde = platform::dde;
using platform::loop::Message;
using platform::loop::MessageLoop;

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

struct Server {
  dde::Instance instance = 0;
  dde::StringHandle service = 0, topic = 0, item = 0;
  std::string path;
  int open = 0;  // conversations connected and not yet disconnected
  const std::uint8_t reply[8] = {8, 0, 0, 0, 1, 0, 0, 0};

  Server() {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("link-fuzz-" + std::to_string(::getpid()))).string();
    ::setenv("PSDLG_DDE_DIR", dir.c_str(), 1);
    Check(dde::Initialize(
              instance,
              [this](dde::Transaction t, unsigned, dde::Conversation, dde::StringHandle a, dde::StringHandle b,
                     dde::DataHandle d) { return OnTransaction(t, a, b, d); },
              dde::kStandard),
          "Initialize");
    service = dde::CreateStringHandle(instance, "ZQPSSRV");
    topic = dde::CreateStringHandle(instance, "DDI");
    item = dde::CreateStringHandle(instance, "Data");
    Check(dde::NameService(instance, service, dde::NameServiceCommand::Register), "NameService");
    path = dde::ServicePath("ZQPSSRV");
    std::atexit([] { std::filesystem::remove_all(std::getenv("PSDLG_DDE_DIR")); });
  }

  std::uintptr_t OnTransaction(dde::Transaction t, dde::StringHandle a, dde::StringHandle b, dde::DataHandle d) {
    switch (t) {
      case dde::Transaction::Connect:
        if (dde::CompareStringHandles(a, topic) != 0) return 0;
        ++open;
        return 1;
      case dde::Transaction::Disconnect:
        Check(open > 0, "disconnect of a conversation that was never connected");
        --open;
        return 0;
      case dde::Transaction::AdviseStart:
      case dde::Transaction::AdviseStop:
        Check(open > 0, "advise outside a conversation");
        return 1;
      case dde::Transaction::Poke: {
        Check(open > 0, "poke outside a conversation");
        if (dde::CompareStringHandles(b, item) != 0) throw 7;  // the link raises its error here
        std::uint32_t size = 0;
        const std::uint8_t* bytes = dde::AccessData(d, &size);
        Check(bytes != nullptr || size == 0, "poke data not accessible");
        if (bytes) dde::UnaccessData(d);
        dde::PostAdvise(instance, topic, item);
        return dde::kAck;
      }
      case dde::Transaction::AdviseRequest:
        return dde::CreateDataHandle(instance, reply, sizeof reply, 0, item, 0, 0);
    }
    return 0;
  }
};

// Reads what the server sent; false once the server has closed its side.
bool Drain(int fd) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) continue;
    if (n == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  if (size > 60000) return -1;  // more than the socket buffers hold while nobody reads

  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(fd >= 0, "socket");
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, server.path.c_str(), server.path.size() + 1);
  Check(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "connect");
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    Check(n > 0, "write");
    written += static_cast<std::size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

  MessageLoop& loop = MessageLoop::Current();
  const auto timer = loop.SetTimer(1);  // wakes the loop to look at the client side
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Drain(fd)) {
    Check(std::chrono::steady_clock::now() < deadline, "the server kept the conversation open");
    Message message;
    if (!loop.GetMessage(message)) continue;
    try {
      loop.Dispatch(message);
    } catch (int) {
      // The callback's error passed on to the loop's caller, as designed.
    }
  }
  loop.KillTimer(timer);
  ::close(fd);
  Check(server.open == 0, "a conversation the server closed was not reported as disconnected");
  return 0;
}
