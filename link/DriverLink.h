// The conversation with the printer driver. psdlg is the DDE server of
// service "ZQPSSRV", topic "DDI"; the driver pokes one LinkMessage to item
// "Data" and receives the reply through its advise loop on "Data" in the
// clipboard format "ZQPSFMT".
//
// Module state, one per process, touched only on the program's thread. The
// latch holds the link status: 1 stopped, 0 running, 2 the last wait timed
// out, negative an error code. Negative codes abandon the operation in
// progress by throwing the code as an `int`; ReceiveSettings catches them,
// and so do ReplyOk and ReplyCancel, which report failure by their result.
#pragma once

#include <cstdint>

#include "link/SettingsRecord.h"

namespace DriverLink {

// Latch values.
constexpr int kStopped = 1;
constexpr int kRunning = 0;
constexpr int kTimedOut = 2;
constexpr int kWrongState = -1;       // Start with a handle left, or an operation with one missing
constexpr int kEventFailed = -2;
constexpr int kFormatFailed = -3;
constexpr int kInitFailed = -4;
constexpr int kServiceStringFailed = -5;
constexpr int kTopicStringFailed = -6;
constexpr int kItemStringFailed = -7;
constexpr int kNameServiceFailed = -8;
constexpr int kWrongTopic = -9;       // a client connected on a topic other than "DDI"
constexpr int kWrongItem = -10;       // data poked to an item other than "Data"
constexpr int kAccessDataFailed = -11;
constexpr int kDataHandleFailed = -13;
constexpr int kNoReplyData = -19;     // a reply length is pending without data
constexpr int kNullBuffer = -20;

constexpr std::uint32_t kTimeoutMs = 5000;  // receive and reply time-out

// The latch rule: the latch takes `code` when it is 0 or `code` is 0;
// otherwise the first non-zero status stands. If the latch is then negative,
// throws it as an int.
void Report(int code);
// The current latch.
int Latch();

// Opens the server: event, clipboard format, DDE instance, the three string
// handles, the service name; then the latch is 0. Throws -1..-8.
void Start();
// Closes the server and sets the latch to 1; never fails. Also forgets the
// receive buffer and any reply not yet handed out.
void Stop();

// Arms `buffer` (capacity bytes) for the next poke and waits up to
// `timeoutMs`. Returns the latch. The buffer is disarmed again before
// Receive returns; a poke arriving later is acknowledged and dropped.
int Receive(void* buffer, std::uint32_t capacity, std::uint32_t timeoutMs);
// Bytes the last poke copied into an armed buffer (0 when none arrived).
std::uint32_t ReceivedLength();

// Makes `data` the pending reply, posts the advise, and waits up to
// `timeoutMs` unless it is 0. Returns the latch (0 when it did not wait).
// `data` must stay valid until the reply is handed out or Stop runs.
int Send(const void* data, std::uint32_t length, std::uint32_t timeoutMs);

// Runs the thread's messages until a poke delivered data or the driver
// disconnected, a timer message arrives (latch 2) or the quit message is
// taken. Returns the latch.
int Wait(std::uint32_t timeoutMs);

// Start, then Receive one LinkMessage (time-out 5000 ms). True when the
// latch came back 0 and a poke delivered data; then `window` is the
// message's ownerWindow (0 when the poke was too short to reach it) and
// `record` holds the received record with its feedDirection word. A
// disconnect without data gives false.
bool ReceiveSettings(std::uint32_t& window, SettingsRecord& record);

// Sends the 1258-byte reply (status 1, ownerWindow 0, the record), waits up
// to 5000 ms for the driver to disconnect, then stops. False when the link
// failed with a negative code (the link is stopped all the same).
bool ReplyOk(const SettingsRecord& record);
// Sends the 8-byte cancel message (length 8, status 2) the same way.
bool ReplyCancel();

}  // namespace DriverLink
