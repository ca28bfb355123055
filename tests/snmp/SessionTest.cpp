// The session against a scripted agent on 127.0.0.1: sends, waits, stale and
// foreign answers, malformed answers, other communities, value types.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "platform/net/LastError.h"
#include "snmp/FakeAgent.h"
#include "snmp/SnmpSession.h"

namespace snmp {
namespace {

using namespace snmptest;

// Exchange times used here: long enough that an answering agent is never
// taken for silent, not even at the first send, which waits a 31st of it
// (also under sanitizers); short where silence is the point.
constexpr int kAnswerWaitMs = 2000;
// Wait setting for agents that never answer, so the five sends end within about 30 ms.
constexpr int kSilenceWaitMs = 30;

// One GET binding, whose name the first test checks on the agent's side.
VarBindList OneBinding() {
  VarBindList list(1);
  list[0].name = {1, 3, 6, 1, 2, 1, 1, 1, 0};
  return list;
}

// Result of one request; status and index start at -7 so a test can see that Request wrote them.
struct Outcome {
  int rc = 0;
  std::int32_t lastError = 0;
  std::int32_t status = -7;
  std::int32_t index = -7;
  SnmpValue value;
};

// Runs one GET in a fresh session and closes it. rc is 1 on success and 0 on failure; the last
// error is cleared first, so lastError holds only what Request set.
Outcome RequestOnce(const FakeAgent& agent, int waitMs, const char* community = "public") {
  agent.UseForSessions(waitMs);
  auto session = SnmpSession::Open("127.0.0.1", community);
  // A failed Open gives a null session and leaves a code in the last error, printed here.
  EXPECT_TRUE(session) << platform::net::GetLastError();
  Outcome out;
  if (!session) return out;
  VarBindList list = OneBinding();
  platform::net::SetLastError(0);
  out.rc = session->Request(kTagGetRequest, list, &out.status, &out.index);
  out.lastError = platform::net::GetLastError();
  out.value = list[0].value;
  SnmpSession::Close(std::move(session));
  return out;
}

TEST(SnmpSession, AnswerToTheFirstSendSucceedsAfterOneSend) {
  FakeAgent agent([](const AgentRequest& r) -> std::vector<Bytes> {
    // Answers every send at once with the integer 42.
    return {Encode(AnswerTo(r, 0x02, IntegerContent(42)))};
  });
  Outcome out = RequestOnce(agent, kAnswerWaitMs);
  EXPECT_EQ(out.rc, 1);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.index, 0);
  EXPECT_EQ(out.value.type, kTagInteger);
  EXPECT_EQ(out.value.integer, 42);
  auto requests = agent.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].parsed);
  // The request goes out as a GetRequest PDU carrying the community given to Open, and the first
  // id of a session is 257.
  EXPECT_EQ(requests[0].pduTag, 0xA0);
  EXPECT_EQ(requests[0].community, "public");
  EXPECT_EQ(requests[0].requestId, 257);
  EXPECT_EQ(requests[0].nameText, ".1.3.6.1.2.1.1.1.0");
}

TEST(SnmpSession, SilentAgentGetsExactlyFiveIdenticalSendsThen4102) {
  FakeAgent agent([](const AgentRequest&) { return std::vector<Bytes>{}; });
  Outcome out = RequestOnce(agent, kSilenceWaitMs);
  EXPECT_EQ(out.rc, 0);
  EXPECT_EQ(out.lastError, kSnmpErrorNoAnswer);
  auto requests = agent.Requests();
  ASSERT_EQ(requests.size(), 5u);
  // All five sends carry the same octets, so each resend reuses the first send's request id, and
  // an answer to any of them matches.
  for (const AgentRequest& r : requests) EXPECT_EQ(r.raw, requests[0].raw);
}

// The five waits of one exchange: short at first, doubling with each
// resend, about the whole setting in all, never below 1 ms. The session
// takes them from its setting.
TEST(SnmpSession, TheWaitsStartShortAndGrowToTheSettingInAll) {
  // The default setting gives 32+64+129+258+517 = 1000. The first wait is about a 31st of the
  // setting, because 1+2+4+8+16 = 31, and each later wait about doubles.
  const std::array<std::int32_t, kSnmpSends> kDefault = {32, 64, 129, 258, 517};
  EXPECT_EQ(SendWaits(kSnmpDefaultWaitMs), kDefault);
  for (std::int32_t exchange : {1, 4, 5, 30, 31, 1000, 2000, 60000}) {
    SCOPED_TRACE(exchange);
    const auto waits = SendWaits(exchange);
    std::int32_t sum = 0;
    for (int i = 0; i < kSnmpSends; ++i) {
      EXPECT_GE(waits[i], 1);
      if (i > 0) {
        EXPECT_GE(waits[i], waits[i - 1]);
      }
      sum += waits[i];
    }
    // The waits add up to the setting, except that five waits of at least 1 ms need 5 ms, so
    // settings 1 to 5 all give 1, 1, 1, 1, 1.
    EXPECT_EQ(sum, std::max(exchange, kSnmpSends));
    // From 124 ms up (31 times 4), the first wait is at most a twentieth of the setting; for 1000,
    // 32 times 20 = 640.
    if (exchange >= 31 * 4) {
      EXPECT_LE(waits[0] * 20, exchange);  // the first resend comes soon
    }
  }
  FakeAgent agent([](const AgentRequest&) { return std::vector<Bytes>{}; });
  // 310 is 31 times 10, so the split comes out even: 10, 20, 40, 80, 160.
  agent.UseForSessions(310);
  auto session = SnmpSession::Open("127.0.0.1", "public");
  ASSERT_TRUE(session);
  // Waits() gives the schedule the session derived from its setting when it was opened.
  EXPECT_EQ(session->Waits(), (std::array<std::int32_t, kSnmpSends>{10, 20, 40, 80, 160}));
}

// A printer that is switched off, on a real socket with the default
// setting: still five sends, but the whole exchange is over in about a
// second, not a second per send. The bound is far above the second, only
// to tell the two apart.
TEST(SnmpSession, SilentAgentAtTheDefaultSettingKeepsTheUserWaitingAboutOneSecond) {
  FakeAgent agent([](const AgentRequest&) { return std::vector<Bytes>{}; });
  const auto start = std::chrono::steady_clock::now();
  // At the 1000 ms default, the five waits together take about a second.
  Outcome out = RequestOnce(agent, kSnmpDefaultWaitMs);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(out.lastError, kSnmpErrorNoAnswer);
  EXPECT_EQ(agent.Requests().size(), 5u);
  EXPECT_LT(took, std::chrono::milliseconds(3000));
}

// The answer to the first send, arriving after the session has sent again,
// is the answer to the request all the same.
TEST(SnmpSession, ALateAnswerToAnEarlierSendIsTaken) {
  // seen counts the sends the agent has received; only the first gets an answer.
  int seen = 0;
  FakeAgent agent([&seen](const AgentRequest& r) -> std::vector<Bytes> {
    if (++seen > 1) return {};
    // The first wait at the default setting is 32 ms, so the session has sent again before this
    // answer leaves; the answer still carries the shared request id.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // past the first wait
    return {Encode(AnswerTo(r, 0x02, IntegerContent(9)))};
  });
  Outcome out = RequestOnce(agent, kSnmpDefaultWaitMs);
  EXPECT_EQ(out.rc, 1);
  EXPECT_EQ(out.value.integer, 9);
}

TEST(SnmpSession, AnswerAfterALateSecondSendIsTaken) {
  // The agent ignores the first send and answers the second one.
  int seen = 0;
  FakeAgent agent([&seen](const AgentRequest& r) -> std::vector<Bytes> {
    if (++seen == 1) return {};
    return {Encode(AnswerTo(r, 0x02, IntegerContent(7)))};
  });
  // 4000 ms makes the first wait about 129 ms (4000/31), which runs out on the ignored first send;
  // the second send is then answered.
  Outcome out = RequestOnce(agent, 2 * kAnswerWaitMs);
  EXPECT_EQ(out.rc, 1);
  EXPECT_EQ(out.value.integer, 7);
  // Exactly two sends: the answer to the second ends the exchange.
  EXPECT_EQ(agent.Requests().size(), 2u);
}

TEST(SnmpSession, RequestIdsGrowWithinASessionAndRestartPerSession) {
  FakeAgent agent([](const AgentRequest& r) -> std::vector<Bytes> {
    // Echoing the request id as the value shows which id each request carried.
    return {Encode(AnswerTo(r, 0x02, IntegerContent(r.requestId)))};
  });
  agent.UseForSessions(kAnswerWaitMs);
  for (int round = 0; round < 2; ++round) {
    auto session = SnmpSession::Open("127.0.0.1", "public");
    ASSERT_TRUE(session);
    for (int i = 0; i < 3; ++i) {
      VarBindList list = OneBinding();
      ASSERT_EQ(session->Request(kTagGetRequest, list, nullptr, nullptr), 1);
      // Ids 257, 258 and 259 in each round: every request takes the next id, and a new session
      // starts again at 257.
      EXPECT_EQ(list[0].value.integer, 257 + i);
    }
  }
}

// Answers that fail the exchange, each with its code.
TEST(SnmpSession, BadAnswersFailWithTheirCode) {
  struct Case {
    const char* what;
    std::function<Bytes(const AgentRequest&)> answer;
    std::int32_t code;
  };
  // Builds an agent answer from a good integer answer with one field changed by change, so each
  // case differs from a valid answer in one place only.
  auto with = [](auto change) {
    return [change](const AgentRequest& r) {
      Answer a = AnswerTo(r, 0x02, IntegerContent(1));
      change(a);
      return Encode(a);
    };
  };
  // The community must match exactly, neither a prefix nor a longer text.
  const Case cases[] = {
      {"GetRequest PDU", with([](Answer& a) { a.pduTag = 0xA0; }), kSnmpErrorMalformed},
      {"other community", with([](Answer& a) { a.community = "private"; }), kSnmpErrorCommunity},
      {"community prefix", with([](Answer& a) { a.community = "publi"; }), kSnmpErrorCommunity},
      {"longer community", with([](Answer& a) { a.community = "public2"; }), kSnmpErrorCommunity},
      {"unknown value tag", with([](Answer& a) { a.valueTag = 0x07; }), kSnmpErrorMalformed},
      {"not a sequence",
       [](const AgentRequest& r) {
         Bytes b = Encode(AnswerTo(r, 0x02, IntegerContent(1)));
         // 0x31 replaces the leading SEQUENCE tag, so the datagram no longer starts with the
         // sequence the decoder expects.
         b[0] = 0x31;
         return b;
       },
       kSnmpErrorMalformed},
      {"cut short",
       [](const AgentRequest& r) {
         Bytes b = Encode(AnswerTo(r, 0x04, Bytes(20, 'x')));
         // Dropping the last five octets cuts into the 20-octet value, while the lengths still
         // claim it whole.
         b.resize(b.size() - 5);
         return b;
       },
       kSnmpErrorMalformed},
      {"value reaching past the datagram",
       [](const AgentRequest& r) {
         // The outer lengths are right; the value claims 127 octets.
         Bytes b = Encode(AnswerTo(r, 0x04, Bytes(3, 'x')));
         // With a 3-octet value, the datagram ends in the value's tag, its length and the three
         // octets, so size-4 is the length octet; 0x7F makes it claim 127.
         b[b.size() - 4] = 0x7F;
         return b;
       },
       kSnmpErrorMalformed},
      {"length in five octets",
       [](const AgentRequest& r) {
         // A hand-built message whose length field runs to five octets; the decoder must reject it
         // rather than read on.
         std::string content("\x02\x01\x00\x04\x85\x00\x00\x00\x00\x06", 10);
         content += r.community;
         return Tlv(0x30, Bytes(content.begin(), content.end()));
       },
       kSnmpErrorMalformed},
      {"binding without a name",
       [](const AgentRequest& r) {
         // A response whose only binding holds a value but no name.
         Bytes pdu = Tlv(0xA2, Concat({Tlv(0x02, IntegerContent(r.requestId)), Tlv(0x02, {0}),
                                       Tlv(0x02, {0}), Tlv(0x30, Tlv(0x30, Tlv(0x05, {})))}));
         return Tlv(0x30, Concat({Tlv(0x02, {0}), Tlv(0x04, Bytes(r.community.begin(), r.community.end())), pdu}));
       },
       kSnmpErrorMalformed},
      {"empty binding list",
       [](const AgentRequest& r) {
         // The same envelope with a binding list that is present but empty, so the answer gives no
         // value for the one name asked.
         Bytes pdu = Tlv(0xA2, Concat({Tlv(0x02, IntegerContent(r.requestId)), Tlv(0x02, {0}),
                                       Tlv(0x02, {0}), Tlv(0x30, {})}));
         return Tlv(0x30, Concat({Tlv(0x02, {0}), Tlv(0x04, Bytes(r.community.begin(), r.community.end())), pdu}));
       },
       kSnmpErrorMalformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeAgent agent([&c](const AgentRequest& r) { return std::vector<Bytes>{c.answer(r)}; });
    Outcome out = RequestOnce(agent, kAnswerWaitMs);
    EXPECT_EQ(out.rc, 0);
    EXPECT_EQ(out.lastError, c.code);
    // One send only: a bad answer ends the exchange with its code and is not retried.
    EXPECT_EQ(agent.Requests().size(), 1u);
  }
}

TEST(SnmpSession, CutOrDamagedAnswersNeverReadPastTheDatagram) {
  // Every cut of a good answer is malformed. Random damage may be taken or
  // fail with one of the answer codes, but never makes the decoder read
  // outside the datagram (the sanitizer build catches that).
  std::size_t cut = 0;
  // cut and damage are read by the agent's handler, so each round sets them before its request.
  std::uint32_t damage = 0;
  FakeAgent agent([&](const AgentRequest& r) {
    Bytes b = Encode(AnswerTo(r, 0x04, Bytes{'T', 'o', 'n', 'e', 'r'}));
    // A nonzero cut truncates the answer to that many octets; otherwise one octet is damaged.
    if (cut) {
      b.resize(cut);
    } else {
      // The octet at damage % size is XORed with a mask from 1 to 255, never 0, so the answer
      // always differs in exactly that octet.
      b[damage % b.size()] ^= static_cast<std::uint8_t>(1 + (damage >> 8) % 255);
    }
    return std::vector<Bytes>{b};
  });
  agent.UseForSessions(kAnswerWaitMs);
  VarBindList reference = OneBinding();
  // Length of a good answer with a 5-octet value like "Toner"; the later ids of this session
  // encode in as many octets as 257, so each cut from 1 to full-1 is a true truncation.
  const std::size_t full = Encode(Answer{.requestId = 257, .name = reference[0].name, .valueTag = 0x04,
                                         .valueContent = Bytes(5, 'x')}).size();
  auto session = SnmpSession::Open("127.0.0.1", "public");
  ASSERT_TRUE(session);
  // Each cut answer fails as malformed on its first send; the same session is reused, so these
  // rounds also check that a failed exchange leaves it usable.
  for (cut = 1; cut < full; ++cut) {
    SCOPED_TRACE(cut);
    VarBindList list = OneBinding();
    EXPECT_EQ(session->Request(kTagGetRequest, list, nullptr, nullptr), 0);
    EXPECT_EQ(platform::net::GetLastError(), kSnmpErrorMalformed);
  }
  cut = 0;
  std::uint32_t seed = 12345;
  for (int round = 0; round < 150; ++round) {
    // A fixed linear congruential step makes the 150 damage patterns the same on every run; the
    // low bits of damage pick the octet and its higher bits the mask.
    seed = seed * 1103515245u + 12345u;
    damage = seed >> 8;
    VarBindList list = OneBinding();
    if (session->Request(kTagGetRequest, list, nullptr, nullptr) == 1) {
      // A damaged answer that still decodes may carry a value, but never a longer one than the
      // five octets sent.
      EXPECT_LE(list[0].value.bytes.size(), 5u);
    } else {
      const std::int32_t code = platform::net::GetLastError();
      // A damaged request id makes the answer foreign, and the exchange then ends in silence, as
      // ForeignIdsEndTheExchange shows.
      EXPECT_TRUE(code == kSnmpErrorMalformed || code == kSnmpErrorCommunity || code == kSnmpErrorNoAnswer)
          << code;
    }
  }
}

TEST(SnmpSession, StaleAnswerIsDroppedAndTheRightOneTaken) {
  FakeAgent agent([](const AgentRequest& r) -> std::vector<Bytes> {
    // The stale answer carries the previous id, like a late answer to an earlier exchange of the
    // session.
    Answer stale = AnswerTo(r, 0x02, IntegerContent(-5));
    stale.requestId = r.requestId - 1;
    // The stale answer arrives first; the session drops it and keeps waiting for the second.
    return {Encode(stale), Encode(AnswerTo(r, 0x02, IntegerContent(5)))};
  });
  Outcome out = RequestOnce(agent, kAnswerWaitMs);
  EXPECT_EQ(out.rc, 1);
  EXPECT_EQ(out.value.integer, 5);
  EXPECT_EQ(agent.Requests().size(), 1u);  // a foreign id is not answered by a new send
}

TEST(SnmpSession, ForeignIdsEndTheExchange) {
  // Five foreign answers: code 3. One foreign answer and then silence: the
  // wait for the next datagram is bounded and ends with 4102, without resending.
  for (int foreign : {5, 1}) {
    SCOPED_TRACE(foreign);
    FakeAgent agent([foreign](const AgentRequest& r) {
      std::vector<Bytes> out;
      for (int i = 0; i < foreign; ++i) {
        Answer a = AnswerTo(r, 0x02, IntegerContent(i));
        // Ids 100 or more above the request's own match no send of this session.
        a.requestId = r.requestId + 100 + i;
        out.push_back(Encode(a));
      }
      return out;
    });
    Outcome out = RequestOnce(agent, kAnswerWaitMs);
    EXPECT_EQ(out.rc, 0);
    // Five foreign answers in a row end the exchange with kSnmpErrorForeignIds; one foreign answer
    // followed by nothing ends it with kSnmpErrorNoAnswer.
    EXPECT_EQ(out.lastError, foreign == 5 ? kSnmpErrorForeignIds : kSnmpErrorNoAnswer);
    EXPECT_EQ(agent.Requests().size(), 1u);
  }
}

TEST(SnmpSession, ErrorStatusAnswerSucceedsWithNullValue) {
  FakeAgent agent([](const AgentRequest& r) { return std::vector<Bytes>{NoSuchName(r)}; });
  Outcome out = RequestOnce(agent, kAnswerWaitMs);
  // An error answer still counts as an answer: Request returns 1, hands back error status 2 and
  // index 1, and leaves a NULL value with no octets.
  EXPECT_EQ(out.rc, 1);
  EXPECT_EQ(out.status, 2);
  EXPECT_EQ(out.index, 1);
  EXPECT_EQ(out.value.type, kTagNull);
  EXPECT_TRUE(out.value.bytes.empty());
}

TEST(SnmpSession, ValueTypesAreStoredByTag) {
  struct Case {
    std::uint8_t tag;
    Bytes content;
    std::int32_t integer;  // for the integer tags
    Bytes bytes;           // for the byte tags
    Oid oid;               // for tag 6
  } cases[] = {
      {0x02, {0xFF, 0x7F}, -129, {}, {}},
      {0x41, {0x00, 0xFF, 0xFF, 0xFF, 0xFF}, -1, {}, {}},  // Counter 4294967295: pattern FFFFFFFF
      {0x42, {0x01, 0x00}, 256, {}, {}},
      {0x43, {0x00, 0xB2, 0xD0, 0x5E, 0x00}, static_cast<std::int32_t>(0xB2D05E00u), {}, {}},
      {0x04, {'T', 'o', 0, 'n'}, 0, {'T', 'o', 0, 'n'}, {}},
      {0x40, {127, 0, 0, 1}, 0, {127, 0, 0, 1}, {}},
      {0x44, {1, 2, 3}, 0, {1, 2, 3}, {}},
      {0x30, {0x05, 0x00}, 0, {0x05, 0x00}, {}},
      {0x06, {0x2B, 0x06, 0x01, 0x82, 0x2C}, 0, {}, {1, 3, 6, 1, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tag));
    FakeAgent agent([&c](const AgentRequest& r) {
      return std::vector<Bytes>{Encode(AnswerTo(r, c.tag, c.content))};
    });
    Outcome out = RequestOnce(agent, kAnswerWaitMs);
    ASSERT_EQ(out.rc, 1);
    EXPECT_EQ(out.value.type, c.tag);
    if (c.tag == 0x02 || (c.tag >= 0x41 && c.tag <= 0x43)) {
      // 0xFF 0x7F is two's complement -129, and the Counter's five octets keep their low 32 bits,
      // FFFFFFFF, which read as -1.
      EXPECT_EQ(out.value.integer, c.integer);
    }
    // Integer tags leave bytes empty and the other tags leave oid empty, so bytes and oid are
    // compared in every case.
    EXPECT_EQ(out.value.bytes, c.bytes);
    // The first octet 0x2B stands for 1.3, and 0x82 0x2C for 2*128+44 = 300.
    EXPECT_EQ(out.value.oid, c.oid);
  }
}

TEST(SnmpSession, ClosedPortFailsAsASendOrReceiveFailure) {
  std::uint16_t port = 0;
  {
    // The agent is destroyed at the end of this block, so its port is known but no longer served.
    FakeAgent gone([](const AgentRequest&) { return std::vector<Bytes>{}; });
    port = gone.Port();
  }
  // Port and wait are set through the environment that Open reads, and they stay set after this
  // test.
  setenv("PSDLG_SNMP_PORT", std::to_string(port).c_str(), 1);
  setenv("PSDLG_SNMP_WAIT_MS", "2000", 1);
  auto session = SnmpSession::Open("127.0.0.1", "public");
  ASSERT_TRUE(session);
  VarBindList list = OneBinding();
  EXPECT_EQ(session->Request(kTagGetRequest, list, nullptr, nullptr), 0);
  // A send to the closed loopback port fails as kSnmpErrorIo, not as silence.
  EXPECT_EQ(platform::net::GetLastError(), kSnmpErrorIo);
}

TEST(SnmpSession, OpenTakesDottedAddressesAndLooksNamesUp) {
  FakeAgent agent([](const AgentRequest& r) -> std::vector<Bytes> {
    return {Encode(AnswerTo(r, 0x02, IntegerContent(1)))};
  });
  agent.UseForSessions(kAnswerWaitMs);
  // "localhost" is resolved by name lookup rather than read as a dotted address.
  auto byName = SnmpSession::Open("localhost", "public");
  ASSERT_TRUE(byName) << platform::net::GetLastError();
  VarBindList list = OneBinding();
  EXPECT_EQ(byName->Request(kTagGetRequest, list, nullptr, nullptr), 1);
  // Port and WaitMs report the settings in force when the session was opened, here those set by
  // UseForSessions.
  EXPECT_EQ(byName->Port(), agent.Port());
  EXPECT_EQ(byName->WaitMs(), kAnswerWaitMs);

  EXPECT_FALSE(SnmpSession::Open("no-such-host.invalid", "public"));
  const std::int32_t code = platform::net::GetLastError();
  EXPECT_TRUE(code >= platform::net::kSockHostNotFound && code <= platform::net::kSockNoData) << code;
  // Closing a null session is allowed and reports 1.
  EXPECT_EQ(SnmpSession::Close(nullptr), 1);
}

TEST(SnmpSession, SettingsFallBackToDefaultsWhenUnusable) {
  // Empty, zero, non-numeric, beyond the port range, and trailing garbage: each is rejected whole,
  // and both settings fall back to their defaults.
  for (const char* bad : {"", "0", "abc", "70000", "12x"}) {
    SCOPED_TRACE(bad);
    setenv("PSDLG_SNMP_PORT", bad, 1);
    setenv("PSDLG_SNMP_WAIT_MS", bad, 1);
    auto session = SnmpSession::Open("127.0.0.1", "public");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->Port(), kSnmpDefaultPort);
    EXPECT_EQ(session->WaitMs(), kSnmpDefaultWaitMs);
  }
  // Cleared so later tests start from the defaults.
  unsetenv("PSDLG_SNMP_PORT");
  unsetenv("PSDLG_SNMP_WAIT_MS");
}

}  // namespace
}  // namespace snmp
