// Conversations between processes after the DDEML model: a server instance
// registers a service name; a client connects on a topic, holds advise loops
// on items and pokes data; the server answers advise requests with data
// handles. On POSIX, transactions travel as framed messages over a
// Unix-domain stream socket named after the service in a per-user runtime
// directory (mode 0700); the server refuses peers of another user. On
// Windows (DdemlWin32.cpp) they are DDEML's own.
//
// Server side: everything runs on the thread of the MessageLoop that was
// current at Initialize. The callback runs only from MessageLoop::Dispatch
// (a socket became readable, or a posted advise is being served), never from
// inside the call that caused it. The callback may throw; the transaction in
// progress is then answered as failed and the exception passes on to the
// caller of Dispatch.
//
// Client side: DdeClient is a blocking client that needs no message loop
// (psdriver, tests).
//
// Runtime directory: $PSDLG_DDE_DIR when set, else $XDG_RUNTIME_DIR/psdlg-dde,
// else /tmp/psdlg-dde-<uid>. It is created with mode 0700 and used only when
// it is a real directory owned by the user with no access for others.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dde {

using Instance = std::uint32_t;       // 0: none
using StringHandle = std::uintptr_t;  // 0: none
using DataHandle = std::uintptr_t;    // 0: none
using Conversation = std::uintptr_t;  // 0: none

enum class Transaction {
  Connect,        // hsz1 topic, hsz2 service; return non-zero to accept
  AdviseStart,    // hsz1 topic, hsz2 item; return non-zero to accept the advise loop
  AdviseStop,     // hsz1 topic, hsz2 item
  Poke,           // hsz1 topic, hsz2 item, data; return kAck, kBusy or 0
  AdviseRequest,  // hsz1 topic, hsz2 item; return a data handle (0: no data)
  Disconnect,     // the client ended the conversation (or its process went away)
};

using Callback = std::function<std::uintptr_t(Transaction type, unsigned format, Conversation conv,
                                              StringHandle hsz1, StringHandle hsz2, DataHandle data)>;

// Results of a poke.
constexpr std::uintptr_t kAck = 0x8000;   // processed
constexpr std::uintptr_t kBusy = 0x4000;  // not processed, busy
// Code page of string handles made from Windows-1252 text.
constexpr int kCodePageAnsi = 1004;

// Filter flags of Initialize, as DDEML names them. Registration and
// unregistration notices and connect confirmations are never sent in this
// implementation; requests and executes are never forwarded either, so these
// flags are accepted for the record.
enum InitFlags : unsigned {
  kStandard = 0,
  kSkipRegistrations = 1u << 0,
  kSkipUnregistrations = 1u << 1,
  kSkipConnectConfirms = 1u << 2,
  kFailRequests = 1u << 3,
  kFailExecutes = 1u << 4,
  kFailSelfConnections = 1u << 5,
};

enum class NameServiceCommand { Register, Unregister };

// Clipboard formats, registered by name (case-insensitive); numbers from
// 0xC000 up, the same number for the same name within the process. Returns 0
// for an empty name.
unsigned RegisterClipboardFormat(std::string_view name);
std::string ClipboardFormatName(unsigned format);

// Server instance. Returns true and sets `instance` on success.
bool Initialize(Instance& instance, Callback callback, unsigned flags);
// Ends every conversation of the instance (the clients see the connection
// close), unregisters its services and frees its handles.
bool Uninitialize(Instance instance);

// String handles: the same text (compared without regard to case) gives the
// same handle, counted; each Create needs one Free. Texts are Windows-1252.
StringHandle CreateStringHandle(Instance instance, std::string_view text, int codePage = kCodePageAnsi);
bool FreeStringHandle(Instance instance, StringHandle handle);
std::string QueryString(Instance instance, StringHandle handle);
// 0 when both name the same text without regard to case.
int CompareStringHandles(StringHandle a, StringHandle b);

// Registers the service: creates its socket and starts accepting clients.
// Fails when another live server holds the name or the runtime directory is
// unsafe.
bool NameService(Instance instance, StringHandle service, NameServiceCommand command);

// Asks the callback (from Dispatch, soon) for the data of every advise loop
// on (topic, item) and sends it to those clients.
bool PostAdvise(Instance instance, StringHandle topic, StringHandle item);

// Data handles. CreateDataHandle copies `size` bytes from `data` + `offset`.
DataHandle CreateDataHandle(Instance instance, const void* data, std::uint32_t size, std::uint32_t offset,
                            StringHandle item, unsigned format, unsigned flags);
bool FreeDataHandle(DataHandle handle);
// The bytes of a data handle, or null; `size` receives their count.
const std::uint8_t* AccessData(DataHandle handle, std::uint32_t* size);
bool UnaccessData(DataHandle handle);

// The socket path of a service (for clients and tests); empty when the
// runtime directory cannot be made safe or the name cannot name a file.
std::string ServicePath(std::string_view service);

// Largest frame either side accepts; a peer announcing more is dropped.
constexpr std::uint32_t kMaxFrame = 1u << 20;

// A blocking client conversation.
class DdeClient {
 public:
  DdeClient() = default;
  ~DdeClient();
  DdeClient(const DdeClient&) = delete;
  DdeClient& operator=(const DdeClient&) = delete;

  // Opens a conversation; false (with `error`) when no server holds the
  // service, the server refused the topic, or nothing came back in time.
  // With `serverProcess` other than 0, only a server run by that process is
  // talked to: another one is left before anything is sent (it never sees a
  // conversation) and ForeignServer() says so.
  bool Connect(std::string_view service, std::string_view topic, int timeoutMs, std::string& error,
               int serverProcess = 0);
  // Starts a hot advise loop on `item` in `format` (a clipboard format name).
  bool StartAdvise(std::string_view item, std::string_view format, int timeoutMs);
  bool StopAdvise(std::string_view item, std::string_view format, int timeoutMs);
  // Pokes data; `result` receives the server's answer (kAck, kBusy, 0).
  // False when the conversation ended or no answer came in time.
  bool Poke(std::string_view item, std::string_view format, const void* data, std::uint32_t size, int timeoutMs,
            std::uintptr_t* result = nullptr);
  // Waits for the next advise data. False on time-out or when the
  // conversation ended first.
  bool WaitAdvise(std::vector<std::uint8_t>& data, int timeoutMs, std::string* item = nullptr);
  // Ends the conversation.
  void Disconnect();

  bool Connected() const;
  // The last Connect reached a server that refused the conversation (as
  // opposed to finding no server yet): retrying will not help.
  bool Refused() const { return refused_; }
  // The last Connect found the service held by a process other than the one
  // asked for.
  bool ForeignServer() const { return foreign_; }

 private:
  struct Advise {
    std::string item;
    std::vector<std::uint8_t> data;
  };
  bool Transact(const std::vector<std::uint8_t>& frame, int timeoutMs, std::uint32_t& result);
  bool ReadFrame(int timeoutMs, std::vector<std::uint8_t>& body);
  bool HandleUnsolicited(const std::vector<std::uint8_t>& body);

  int fd_ = -1;                       // the socket (POSIX build)
  std::uint32_t ddeInstance_ = 0;     // the client's DDEML instance (Windows build)
  std::uintptr_t conversation_ = 0;   // its conversation handle (Windows build)
  bool peerClosed_ = false;
  bool refused_ = false;
  bool foreign_ = false;
  std::vector<std::uint8_t> in_;
  std::deque<Advise> advises_;
};

}  // namespace platform::dde
