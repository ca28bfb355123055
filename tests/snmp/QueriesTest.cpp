// The printer queries against a scripted agent, the OID text parser, the
// value readers and the address lookup in the registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/net/LastError.h"
#include "platform/registry/Registry.h"
#include "snmp/FakeAgent.h"
#include "snmp/PrinterQueries.h"

namespace snmp {
namespace {

using namespace snmptest;

// Wait setting for agents that are meant to answer, long enough that no answer is taken for
// silence.
constexpr int kAnswerWaitMs = 2000;

std::string Vendor(const std::string& rest) { return VendorArcText() + rest; }

// Builds the OID text of one supply-table cell: column c sits at sub-identifier 1000+c under
// .1.304. For example, Column(2, 5) is the vendor arc followed by ".1.304.1002.1.5", and Column(c,
// 0) is the form the column list is expected to hold.
std::string Column(int column, int index) {
  return Vendor(".1.304." + std::to_string(1000 + column) + ".1." + std::to_string(index));
}

// A supply table served at the given indexes: names "row<i>", levels i*10
// (as Gauge), capacities 100, units "Blatt", kinds 2.
std::map<std::string, MibValue> SupplyMib(std::initializer_list<int> indexes) {
  // Each index gets all five columns, so every row the walk finds is complete; the second argument
  // of IntegerValue sets the value's tag.
  std::map<std::string, MibValue> mib;
  for (int i : indexes) {
    mib[Column(0, i)] = TextValue("row" + std::to_string(i));
    mib[Column(1, i)] = IntegerValue(i * 10, 0x42);
    mib[Column(2, i)] = IntegerValue(100);
    mib[Column(3, i)] = TextValue("Blatt");
    mib[Column(4, i)] = IntegerValue(2);
  }
  return mib;
}

TEST(ParseOidText, ReadsDottedDecimalTexts) {
  struct Case {
    const char* text;
    bool ok;
    Oid oid;
  } cases[] = {
      {".1.3.6.1.4.1.5.0", true, {1, 3, 6, 1, 4, 1, 5, 0}},
      {".1.3", true, {1, 3}},
      {".1..3", true, {1, 0, 3}},           // empty digits give 0
      {".1.3.", true, {1, 3, 0}},
      {".2.39.4294967295", true, {2, 39, 4294967295u}},
      {"1.3.6", false, {}},                 // no leading dot
      {".1", false, {}},                    // one sub-identifier
      {".3.1", false, {}},                  // first 3 or more
      {".1.40", false, {}},                 // second 40 or more
      {".1.3.x", false, {}},
      {".1.3.6 ", false, {}},
      {".1.3.4294967296", false, {}},       // above 32 bits
      {"", false, {}},
      {nullptr, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    // The output starts as {9, 9} so the test can tell that a rejected text leaves it untouched
    // while an accepted one replaces it entirely.
    Oid oid{9, 9};
    // ParseOidText reports success as 1 and failure as 0.
    EXPECT_EQ(ParseOidText(c.text, oid), c.ok ? 1 : 0);
    const Oid expected = c.ok ? c.oid : Oid{9, 9};
    EXPECT_EQ(oid, expected);
  }
}

TEST(ValueReaders, TakeOnlyTheirTypesAndOnlyWithoutError) {
  struct Case {
    std::uint8_t type;
    std::int32_t status, index;
    std::int32_t integer;
    std::optional<std::string> text;
  } cases[] = {
      {0x02, 0, 0, 42, std::nullopt},
      {0x41, 0, 0, 42, std::nullopt},
      {0x42, 0, 0, 42, std::nullopt},
      {0x43, 0, 0, 42, std::nullopt},
      {0x02, 2, 0, -1, std::nullopt},
      {0x02, 0, 1, -1, std::nullopt},
      {0x04, 0, 0, -1, std::string("Toner")},
      {0x30, 0, 0, -1, std::string("Toner")},
      {0x40, 0, 0, -1, std::string("Toner")},
      {0x44, 0, 0, -1, std::string("Toner")},
      {0x04, 2, 0, -1, std::nullopt},
      {0x05, 0, 0, -1, std::nullopt},
      {0x06, 0, 0, -1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " status " << c.status);
    // The binding carries both the integer 42 and the bytes "Toner" whatever its type, so each
    // case shows which field each reader looks at. Integer tags give 42, text tags give "Toner",
    // and a nonzero error status or index turns the answer into -1 or no text.
    VarBind bind;
    bind.value.type = c.type;
    bind.value.integer = 42;
    bind.value.bytes = {'T', 'o', 'n', 'e', 'r'};
    EXPECT_EQ(ValueAsInteger(bind, c.status, c.index), c.integer);
    EXPECT_EQ(ValueAsText(bind, c.status, c.index), c.text);
  }
  // A text stops at its first NUL and at 255 characters.
  VarBind bind;
  bind.value.type = kTagOctetString;
  bind.value.bytes = {'a', 0, 'b'};
  EXPECT_EQ(ValueAsText(bind, 0, 0), std::string("a"));
  bind.value.bytes.assign(300, 'x');
  // 300 'x' octets come back as 255 characters, the same limit the supply-table names are cut to
  // below.
  EXPECT_EQ(ValueAsText(bind, 0, 0)->size(), 255u);
}

TEST(StatusLists, OidsLieBelowTheVendorArc) {
  // The vendor arc is the enterprises prefix followed by the vendor's enterprise number, and every
  // status OID and supply column below is built under it.
  EXPECT_EQ(VendorArcText(), ".1.3.6.1.4.1." + std::to_string(kVendorEnterpriseNumber));
  // Each of the kStatusEntryCount scalar entries has no second OID and index 0, and the list ends
  // with an entry whose oidText is null, the same way the hand-built lists below end.
  StatusList status = PrinterStatusList();
  const char* expected[] = {".1.1.1010.0", ".1.1.1011.0", ".1.304.12.0", ".1.304.1015.0",
                            ".1.304.1010.0"};
  for (std::size_t i = 0; i < kStatusEntryCount; ++i) {
    EXPECT_EQ(status[i].oidText, Vendor(expected[i]));
    EXPECT_EQ(status[i].secondOidText, nullptr);
    EXPECT_EQ(status[i].index, 0u);
  }
  EXPECT_EQ(status[kStatusEntryCount].oidText, nullptr);
  // The five supply columns are given at index 0, which the requests below show replaced by each
  // asked row index; a null oidText after them ends the list.
  ColumnList columns = SupplyColumnList();
  for (int c = 0; c < 5; ++c) EXPECT_EQ(columns[c].oidText, Column(c, 0));
  EXPECT_EQ(columns[5].oidText, nullptr);
}

TEST(WalkSupplyTable, FollowsTheThreeRunsOfIndexes) {
  // Three runs of present rows, 1 to 3, 51, and 101 to 102, with gaps between them.
  FakeAgent agent(MibScript(SupplyMib({1, 2, 3, 51, 101, 102})));
  agent.UseForSessions(kAnswerWaitMs);
  SupplyTable table;
  ColumnList columns = SupplyColumnList();
  // WalkSupplyTable returns 0 on success; its rows come back in index order, packed from table[0]
  // with no holes for the gaps.
  ASSERT_EQ(WalkSupplyTable("public", "127.0.0.1", columns, table), 0);

  const int order[] = {1, 2, 3, 51, 101, 102};
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_STREQ(table[row].name, ("row" + std::to_string(order[row])).c_str());
    EXPECT_EQ(table[row].level, order[row] * 10);  // Gauge counts here
    EXPECT_EQ(table[row].capacity, 100);
    EXPECT_STREQ(table[row].unit, "Blatt");
    EXPECT_EQ(table[row].kind, 2);
  }
  // The seventh row is left unused: an empty name and kind 0.
  EXPECT_STREQ(table[6].name, "");
  EXPECT_EQ(table[6].kind, 0);

  // Nine GETs per column: 1 to 4, 51, 52, 101 to 103.
  for (int c = 0; c < 5; ++c) {
    // Keeps only requests in column c by comparing against Column(c, 0) without its last
    // character, so the prefix ends in "." and the rest is the asked index; a request for
    // Column(0, 51) yields "51".
    std::vector<std::string> asked;
    for (const AgentRequest& r : agent.Requests())
      if (r.nameText.compare(0, Column(c, 0).size() - 1, Column(c, 0), 0, Column(c, 0).size() - 1) == 0)
        asked.push_back(r.nameText.substr(Column(c, 0).size() - 1));
    // The expected list shows each run read until its first missing index (4, 52, 103), a miss
    // moving the walk to the start of the next run at 51 or 101, and the walk ending after the
    // third run.
    EXPECT_EQ(asked, (std::vector<std::string>{"1", "2", "3", "4", "51", "52", "101", "102", "103"}))
        << "column " << c;
  }
  // One session for the whole walk: the ids run on from 257.
  auto requests = agent.Requests();
  // 5 columns times 9 GETs gives 45 requests; ids 257 to 301 with no gap show that all columns
  // share one session.
  ASSERT_EQ(requests.size(), 45u);
  EXPECT_EQ(requests.front().requestId, 257);
  EXPECT_EQ(requests.back().requestId, 257 + 44);
}

TEST(WalkSupplyTable, PrinterWithoutTheTableTakesThreeGetsPerColumn) {
  FakeAgent agent(MibScript({}));
  agent.UseForSessions(kAnswerWaitMs);
  SupplyTable table;
  // Filling every row with 0x55 octets shows that the walk clears all rows itself, not only the
  // ones it fills.
  std::memset(table.data(), 0x55, sizeof(SupplyRow) * table.size());
  ASSERT_EQ(WalkSupplyTable("public", "127.0.0.1", SupplyColumnList(), table), 0);
  // With nothing served, each column costs one miss per run, 3 GETs, so 5 columns give 15.
  EXPECT_EQ(agent.Requests().size(), 15u);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(agent.CountRequests(Column(c, 0).substr(0, Column(c, 0).size() - 1)), 3u);
  for (const SupplyRow& row : table) {
    EXPECT_STREQ(row.name, "");
    EXPECT_STREQ(row.unit, "");
    // OR-ing the three numbers gives zero only when all three are zero.
    EXPECT_EQ(row.level | row.capacity | row.kind, 0);
  }
}

TEST(WalkSupplyTable, StopsAtTwentyRowsAndCutsLongTexts) {
  // An agent that answers every index: the walk ends when the table is full.
  FakeAgent agent([](const AgentRequest& r) -> std::vector<Bytes> {
    // Every request, whatever its index, gets a 300-octet text, so no index is ever missing.
    return {Encode(AnswerTo(r, 0x04, Bytes(300, 'n')))};
  });
  agent.UseForSessions(kAnswerWaitMs);
  SupplyTable table;
  ASSERT_EQ(WalkSupplyTable("public", "127.0.0.1", SupplyColumnList(), table), 0);
  // 5 columns times kSupplyRows rows; the walk asks for nothing past the last row it can store.
  EXPECT_EQ(agent.Requests().size(), 5u * kSupplyRows);
  EXPECT_EQ(std::string(table[19].name), std::string(255, 'n'));
  EXPECT_EQ(table[19].level, -1);  // a text where a number belongs
}

TEST(WalkSupplyTable, SilentPrinterReturnsTheSessionCode) {
  FakeAgent agent([](const AgentRequest&) { return std::vector<Bytes>{}; });
  // 20 ms keeps the five unanswered sends short.
  agent.UseForSessions(20);
  SupplyTable table;
  // The walk does not go on to the next column: the failure of the first GET ends it with the
  // session's own code.
  EXPECT_EQ(WalkSupplyTable("public", "127.0.0.1", SupplyColumnList(), table), kSnmpErrorNoAnswer);
  EXPECT_EQ(agent.Requests().size(), 5u);
}

TEST(QueryScalars, AcceptsOnlyIntegerAnswers) {
  auto status = PrinterStatusList();
  // Each status entry gets a different kind of answer, to show that QueryScalars, unlike
  // ValueAsInteger, takes only the plain integer tag.
  FakeAgent agent(MibScript({
      {status[kStatusDisk].oidText, IntegerValue(1)},
      {status[kStatusMultiResolution].oidText, IntegerValue(3, 0x42)},  // Gauge: -1 here
      {status[kStatusDuplex].oidText, TextValue("1")},
      // the stacker is not known: noSuchName
      {status[kStatusSupplyRows].oidText, IntegerValue(6)},
  }));
  agent.UseForSessions(kAnswerWaitMs);
  // Unusable answers do not fail the call: it still returns 0 and marks only those entries with
  // -1.
  ASSERT_EQ(QueryScalars("public", "127.0.0.1", status), 0);
  const std::int32_t expected[] = {1, -1, -1, -1, 6};
  for (std::size_t i = 0; i < kStatusEntryCount; ++i) {
    // Disk 1; the Gauge, text and noSuchName answers each give -1; supply rows 6. secondResult
    // stays -1 throughout because no entry has a second OID.
    EXPECT_EQ(status[i].result, expected[i]) << i;
    EXPECT_EQ(status[i].secondResult, -1) << i;
  }
  // One GET per entry, with no resend after the error answer.
  EXPECT_EQ(agent.Requests().size(), 5u);
}

TEST(QueryScalars, SilentPrinterGives4102AndKeepsAllResultsAtMinusOne) {
  FakeAgent agent([](const AgentRequest&) { return std::vector<Bytes>{}; });
  agent.UseForSessions(20);
  auto status = PrinterStatusList();
  // Setting 77 everywhere shows that the failing call resets every result to -1, including entries
  // it never asked for.
  for (auto& entry : status) entry.result = entry.secondResult = 77;
  EXPECT_EQ(QueryScalars("public", "127.0.0.1", status), kSnmpErrorNoAnswer);
  for (const auto& entry : status) {
    EXPECT_EQ(entry.result, -1);
    EXPECT_EQ(entry.secondResult, -1);
  }
  EXPECT_EQ(agent.Requests().size(), 5u);  // the five sends of the first request
}

TEST(QueryScalars, IndexReplacesTheLastSubIdentifierAndSecondOidGuardsTheFirst) {
  // Both OIDs end in a sub-identifier that the index replaces, so with index 0 the agent is asked
  // for .4.1.0 and .4.2.0.
  const std::string first = Vendor(".4.1.5");
  const std::string second = Vendor(".4.2.9");
  const std::string absent = Vendor(".4.3.9");
  FakeAgent agent(MibScript({
      {Vendor(".4.1.0"), IntegerValue(10)},
      {Vendor(".4.2.0"), IntegerValue(20)},
      {Vendor(".4.1.3"), IntegerValue(30)},
  }));
  agent.UseForSessions(kAnswerWaitMs);
  // Fields in order: oidText, secondOidText, index, then the two results; the all-null entry ends
  // the list.
  ScalarRequest list[4] = {
      {first.c_str(), second.c_str(), 0, 0, 0},  // both answered
      {first.c_str(), absent.c_str(), 0, 0, 0},  // second fails: first becomes -1 too
      {first.c_str(), second.c_str(), 3, 0, 0},  // .4.1.3 answered, .4.2.3 not
      {nullptr, nullptr, 0, 0, 0},
  };
  ASSERT_EQ(QueryScalars("public", "127.0.0.1", list), 0);
  EXPECT_EQ(list[0].result, 10);
  EXPECT_EQ(list[0].secondResult, 20);
  // When the second OID fails, the first result already read (10) is dropped too, so a pair is
  // only reported whole.
  EXPECT_EQ(list[1].result, -1);
  EXPECT_EQ(list[1].secondResult, -1);
  // Index 3 turns the pair into .4.1.3 and .4.2.3; the first is answered with 30, but because the
  // second is not, both become -1.
  EXPECT_EQ(list[2].result, -1);
  EXPECT_EQ(list[2].secondResult, -1);
  std::vector<std::string> asked;
  for (const AgentRequest& r : agent.Requests()) asked.push_back(r.nameText.substr(VendorArcText().size()));
  // The index is applied to the second OID as well, and the second is asked right after the first
  // of the same entry.
  EXPECT_EQ(asked, (std::vector<std::string>{".4.1.0", ".4.2.0", ".4.1.0", ".4.3.0", ".4.1.3", ".4.2.3"}));
}

TEST(QueryScalars, StepFailuresReturnTheirCodes) {
  FakeAgent agent(MibScript({{Vendor(".4.1.0"), IntegerValue(10)}}));
  agent.UseForSessions(kAnswerWaitMs);
  const std::string good = Vendor(".4.1.0");
  // The second entry lacks the leading dot ParseOidText requires; the empty third entry would end
  // the list.
  ScalarRequest list[3] = {{good.c_str(), nullptr, 0, 0, 0}, {"1.3.6", nullptr, 0, 0, 0}, {}};
  // A bad OID stops the list, and its code becomes the call's return value.
  EXPECT_EQ(QueryScalars("public", "127.0.0.1", list), kQueryErrorBadOid);
  EXPECT_EQ(list[0].result, 10);  // got before the failing step
  EXPECT_EQ(list[1].result, -1);

  ScalarRequest one[2] = {{good.c_str(), nullptr, 0, 0, 0}, {}};
  // A name that cannot be resolved fails when the session opens, with one of the socket layer's
  // host-lookup codes.
  const std::int32_t code = QueryScalars("public", "no-such-host.invalid", one);
  EXPECT_TRUE(code >= platform::net::kSockHostNotFound && code <= platform::net::kSockNoData) << code;
  EXPECT_EQ(one[0].result, -1);
}

// The address lookup reads a registry of our own in a temporary folder.
class LookupPrinterAddressTest : public testing::Test {
 protected:
  // A random folder name keeps separate runs apart, and SetRegistryDatabase points all later
  // registry access at a database file inside it.
  void SetUp() override {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() / ("psdlg-snmp-reg-" + std::to_string(random()));
    std::filesystem::create_directories(dir_);
    platform::registry::SetRegistryDatabase((dir_ / "registry.sqlite").string());
  }
  void TearDown() override {
    // The registry is pointed away from the file before the folder holding it is deleted.
    platform::registry::SetRegistryDatabase("");
    std::filesystem::remove_all(dir_);
  }
  // Creates the key and writes one string value; a failing ASSERT here leaves only this helper,
  // not the test.
  void Set(const std::string& key, const std::string& name, const std::string& value) {
    platform::registry::RegKey k;
    ASSERT_EQ(k.Create(key), platform::registry::kRegOk);
    ASSERT_EQ(k.SetString(name, value), platform::registry::kRegOk);
  }
  // Printer keys hold each printer's Port value; under the two monitor keys, each port name holds
  // the address the lookup reads ("IPAddress" under kKvx, "TCP/IP Address" under kDigital).
  static constexpr const char* kPrinters = "System\\CurrentControlSet\\Control\\Print\\Printers\\";
  static constexpr const char* kKvx = "System\\CurrentControlSet\\Control\\Print\\Monitors\\KVX Port\\Ports\\";
  static constexpr const char* kDigital =
      "System\\CurrentControlSet\\Control\\Print\\Monitors\\Digital Network Port\\Ports\\";
  std::filesystem::path dir_;
};

TEST_F(LookupPrinterAddressTest, ReadsThePortMonitorsKvxFirst) {
  Set(std::string(kPrinters) + "Laser A", "Port", "IP_10.0.0.5");
  Set(std::string(kKvx) + "IP_10.0.0.5", "IPAddress", "10.0.0.5");
  Set(std::string(kDigital) + "IP_10.0.0.5", "TCP/IP Address", "10.9.9.9");
  Set(std::string(kPrinters) + "Laser B", "Port", "DNP1");
  Set(std::string(kDigital) + "DNP1", "TCP/IP Address", "printer-b.example");
  Set(std::string(kPrinters) + "Laser C", "Port", "LPT1:");
  Set(std::string(kPrinters) + "Laser D", "Other", "x");
  // A 40-character port name, longer than the lookup accepts.
  Set(std::string(kPrinters) + "Laser E", "Port", std::string(40, 'P'));

  struct Case {
    const char* printer;
    std::int32_t rc;
    const char* address;
  } cases[] = {
      {"Laser A", 0, "10.0.0.5"},
      {"laser a", 0, "10.0.0.5"},  // key names ignore case
      {"Laser B", 0, "printer-b.example"},
      {"Laser C", platform::registry::kRegNotFound, "unchanged"},  // in neither monitor
      {"Laser D", platform::registry::kRegNotFound, "unchanged"},  // no Port value
      {"Laser E", platform::registry::kRegMoreData, "unchanged"},  // port name too long
      {"Nobody", platform::registry::kRegNotFound, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    // On every failure, address must keep its old text.
    std::string address = "unchanged";
    EXPECT_EQ(LookupPrinterAddress(c.printer, address), c.rc);
    EXPECT_EQ(address, c.address);
  }
}

}  // namespace
}  // namespace snmp
