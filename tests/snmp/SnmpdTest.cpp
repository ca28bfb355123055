// The queries against a real agent: net-snmp's snmpd on a loopback port,
// serving the printer's private MIB through our pass_persist script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/net/LastError.h"
#include "snmp/PrinterQueries.h"
#include "snmp/SnmpdAgent.h"

namespace snmp {
namespace {

using snmptest::SnmpdAgent;

// One agent serves the whole suite: it starts once in SetUpTestSuite and goes in
// TearDownTestSuite. Each test skips when snmpd is missing, and fails with the start error when
// the agent could not start.
class SnmpdTest : public testing::Test {
 protected:
  // Returns without an agent when snmpd is missing, so SetUp can skip instead of failing. A failed
  // Start deletes the agent and leaves agent_ null, while startError_ keeps the reason that SetUp
  // prints in every test.
  static void SetUpTestSuite() {
    if (SnmpdAgent::FindSnmpd().empty()) return;
    agent_ = new SnmpdAgent();
    if (!agent_->Start("public", startError_)) {
      delete agent_;
      agent_ = nullptr;
    }
  }
  // Deleting a null pointer does nothing, so this also holds when the agent never started.
  static void TearDownTestSuite() {
    delete agent_;
    agent_ = nullptr;
  }
  void SetUp() override {
    if (SnmpdAgent::FindSnmpd().empty()) GTEST_SKIP() << "snmpd is not installed (Debian package snmpd)";
    ASSERT_NE(agent_, nullptr) << startError_;
    // setenv with overwrite 1 replaces what an earlier test left behind, such as the 40 ms wait of
    // WrongCommunityIsNotAnswered, so each test starts from the agent's port and a 2000 ms wait.
    setenv("PSDLG_SNMP_PORT", std::to_string(agent_->Port()).c_str(), 1);
    setenv("PSDLG_SNMP_WAIT_MS", "2000", 1);
  }

  static SnmpdAgent* agent_;
  static std::string startError_;
};

SnmpdAgent* SnmpdTest::agent_ = nullptr;
std::string SnmpdTest::startError_;

TEST_F(SnmpdTest, ScalarsTellTheFittedOptions) {
  StatusList status = PrinterStatusList();
  ASSERT_EQ(QueryScalars("public", "127.0.0.1", status), 0);
  // disk, multi-resolution 3, duplex, no stacker, six rows
  const std::int32_t expected[] = {1, 3, 1, -1, 6};
  // Each status entry is compared by position with the five expected values; the streamed index
  // names the entry that differs.
  for (std::size_t i = 0; i < kStatusEntryCount; ++i) EXPECT_EQ(status[i].result, expected[i]) << i;
}

TEST_F(SnmpdTest, WalkReadsTheSupplyTableAcrossItsThreeRuns) {
  SupplyTable table;
  ASSERT_EQ(WalkSupplyTable("public", "127.0.0.1", SupplyColumnList(), table), 0);
  struct Row {
    const char* name;
    std::int32_t level, capacity;
    const char* unit;
    std::int32_t kind;
  } expected[] = {
      {"Fach 1", 250, 500, "Blatt", 2},           {"Fach 2", 0, 500, "Blatt", 1},
      {"Toner Schwarz", 80, 100, "%", 4},         {"Ausgabefach oben", 0, 250, "Blatt", 3},
      {"Trommel", 12000, 30000, "Seiten", 6},     {"Fixiereinheit", 50000, 100000, "Seiten", 7},
  };
  // Only the six rows served are checked field by field.
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(table[i].name, expected[i].name);
    EXPECT_EQ(table[i].level, expected[i].level);  // served as Gauge
    EXPECT_EQ(table[i].capacity, expected[i].capacity);
    EXPECT_STREQ(table[i].unit, expected[i].unit);
    EXPECT_EQ(table[i].kind, expected[i].kind);
  }
  // The entry after the six rows must still have an empty name: the walk filled in no seventh row.
  EXPECT_STREQ(table[6].name, "");
}

TEST_F(SnmpdTest, WrongCommunityIsNotAnswered) {
  // snmpd drops requests of an unknown community: five sends, then 4102.
  setenv("PSDLG_SNMP_WAIT_MS", "40", 1);
  // The 40 ms wait keeps the unanswered sends short; the next test's SetUp sets 2000 again.
  StatusList status = PrinterStatusList();
  EXPECT_EQ(QueryScalars("secret", "127.0.0.1", status), kSnmpErrorNoAnswer);
  // -1 is the result of an entry that got no value, the same as the stacker in the scalars test.
  EXPECT_EQ(status[kStatusDisk].result, -1);
}

TEST_F(SnmpdTest, PsdriverPrintsTheRows) {
  const std::filesystem::path psdriver = std::filesystem::path(PSDLG_BINARY_DIR) / "psdriver/psdriver";
  if (!std::filesystem::exists(psdriver)) GTEST_SKIP() << "psdriver is not built at " << psdriver;
  // 2>&1 merges standard error into the pipe, so a failing run shows its messages in the test
  // output.
  const std::string command = psdriver.string() + " snmp status --community public --address 127.0.0.1 2>&1";
  // pclose as the deleter closes the pipe even when an assertion returns early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  // release() hands the pipe over so it is closed once, here, where its exit status is wanted.
  const int status = pclose(pipe.release());
  EXPECT_EQ(status, 0) << output;
  // The output must show that both queries returned 0, two of the supply names and the vendor
  // text.
  for (const char* expected : {"QueryScalars returned 0", "WalkSupplyTable returned 0", "Toner Schwarz",
                               "Fixiereinheit", VendorArcText().c_str()})
    EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}

}  // namespace
}  // namespace snmp
