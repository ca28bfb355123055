// Server side of the DDE layer: instances, string and data handles, name
// service, conversations and their transactions.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/dde/Wire.h"
#include "platform/loop/MessageLoop.h"
#include "platform/text/Cp1252.h"

namespace platform::dde {
namespace {

using loop::MessageLoop;
using loop::SourceId;

// Bounds the total wait for one frame to become fully written; once it passes, SendAll gives up
// and the rest of the frame is not sent.
constexpr int kSendTimeoutMs = 2000;

// One interned string; refs counts the AddString calls not yet matched by ReleaseString, and the
// entry is erased when it reaches zero.
struct StringEntry {
  std::string text;
  int refs;
};

// The owning instance is kept so that Uninitialize can erase every data handle the instance still
// holds.
struct DataEntry {
  Instance instance;
  std::vector<std::uint8_t> bytes;
};

// One registered service name; source is the loop source that calls OnAccept when the listening
// socket becomes readable.
struct Service {
  StringHandle handle;      // our own reference to the name
  wire::Listener listener;  // the listening socket, its file and the name's lock
  SourceId source;
};

// An item and format pair whose AdviseStart the callback accepted; ServeAdvise asks the callback
// for data once for each matching entry.
struct Advise {
  std::string item;
  unsigned format;
};

struct Conv {
  Instance instance;
  wire::Socket socket;
  SourceId source = 0;
  std::vector<std::uint8_t> in;  // bytes read, not yet taken as frames
  bool eof = false;              // the peer closed its side (or the socket failed)
  bool connected = false;        // the Connect transaction was accepted
  bool taskPending = false;      // a posted task will take the next buffered frame
  StringHandle topic = 0;        // our reference to the topic name
  std::vector<Advise> advises;
};

// The loop is taken from MessageLoop::Current() in Initialize; every source and task of the
// instance is added to that loop.
struct Inst {
  Callback callback;
  unsigned flags;
  MessageLoop* loop;
  std::vector<Service> services;
};

// Tables shared by all instances. Each handle counter starts at 1, so 0 is free to mean "no
// handle". Format numbers run from 0xC000 up to 0xFFFE.
std::map<StringHandle, StringEntry> gStrings;
StringHandle gNextString = 1;
std::map<DataHandle, DataEntry> gData;
DataHandle gNextData = 1;
std::map<Instance, Inst> gInstances;
Instance gNextInstance = 1;
std::map<Conversation, Conv> gConvs;
Conversation gNextConv = 1;
std::map<unsigned, std::string> gFormats;
unsigned gNextFormat = 0xC000;

Inst* FindInstance(Instance i) {
  auto it = gInstances.find(i);
  return it == gInstances.end() ? nullptr : &it->second;
}

Conv* FindConv(Conversation c) {
  auto it = gConvs.find(c);
  return it == gConvs.end() ? nullptr : &it->second;
}

// Searches linearly with the CP1252 case-insensitive comparison, so "Topic" and "TOPIC" share one
// handle, which keeps the first spelling. Each call, hit or new, adds one reference.
StringHandle AddString(std::string_view text) {
  for (auto& [h, e] : gStrings) {
    if (text::EqualNoCase1252(e.text, text)) {
      ++e.refs;
      return h;
    }
  }
  StringHandle h = gNextString++;
  gStrings[h] = StringEntry{std::string(text), 1};
  return h;
}

// An unknown handle is ignored.
void ReleaseString(StringHandle h) {
  auto it = gStrings.find(h);
  if (it != gStrings.end() && --it->second.refs <= 0) gStrings.erase(it);
}

// A counted string handle for the length of a callback.
struct TempString {
  StringHandle h;
  explicit TempString(std::string_view text) : h(AddString(text)) {}
  ~TempString() { ReleaseString(h); }
};

// Closes a conversation and forgets it; when it was established, tells the
// callback that the client disconnected.
void Drop(Conversation id, bool notify) {
  // The instance and connected flag are read before the erase because c points into gConvs and
  // dangles afterwards.
  Conv* c = FindConv(id);
  if (!c) return;
  Instance instance = c->instance;
  bool wasConnected = c->connected;
  if (c->source) {
    if (Inst* inst = FindInstance(instance)) inst->loop->RemoveSource(c->source);
  }
  wire::CloseSocket(c->socket);
  if (c->topic) ReleaseString(c->topic);
  gConvs.erase(id);
  if (!notify || !wasConnected) return;
  Inst* inst = FindInstance(instance);
  if (!inst) return;
  Callback cb = inst->callback;  // the callback may uninitialise the instance
  cb(Transaction::Disconnect, 0, id, 0, 0, 0);
}

// The frame is sent synchronously and the result of SendAll is discarded.
void SendFrame(Conv& c, std::vector<std::uint8_t> frame) {
  // A failed send shows up as end of file on the read side, which ends the
  // conversation there.
  wire::SendAll(c.socket, frame, kSendTimeoutMs);
}

void SendAck(Conversation id, std::uint32_t result) {
  if (Conv* c = FindConv(id)) SendFrame(*c, wire::Writer(wire::kAck).U32(result).Finish());
}

void ProcessOne(Conversation id);

// Makes sure a buffered frame (or the end of file) is handled even when no
// more bytes arrive, also when a callback threw.
struct ContinueLater {
  // The destructor posts one more ProcessOne when a whole frame is still buffered or end of file
  // is pending. taskPending allows at most one posted task per conversation. The task clears the
  // flag before calling ProcessOne, so that call's own ContinueLater can post the next task.
  Conversation id;
  ~ContinueLater() {
    Conv* c = FindConv(id);
    if (!c || c->taskPending) return;
    if (!wire::HasFrame(c->in) && !c->eof) return;
    Inst* inst = FindInstance(c->instance);
    if (!inst) return;
    c->taskPending = true;
    Conversation conv = id;
    inst->loop->PostTask([conv] {
      if (Conv* cc = FindConv(conv)) cc->taskPending = false;
      ProcessOne(conv);
    });
  }
};

// The frame carries the service and topic as text. Trailing bytes or a missing instance drop the
// socket without a reply.
void HandleConnect(Conversation id, wire::Reader& r) {
  std::string service = r.Text();
  std::string topic = r.Text();
  Conv* c = FindConv(id);
  Inst* inst = c ? FindInstance(c->instance) : nullptr;
  if (!r.AtEnd() || !inst) {
    Drop(id, false);
    return;
  }
  bool known = false;
  for (const auto& s : inst->services)
    known = known || text::EqualNoCase1252(QueryString(c->instance, s.handle), service);
  if (!known) {
    SendFrame(*c, wire::Writer(wire::kConnectReply).U8(0).Finish());
    Drop(id, false);
    return;
  }
  // These references live only for the callback's duration; the conversation takes its own topic
  // reference later, and Drop releases it.
  TempString topicH(topic), serviceH(service);
  Callback cb = inst->callback;
  std::uintptr_t accepted = 0;
  // If the callback throws, the client still gets a refusal and the socket is closed before the
  // exception passes on.
  try {
    accepted = cb(Transaction::Connect, 0, 0, topicH.h, serviceH.h, 0);
  } catch (...) {
    if (Conv* cc = FindConv(id)) SendFrame(*cc, wire::Writer(wire::kConnectReply).U8(0).Finish());
    Drop(id, false);
    throw;
  }
  // The callback may have dropped this conversation or uninitialised the instance, so the entry is
  // looked up again.
  c = FindConv(id);
  if (!c) return;
  if (!accepted) {
    SendFrame(*c, wire::Writer(wire::kConnectReply).U8(0).Finish());
    Drop(id, false);
    return;
  }
  c->connected = true;
  c->topic = AddString(topic);
  SendFrame(*c, wire::Writer(wire::kConnectReply).U8(1).Finish());
}

// Runs a transaction's callback; answers the client with the result, or with
// 0 when the callback throws (and lets the exception pass on).
void HandleTransaction(Conversation id, wire::Type type, wire::Reader& r) {
  // The fields are item and then format name; only a Poke carries a data block after them.
  std::string item = r.Text();
  std::string format = r.Text();
  std::vector<std::uint8_t> data;
  if (type == wire::kPoke) data = r.Data();
  Conv* c = FindConv(id);
  if (!r.AtEnd() || !c) {
    Drop(id, true);
    return;
  }
  Inst* inst = FindInstance(c->instance);
  // Without an instance the conversation is left open and no acknowledgement is sent.
  if (!inst) return;
  // Registering the name maps it to a number shared with ClipboardFormatName; a name not seen
  // before gets a new number.
  unsigned fmt = RegisterClipboardFormat(format);
  TempString itemH(item);
  Callback cb = inst->callback;
  DataHandle dh = 0;
  if (type == wire::kPoke) {
    // Poke data lives in a handle only for the callback; FreeData erases it on every exit,
    // including a throw, so the callback must copy what it keeps. For the other types dh stays 0,
    // which is never a handle, so the erase does nothing.
    dh = gNextData++;
    gData[dh] = DataEntry{c->instance, std::move(data)};
  }
  struct FreeData {
    DataHandle h;
    ~FreeData() { gData.erase(h); }
  } freeData{dh};
  Transaction t = type == wire::kPoke          ? Transaction::Poke
                  : type == wire::kAdviseStart ? Transaction::AdviseStart
                                               : Transaction::AdviseStop;
  std::uintptr_t result = 0;
  try {
    result = cb(t, fmt, id, c->topic, itemH.h, dh);
  } catch (...) {
    SendAck(id, 0);
    throw;
  }
  c = FindConv(id);
  if (!c) return;
  // AdviseStop removes every entry with the same item (ignoring case) and format, whatever the
  // callback returned.
  if (type == wire::kAdviseStart && result) {
    c->advises.push_back(Advise{item, fmt});
  } else if (type == wire::kAdviseStop) {
    std::erase_if(c->advises, [&](const Advise& a) { return text::EqualNoCase1252(a.item, item) && a.format == fmt; });
  }
  // The callback's result is cut to 32 bits for the acknowledgement.
  SendAck(id, static_cast<std::uint32_t>(result));
}

// The first byte is the frame type. Until Connect is accepted, only a Connect frame is allowed.
void HandleFrame(Conversation id, const std::vector<std::uint8_t>& body) {
  wire::Reader r(body);
  auto type = static_cast<wire::Type>(r.U8());
  Conv* c = FindConv(id);
  if (!c) return;
  if (!c->connected) {
    if (type == wire::kConnect) {
      HandleConnect(id, r);
    } else {
      Drop(id, false);  // nothing but a connect before the conversation exists
    }
    return;
  }
  switch (type) {
    case wire::kAdviseStart:
    case wire::kAdviseStop:
    case wire::kPoke:
      HandleTransaction(id, type, r);
      break;
    case wire::kDisconnect:
      Drop(id, true);
      break;
    default:
      Drop(id, true);  // not a client's frame: the peer does not speak the protocol
      break;
  }
}

// Takes one frame from the conversation's buffer and handles it; ends the
// conversation at end of file or on a malformed frame.
void ProcessOne(Conversation id) {
  // Declared first so that its destructor runs on every return and also when HandleFrame throws.
  ContinueLater later{id};
  Conv* c = FindConv(id);
  if (!c) return;
  std::vector<std::uint8_t> body;
  switch (wire::TakeFrame(c->in, body)) {
    case wire::Take::Invalid:
      Drop(id, true);
      return;
    case wire::Take::Incomplete:
      // Without end of file an incomplete frame just waits for more bytes.
      if (c->eof) Drop(id, true);  // a half frame at the end is dropped with the conversation
      return;
    case wire::Take::Frame:
      HandleFrame(id, body);
      return;
  }
}

// Reads at most one chunk per readiness event; a would-block or interrupted read (-1) only leads
// to another attempt to take a buffered frame. At end of file or on an error, the source is
// removed so the loop stops reporting the socket, and ContinueLater keeps draining whatever is
// still buffered.
void OnReadable(Conversation id) {
  Conv* c = FindConv(id);
  if (!c) return;
  if (!c->eof) {
    long n = wire::ReadSome(c->socket, c->in);
    if (n == 0 || n == -2) {
      c->eof = true;
      if (Inst* inst = FindInstance(c->instance)) inst->loop->RemoveSource(c->source);
      c->source = 0;
    }
  }
  ProcessOne(id);
}

// AcceptClient already refused peers of another user. The new conversation is not yet connected,
// so its first frame must be a Connect.
void OnAccept(Instance instance, const wire::Listener& listener) {
  wire::Socket socket = wire::AcceptClient(listener);
  if (!socket.Valid()) return;
  Inst* inst = FindInstance(instance);
  if (!inst) {
    wire::CloseSocket(socket);
    return;
  }
  Conversation id = gNextConv++;
  Conv& c = gConvs[id];
  c.instance = instance;
  c.socket = socket;
  c.source = inst->loop->AddSource(socket, [id](SourceId) { OnReadable(id); });
}

// Ids are collected first because callbacks may drop conversations. Each one is looked up again
// before use, and the formats are copied so that changes to advises during a callback do not
// affect this loop.
void ServeAdvise(Instance instance, const std::string& topic, const std::string& item) {
  std::vector<Conversation> ids;
  for (const auto& [id, c] : gConvs)
    if (c.instance == instance && c.connected) ids.push_back(id);
  for (Conversation id : ids) {
    Conv* c = FindConv(id);
    Inst* inst = FindInstance(instance);
    if (!c || !inst) continue;
    if (!text::EqualNoCase1252(QueryString(instance, c->topic), topic)) continue;
    std::vector<unsigned> formats;
    for (const auto& a : c->advises)
      if (text::EqualNoCase1252(a.item, item)) formats.push_back(a.format);
    Callback cb = inst->callback;
    StringHandle topicH = c->topic;
    for (unsigned fmt : formats) {
      TempString itemH(item);
      // A nonzero handle's bytes go out as an AdviseData frame with the item and format name. The
      // loop stops once the conversation has vanished.
      DataHandle dh = cb(Transaction::AdviseRequest, fmt, id, topicH, itemH.h, 0);
      c = FindConv(id);
      if (!dh) continue;
      std::uint32_t size = 0;
      const std::uint8_t* p = AccessData(dh, &size);
      if (c && p) {
        SendFrame(*c, wire::Writer(wire::kAdviseData)
                          .Text(item)
                          .Text(ClipboardFormatName(fmt))
                          .Data(p, size)
                          .Finish());
      }
      FreeDataHandle(dh);  // a handle returned from the callback belongs to the layer
      if (!c) break;
    }
  }
}

}  // namespace

// Matching ignores case, so "Text" registered first as 0xC000 makes a later "TEXT" return 0xC000
// as well. An empty name, or a full range, gives 0.
unsigned RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  for (const auto& [number, n] : gFormats)
    if (text::EqualNoCase1252(n, name)) return number;
  if (gNextFormat == 0xFFFF) return 0;
  unsigned number = gNextFormat++;
  gFormats[number] = std::string(name);
  return number;
}

// An unregistered number gives an empty name.
std::string ClipboardFormatName(unsigned format) {
  auto it = gFormats.find(format);
  return it == gFormats.end() ? std::string() : it->second;
}

bool Initialize(Instance& instance, Callback callback, unsigned flags) {
  if (!callback) return false;
  instance = gNextInstance++;
  gInstances[instance] = Inst{std::move(callback), flags, &MessageLoop::Current(), {}};
  return true;
}

// Conversations are dropped without Disconnect notifications, then services are unregistered from
// the back, which removes their socket files and locks, and finally the instance's data handles
// are erased.
bool Uninitialize(Instance instance) {
  Inst* inst = FindInstance(instance);
  if (!inst) return false;
  std::vector<Conversation> ids;
  for (const auto& [id, c] : gConvs)
    if (c.instance == instance) ids.push_back(id);
  for (Conversation id : ids) Drop(id, false);
  while (!inst->services.empty()) NameService(instance, inst->services.back().handle, NameServiceCommand::Unregister);
  std::erase_if(gData, [&](const auto& entry) { return entry.second.instance == instance; });
  gInstances.erase(instance);
  return true;
}

// Only the ANSI code page and texts of at most 255 bytes are accepted; anything else returns 0.
StringHandle CreateStringHandle(Instance instance, std::string_view text, int codePage) {
  if (!FindInstance(instance) || codePage != kCodePageAnsi || text.size() > 255) return 0;
  return AddString(text);
}

bool FreeStringHandle(Instance instance, StringHandle handle) {
  if (!FindInstance(instance) || !gStrings.count(handle)) return false;
  ReleaseString(handle);
  return true;
}

// String handles are global, so the instance does not take part in the lookup; an unknown handle
// gives an empty string.
std::string QueryString(Instance, StringHandle handle) {
  auto it = gStrings.find(handle);
  return it == gStrings.end() ? std::string() : it->second.text;
}

// Identical handles compare equal at once; otherwise the texts are compared ignoring case, with an
// unknown handle treated as an empty string.
int CompareStringHandles(StringHandle a, StringHandle b) {
  if (a == b) return 0;
  return text::CompareNoCase1252(QueryString(0, a), QueryString(0, b));
}

// Any command other than Unregister registers the name. Registering fails when the instance
// already holds the name (ignoring case), when ServicePath rejects it, or when Listen cannot take
// the lock or socket.
bool NameService(Instance instance, StringHandle service, NameServiceCommand command) {
  Inst* inst = FindInstance(instance);
  if (!inst || !gStrings.count(service)) return false;
  std::string name = QueryString(instance, service);
  if (command == NameServiceCommand::Unregister) {
    for (auto it = inst->services.begin(); it != inst->services.end(); ++it) {
      if (!text::EqualNoCase1252(QueryString(instance, it->handle), name)) continue;
      inst->loop->RemoveSource(it->source);
      wire::StopListening(it->listener);
      ReleaseString(it->handle);
      inst->services.erase(it);
      return true;
    }
    return false;
  }
  for (const auto& s : inst->services)
    if (text::EqualNoCase1252(QueryString(instance, s.handle), name)) return false;
  std::string path = ServicePath(name);
  if (path.empty()) return false;
  wire::Listener listener;
  if (!wire::Listen(name, path, listener)) return false;
  // The lambda captures its own copy of the listener, so growth of the services vector cannot
  // invalidate it.
  SourceId source = inst->loop->AddSource(listener.socket, [instance, listener](SourceId) { OnAccept(instance, listener); });
  inst->services.push_back(Service{AddString(name), listener, source});
  return true;
}

// The texts are copied now and served later from a loop task, so the caller may free both handles
// right away.
bool PostAdvise(Instance instance, StringHandle topic, StringHandle item) {
  Inst* inst = FindInstance(instance);
  if (!inst || !gStrings.count(topic) || !gStrings.count(item)) return false;
  std::string topicText = QueryString(instance, topic), itemText = QueryString(instance, item);
  inst->loop->PostTask([instance, topicText, itemText] { ServeAdvise(instance, topicText, itemText); });
  return true;
}

// Copies size bytes starting at offset. For example, offset 2 and size 5 copy bytes 2 to 6. Null
// data with size 0 yields an empty handle. Item, format and flags do not affect what is stored.
DataHandle CreateDataHandle(Instance instance, const void* data, std::uint32_t size, std::uint32_t offset,
                            StringHandle item, unsigned format, unsigned flags) {
  if (!FindInstance(instance) || (size && !data) || size > kMaxFrame) return 0;
  DataHandle h = gNextData++;
  const auto* p = static_cast<const std::uint8_t*>(data);
  gData[h] = DataEntry{instance, std::vector<std::uint8_t>(p ? p + offset : p, p ? p + offset + size : p)};
  return h;
}

bool FreeDataHandle(DataHandle handle) { return gData.erase(handle) != 0; }

// An empty handle returns a pointer to a static byte, so a null result always means the handle
// does not exist. The pointer stays valid until the handle is erased.
const std::uint8_t* AccessData(DataHandle handle, std::uint32_t* size) {
  auto it = gData.find(handle);
  if (it == gData.end()) return nullptr;
  if (size) *size = static_cast<std::uint32_t>(it->second.bytes.size());
  static const std::uint8_t kEmpty = 0;
  return it->second.bytes.empty() ? &kEmpty : it->second.bytes.data();
}

// Only reports whether the handle still exists.
bool UnaccessData(DataHandle handle) { return gData.count(handle) != 0; }

}  // namespace platform::dde
