// Conversations through the system's DDEML. String handles, data handles and
// clipboard formats are DDEML's and the system's own; this file maps our
// callback onto DDEML's and carries the gaps of Wine's DDEML (each marked
// "Wine:" below) so that no caller needs to know them.
//
// The server's callback runs while the loop's waiter dispatches DDEML's
// window messages (platform/loop/QueueWaiterWin32.cpp). After each
// transaction a task is posted, so the loop hands out a message and a caller
// waiting for a flag the callback set looks again; an exception the callback
// throws is kept and rethrown from that task's Dispatch, never through the
// system's frames.
//
// One server instance per process: DDEML's callback does not say which
// instance it serves.
//
// Who holds a service is published in a named file mapping holding the
// server's process id ("Local\psdlg-dde-SERVICE"). It lets a second server
// of the same name be refused, and lets a client asked for one process leave
// another's server alone without ever connecting to it.
#include <windows.h>
#include <ddeml.h>
// Our own names, not the system's wide/narrow macros.
#undef RegisterClipboardFormat
#undef GetMessage
#undef PeekMessage
#undef PostThreadMessage

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/dde/Dde.h"
#include "platform/loop/MessageLoop.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Wide.h"

namespace platform::dde {
namespace {

using loop::MessageLoop;

struct Server {
  Instance instance = 0;
  Callback callback;
  MessageLoop* loop = nullptr;
  std::exception_ptr pending;                // thrown by the callback, rethrown from Dispatch
  std::map<StringHandle, HANDLE> published;  // service -> its named mapping
};
Server g_server;

// Where DDEML's client callback hands advise data and the end of the
// conversation: the thread's connected client (one at a time).
thread_local std::function<void(std::string, std::vector<std::uint8_t>)> g_onAdvise;
thread_local std::function<void()> g_onClosed;

std::wstring MappingName(std::string_view service) {
  std::string folded(service);
  for (char& c : folded) c = static_cast<char>(text::ToUpper1252(static_cast<unsigned char>(c)));
  return L"Local\\psdlg-dde-" + text::Cp1252ToWide(folded);
}

// The process that serves `service`, 0 when none does.
DWORD ServerProcess(std::string_view service) {
  HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName(service).c_str());
  if (!mapping) return 0;
  DWORD pid = 0;
  if (const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(DWORD))) {
    pid = *static_cast<const DWORD*>(view);
    ::UnmapViewOfFile(view);
  }
  ::CloseHandle(mapping);
  return pid;
}

void WakeLoop() {
  if (!g_server.loop) return;
  g_server.loop->PostTask([] {
    if (g_server.pending) std::rethrow_exception(std::exchange(g_server.pending, nullptr));
  });
}

std::uintptr_t Call(Transaction type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data) {
  if (!g_server.callback || g_server.pending) return 0;
  try {
    // Wine: the format of an advise arrives sign-extended from the client
    // (see StartAdvise); formats are 16-bit values, so only those bits count.
    return g_server.callback(type, format & 0xFFFF, reinterpret_cast<Conversation>(conv),
                             reinterpret_cast<StringHandle>(hsz1), reinterpret_cast<StringHandle>(hsz2),
                             reinterpret_cast<DataHandle>(data));
  } catch (...) {
    g_server.pending = std::current_exception();
    return 0;
  }
}

HDDEDATA CALLBACK ServerCallback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                                 ULONG_PTR) {
  std::uintptr_t result = 0;
  switch (type) {
    case XTYP_CONNECT: result = Call(Transaction::Connect, format, conv, hsz1, hsz2, data) ? TRUE : FALSE; break;
    case XTYP_ADVSTART: result = Call(Transaction::AdviseStart, format, conv, hsz1, hsz2, data) ? TRUE : FALSE; break;
    case XTYP_ADVSTOP: Call(Transaction::AdviseStop, format, conv, hsz1, hsz2, data); break;
    case XTYP_POKE: result = Call(Transaction::Poke, format, conv, hsz1, hsz2, data); break;
    case XTYP_ADVREQ: return reinterpret_cast<HDDEDATA>(Call(Transaction::AdviseRequest, format, conv, hsz1, hsz2, data));
    case XTYP_DISCONNECT: Call(Transaction::Disconnect, format, conv, hsz1, hsz2, data); break;
    default: return nullptr;  // wild connects, requests, executes: not served
  }
  if (type != XTYP_CONNECT) WakeLoop();
  return reinterpret_cast<HDDEDATA>(result);
}

HDDEDATA CALLBACK ClientCallback(UINT type, UINT, HCONV, HSZ, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  switch (type) {
    case XTYP_ADVDATA: {
      if (!g_onAdvise || !data) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
      DWORD size = 0;
      const BYTE* bytes = ::DdeAccessData(data, &size);
      std::vector<std::uint8_t> copy(bytes, bytes + (bytes ? size : 0));
      if (bytes) ::DdeUnaccessData(data);
      wchar_t item[256] = L"";
      ::DdeQueryStringW(0, hsz2, item, 256, CP_WINUNICODE);
      std::string name;
      text::WideToCp1252(item, name);
      g_onAdvise(std::move(name), std::move(copy));
      return reinterpret_cast<HDDEDATA>(DDE_FACK);
    }
    case XTYP_DISCONNECT:
      if (g_onClosed) g_onClosed();
      return nullptr;
    default: return nullptr;
  }
}

// Runs the thread's window messages until `done` or the time is up.
template <class Done>
bool PumpUntil(Done done, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (timeoutMs >= 0 && left <= 0) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs < 0 ? INFINITE : static_cast<DWORD>(left) + 1,
                                QS_ALLINPUT);
  }
}

}  // namespace

unsigned RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  return ::RegisterClipboardFormatW(text::Cp1252ToWide(name).c_str());
}

std::string ClipboardFormatName(unsigned format) {
  wchar_t buffer[256];
  const int n = ::GetClipboardFormatNameW(format, buffer, 256);
  std::string name;
  if (n > 0) text::WideToCp1252(std::wstring_view(buffer, static_cast<size_t>(n)), name);
  return name;
}

bool Initialize(Instance& instance, Callback callback, unsigned flags) {
  if (g_server.instance) return false;  // one server instance per process
  DWORD filters = APPCLASS_STANDARD;
  if (flags & kSkipRegistrations) filters |= CBF_SKIP_REGISTRATIONS;
  if (flags & kSkipUnregistrations) filters |= CBF_SKIP_UNREGISTRATIONS;
  if (flags & kSkipConnectConfirms) filters |= CBF_SKIP_CONNECT_CONFIRMS;
  if (flags & kFailRequests) filters |= CBF_FAIL_REQUESTS;
  if (flags & kFailExecutes) filters |= CBF_FAIL_EXECUTES;
  if (flags & kFailSelfConnections) filters |= CBF_FAIL_SELFCONNECTIONS;
  DWORD id = 0;
  if (::DdeInitializeW(&id, ServerCallback, filters, 0) != DMLERR_NO_ERROR) return false;
  g_server = Server{};
  g_server.instance = id;
  g_server.callback = std::move(callback);
  g_server.loop = &MessageLoop::Current();
  instance = id;
  return true;
}

bool Uninitialize(Instance instance) {
  if (!instance) return false;
  const bool ok = ::DdeUninitialize(instance) != FALSE;
  if (instance == g_server.instance) {
    for (auto& [service, mapping] : g_server.published) ::CloseHandle(mapping);
    g_server = Server{};
  }
  return ok;
}

StringHandle CreateStringHandle(Instance instance, std::string_view text, int) {
  return reinterpret_cast<StringHandle>(
      ::DdeCreateStringHandleW(instance, text::Cp1252ToWide(text).c_str(), CP_WINUNICODE));
}

bool FreeStringHandle(Instance instance, StringHandle handle) {
  return ::DdeFreeStringHandle(instance, reinterpret_cast<HSZ>(handle)) != FALSE;
}

std::string QueryString(Instance instance, StringHandle handle) {
  wchar_t buffer[256];
  const DWORD n = ::DdeQueryStringW(instance, reinterpret_cast<HSZ>(handle), buffer, 256, CP_WINUNICODE);
  std::string out;
  text::WideToCp1252(std::wstring_view(buffer, n), out);
  return out;
}

int CompareStringHandles(StringHandle a, StringHandle b) {
  return ::DdeCmpStringHandles(reinterpret_cast<HSZ>(a), reinterpret_cast<HSZ>(b));
}

bool NameService(Instance instance, StringHandle service, NameServiceCommand command) {
  if (instance != g_server.instance) return false;
  const std::string name = QueryString(instance, service);
  if (command == NameServiceCommand::Unregister) {
    ::DdeNameService(instance, reinterpret_cast<HSZ>(service), nullptr, DNS_UNREGISTER);
    for (auto it = g_server.published.begin(); it != g_server.published.end(); ++it) {
      if (CompareStringHandles(it->first, service) == 0) {
        ::CloseHandle(it->second);
        g_server.published.erase(it);
        break;
      }
    }
    return true;
  }
  // DDEML lets any number of servers register one name; ours refuses a
  // second one while the first lives (the mapping goes with its process).
  HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                        MappingName(name).c_str());
  if (!mapping) return false;
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mapping);
    return false;
  }
  if (!::DdeNameService(instance, reinterpret_cast<HSZ>(service), nullptr, DNS_REGISTER | DNS_FILTERON)) {
    ::CloseHandle(mapping);
    return false;
  }
  // The process id goes in only once the name is registered: until then the
  // mapping reads 0 ("no server yet"), so a client that looks in between
  // tries again instead of taking the failed connect for a refusal.
  if (void* view = ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
    *static_cast<DWORD*>(view) = ::GetCurrentProcessId();
    ::UnmapViewOfFile(view);
  }
  g_server.published[service] = mapping;
  return true;
}

bool PostAdvise(Instance instance, StringHandle topic, StringHandle item) {
  if (instance != g_server.instance || !g_server.loop) return false;
  // Wine: DdePostAdvise called inside a transaction's callback (the poke
  // that brought the record) loses the advise; it is always posted from the
  // message loop instead.
  g_server.loop->PostTask([instance, topic, item] {
    ::DdePostAdvise(instance, reinterpret_cast<HSZ>(topic), reinterpret_cast<HSZ>(item));
    if (g_server.pending) std::rethrow_exception(std::exchange(g_server.pending, nullptr));
  });
  return true;
}

DataHandle CreateDataHandle(Instance instance, const void* data, std::uint32_t size, std::uint32_t offset,
                            StringHandle item, unsigned format, unsigned flags) {
  const BYTE* bytes = data ? static_cast<const BYTE*>(data) + offset : nullptr;
  return reinterpret_cast<DataHandle>(::DdeCreateDataHandle(instance, const_cast<BYTE*>(bytes), size, 0,
                                                            reinterpret_cast<HSZ>(item), format, flags));
}

bool FreeDataHandle(DataHandle handle) { return ::DdeFreeDataHandle(reinterpret_cast<HDDEDATA>(handle)) != FALSE; }

const std::uint8_t* AccessData(DataHandle handle, std::uint32_t* size) {
  DWORD n = 0;
  const BYTE* bytes = ::DdeAccessData(reinterpret_cast<HDDEDATA>(handle), &n);
  if (size) *size = bytes ? n : 0;
  return bytes;
}

bool UnaccessData(DataHandle handle) { return ::DdeUnaccessData(reinterpret_cast<HDDEDATA>(handle)) != FALSE; }

std::string ServicePath(std::string_view service) {
  if (service.empty()) return {};
  return text::WideToUtf8(MappingName(service));
}

// --- the client ---

DdeClient::~DdeClient() {
  Disconnect();
  if (ddeInstance_) ::DdeUninitialize(ddeInstance_);
}

bool DdeClient::Connected() const { return conversation_ != 0 && !peerClosed_; }

bool DdeClient::Connect(std::string_view service, std::string_view topic, int timeoutMs, std::string& error,
                        int serverProcess) {
  Disconnect();
  refused_ = false;
  foreign_ = false;
  peerClosed_ = false;
  advises_.clear();
  const DWORD holder = ServerProcess(service);
  if (holder == 0) {
    error = "no server holds " + std::string(service);
    return false;
  }
  if (serverProcess != 0 && holder != static_cast<DWORD>(serverProcess)) {
    foreign_ = true;
    error = std::string(service) + " is served by another process";
    return false;
  }
  if (!ddeInstance_) {
    DWORD id = 0;
    if (::DdeInitializeW(&id, ClientCallback, APPCMD_CLIENTONLY | CBF_SKIP_ALLNOTIFICATIONS, 0) != DMLERR_NO_ERROR) {
      error = "DDEML did not start";
      return false;
    }
    ddeInstance_ = id;
  }
  HSZ hService = ::DdeCreateStringHandleW(ddeInstance_, text::Cp1252ToWide(service).c_str(), CP_WINUNICODE);
  HSZ hTopic = ::DdeCreateStringHandleW(ddeInstance_, text::Cp1252ToWide(topic).c_str(), CP_WINUNICODE);
  HCONV conv = ::DdeConnect(ddeInstance_, hService, hTopic, nullptr);
  const UINT failure = conv ? DMLERR_NO_ERROR : ::DdeGetLastError(ddeInstance_);
  ::DdeFreeStringHandle(ddeInstance_, hService);
  ::DdeFreeStringHandle(ddeInstance_, hTopic);
  if (!conv) {
    // The service is published, so a server is there: it turned the topic down.
    refused_ = failure == DMLERR_NO_CONV_ESTABLISHED && ServerProcess(service) != 0;
    error = refused_ ? "the server refused topic " + std::string(topic) : "no conversation with " + std::string(service);
    return false;
  }
  (void)timeoutMs;  // DdeConnect waits for the server's answer itself
  conversation_ = reinterpret_cast<std::uintptr_t>(conv);
  g_onAdvise = [this](std::string name, std::vector<std::uint8_t> bytes) {
    advises_.push_back(Advise{std::move(name), std::move(bytes)});
  };
  g_onClosed = [this] { peerClosed_ = true; };
  fd_ = 0;
  return true;
}

bool DdeClient::StartAdvise(std::string_view item, std::string_view format, int timeoutMs) {
  if (!Connected()) return false;
  // Wine: the server's DDEML matches an advise's format only when the client
  // passes the registered number sign-extended to 32 bits.
  const UINT fmt = static_cast<UINT>(static_cast<int>(static_cast<short>(RegisterClipboardFormat(format))));
  HSZ hItem = ::DdeCreateStringHandleW(ddeInstance_, text::Cp1252ToWide(item).c_str(), CP_WINUNICODE);
  DWORD result = 0;
  HDDEDATA ok = ::DdeClientTransaction(nullptr, 0, reinterpret_cast<HCONV>(conversation_), hItem, fmt, XTYP_ADVSTART,
                                       static_cast<DWORD>(timeoutMs), &result);
  ::DdeFreeStringHandle(ddeInstance_, hItem);
  return ok != nullptr;
}

bool DdeClient::StopAdvise(std::string_view, std::string_view, int) {
  // Wine: an advise-stop transaction never gets its answer and times out;
  // ending the conversation stops every advise loop instead.
  if (!Connected()) return false;
  Disconnect();
  return true;
}

bool DdeClient::Poke(std::string_view item, std::string_view format, const void* data, std::uint32_t size,
                     int timeoutMs, std::uintptr_t* result) {
  if (!Connected()) return false;
  HSZ hItem = ::DdeCreateStringHandleW(ddeInstance_, text::Cp1252ToWide(item).c_str(), CP_WINUNICODE);
  DWORD answer = 0;
  HDDEDATA ok = ::DdeClientTransaction(static_cast<BYTE*>(const_cast<void*>(data)), size,
                                       reinterpret_cast<HCONV>(conversation_), hItem, RegisterClipboardFormat(format),
                                       XTYP_POKE, static_cast<DWORD>(timeoutMs), &answer);
  ::DdeFreeStringHandle(ddeInstance_, hItem);
  if (result) *result = ok ? kAck : (answer & DDE_FBUSY ? kBusy : 0);
  return ok != nullptr;
}

bool DdeClient::WaitAdvise(std::vector<std::uint8_t>& data, int timeoutMs, std::string* item) {
  PumpUntil([&] { return !advises_.empty() || peerClosed_ || !conversation_; }, timeoutMs);
  if (advises_.empty()) return false;
  data = std::move(advises_.front().data);
  if (item) *item = advises_.front().item;
  advises_.pop_front();
  return true;
}

void DdeClient::Disconnect() {
  if (conversation_) {
    ::DdeDisconnect(reinterpret_cast<HCONV>(conversation_));
    g_onAdvise = nullptr;
    g_onClosed = nullptr;
  }
  conversation_ = 0;
  fd_ = -1;
}

}  // namespace platform::dde
