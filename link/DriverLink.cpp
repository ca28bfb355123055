#include "link/DriverLink.h"

#include <cstring>
#include <memory>

#include "link/LinkMessage.h"
#include "platform/dde/Dde.h"
#include "platform/loop/MessageLoop.h"

namespace dde = platform::dde;
namespace loop = platform::loop;

namespace DriverLink {
namespace {

constexpr const char* kService = "ZQPSSRV";
constexpr const char* kTopic = "DDI";
constexpr const char* kItem = "Data";
constexpr const char* kFormat = "ZQPSFMT";
constexpr std::uint32_t kIgnoredPokeSize = 28;  // pokes of this size (and empty ones) carry no record

// The link's module state.
bool gEventCreated = false;     // the event exists
bool gEventSignalled = false;   // manual-reset event: a poke delivered data or the driver disconnected
unsigned gFormat = 0;           // registered clipboard format
dde::Instance gInstance = 0;
dde::StringHandle gService = 0, gTopic = 0, gItem = 0;
std::uint8_t* gBuffer = nullptr;    // armed receive buffer, or null
std::uint32_t gCapacity = 0;        // its capacity; lowered to the count copied by a poke
std::uint32_t gReceived = 0;        // bytes the last poke copied into the armed buffer
const void* gPendingData = nullptr; // reply to hand out at the next advise request
std::uint32_t gPendingLength = 0;
int gLatch = kStopped;
int gWaitDepth = 0;                 // Wait loops running

bool AnyHandle() { return gEventCreated || gFormat || gInstance || gService || gTopic || gItem; }
bool AllHandles() { return gEventCreated && gFormat && gInstance && gService && gTopic && gItem; }
void CheckHandles() {
  if (!AllHandles()) Report(kWrongState);
}

std::uintptr_t HandleTransaction(dde::Transaction type, unsigned format, dde::StringHandle hsz1,
                                 dde::StringHandle hsz2, dde::DataHandle data) {
  switch (type) {
    case dde::Transaction::AdviseStart:
      return 1;
    case dde::Transaction::AdviseStop:
      return 1;
    case dde::Transaction::Connect:
      CheckHandles();
      if (dde::CompareStringHandles(hsz1, gTopic) != 0) Report(kWrongTopic);
      return 1;
    case dde::Transaction::Poke: {
      if (dde::CompareStringHandles(hsz2, gItem) != 0) Report(kWrongItem);
      std::uint32_t size = 0;
      const std::uint8_t* bytes = dde::AccessData(data, &size);
      if (!bytes) Report(kAccessDataFailed);
      // Only a poke into an armed buffer delivers anything; one that comes
      // while no receive waits is acknowledged and dropped.
      if (bytes && size != 0 && size != kIgnoredPokeSize && gBuffer) {
        std::uint32_t n = size < gCapacity ? size : gCapacity;
        std::memcpy(gBuffer, bytes, n);
        gCapacity = n;
        gReceived = n;
        gEventSignalled = true;
      }
      if (bytes) dde::UnaccessData(data);
      return dde::kAck;
    }
    case dde::Transaction::AdviseRequest: {
      if (gPendingLength && !gPendingData) Report(kNoReplyData);
      dde::DataHandle reply = dde::CreateDataHandle(gInstance, gPendingData, gPendingLength, 0, gItem, gFormat, 0);
      if (!reply) Report(kDataHandleFailed);
      gPendingData = nullptr;
      gPendingLength = 0;
      return reply;
    }
    case dde::Transaction::Disconnect:
      gEventSignalled = true;
      loop::MessageLoop::Current().PostQuit(0);
      return 0;
  }
  return 0;
}

// The DDE callback. An error raised in it ends the Wait in whose dispatch it
// ran. Outside a Wait (the property sheet's modal loop) there is no such
// operation to abandon: the latch keeps the code and the transaction fails,
// instead of the exception unwinding through the sheet.
std::uintptr_t Callback(dde::Transaction type, unsigned format, dde::Conversation, dde::StringHandle hsz1,
                        dde::StringHandle hsz2, dde::DataHandle data) {
  try {
    return HandleTransaction(type, format, hsz1, hsz2, data);
  } catch (int) {
    if (gWaitDepth > 0) throw;
    return 0;
  }
}

}  // namespace

void Report(int code) {
  if (gLatch == 0 || code == 0) gLatch = code;
  if (gLatch < 0) throw gLatch;
}

int Latch() { return gLatch; }
std::uint32_t ReceivedLength() { return gReceived; }

void Start() {
  gLatch = 0;
  if (AnyHandle()) Report(kWrongState);
  gEventCreated = true;
  gEventSignalled = false;
  gFormat = dde::RegisterClipboardFormat(kFormat);
  if (!gFormat) Report(kFormatFailed);
  unsigned flags = dde::kStandard | dde::kSkipRegistrations | dde::kSkipUnregistrations | dde::kSkipConnectConfirms |
                   dde::kFailRequests | dde::kFailExecutes | dde::kFailSelfConnections;
  if (!dde::Initialize(gInstance, Callback, flags)) {
    gInstance = 0;
    Report(kInitFailed);
  }
  gService = dde::CreateStringHandle(gInstance, kService, dde::kCodePageAnsi);
  if (!gService) Report(kServiceStringFailed);
  gTopic = dde::CreateStringHandle(gInstance, kTopic, dde::kCodePageAnsi);
  if (!gTopic) Report(kTopicStringFailed);
  gItem = dde::CreateStringHandle(gInstance, kItem, dde::kCodePageAnsi);
  if (!gItem) Report(kItemStringFailed);
  if (!dde::NameService(gInstance, gService, dde::NameServiceCommand::Register)) Report(kNameServiceFailed);
  Report(0);
}

void Stop() {
  gEventCreated = false;
  gEventSignalled = false;
  if (gInstance) {
    if (gService) {
      dde::NameService(gInstance, gService, dde::NameServiceCommand::Unregister);
      dde::FreeStringHandle(gInstance, gService);
    }
    if (gTopic) dde::FreeStringHandle(gInstance, gTopic);
    if (gItem) dde::FreeStringHandle(gInstance, gItem);
    dde::Uninitialize(gInstance);
  }
  gFormat = 0;
  gInstance = 0;
  gService = gTopic = gItem = 0;
  gBuffer = nullptr;
  gCapacity = 0;
  gPendingData = nullptr;
  gPendingLength = 0;
  gLatch = kStopped;
}

int Receive(void* buffer, std::uint32_t capacity, std::uint32_t timeoutMs) {
  if (!buffer) Report(kNullBuffer);
  CheckHandles();
  gBuffer = static_cast<std::uint8_t*>(buffer);
  gCapacity = capacity;
  gReceived = 0;
  struct Disarm {
    ~Disarm() { gBuffer = nullptr; }
  } disarm;
  return Wait(timeoutMs);
}

int Send(const void* data, std::uint32_t length, std::uint32_t timeoutMs) {
  CheckHandles();
  gPendingData = data;
  gPendingLength = length;
  dde::PostAdvise(gInstance, gTopic, gItem);
  if (timeoutMs != 0) return Wait(timeoutMs);
  return 0;
}

int Wait(std::uint32_t timeoutMs) {
  loop::MessageLoop& messages = loop::MessageLoop::Current();
  struct Scope {
    loop::MessageLoop& messages;
    loop::TimerId timer;
    ~Scope() {
      messages.KillTimer(timer);
      --gWaitDepth;
    }
  } scope{messages, messages.SetTimer(timeoutMs)};
  ++gWaitDepth;
  gEventSignalled = false;
  loop::Message message;
  while (!gEventSignalled) {
    if (!messages.GetMessage(message)) break;
    if (message.id == loop::kMsgTimer) {  // the wait's own timer or any other
      Report(kTimedOut);
      break;
    }
    messages.Dispatch(message);
  }
  return gLatch;
}

bool ReceiveSettings(std::uint32_t& window, SettingsRecord& record) {
  try {
    Start();
    LinkMessage message;
    message.SetOwnerWindow(0);
    if (Receive(message.Data(), LinkMessage::kSize, kTimeoutMs) != 0) return false;
    // A disconnect also ends the wait with latch 0: only copied bytes make a message.
    if (gReceived == 0) return false;
    // A poke shorter than 12 bytes does not reach the whole ownerWindow: 0.
    window = gReceived >= LinkMessage::kSettingsOffset ? message.OwnerWindow() : 0;
    record = message.Settings();
    return true;
  } catch (int) {
    return false;
  }
}

bool ReplyOk(const SettingsRecord& record) {
  auto message = std::make_unique<LinkMessage>(LinkMessage::Make(LinkMessage::kStatusOk, 0, record));
  bool ok = true;
  try {
    Send(message->Data(), LinkMessage::kSize, kTimeoutMs);
  } catch (int) {
    ok = false;
  }
  Stop();  // also forgets the reply if it was never handed out
  return ok;
}

bool ReplyCancel() {
  LinkMessage message;
  message.SetLength(LinkMessage::kCancelSize);
  message.SetStatus(LinkMessage::kStatusCancel);
  bool ok = true;
  try {
    Send(message.Data(), LinkMessage::kCancelSize, kTimeoutMs);
  } catch (int) {
    ok = false;
  }
  Stop();
  return ok;
}

}  // namespace DriverLink
