// A printer for the page tests: the scripted SNMP agent of the snmp tests on
// 127.0.0.1, serving the status scalars and a supply table of our choosing.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "snmp/FakeAgent.h"
#include "snmp/PrinterQueries.h"

namespace pagestest {

struct SupplyRowValues {
  std::string name;
  int level;
  int capacity;
  std::string unit;
  int kind;
};

// What the printer answers. A scalar without a value is unknown to it
// (noSuchName); the row count defaults to the number of rows.
struct PrinterAnswers {
  std::optional<int> disk, multiResolution, duplex, stacker, rowCount;
  std::vector<SupplyRowValues> rows;  // served at the indexes 1, 2, ...
};

inline std::map<std::string, snmptest::MibValue> PrinterMib(const PrinterAnswers& a) {
  using snmptest::IntegerValue;
  using snmptest::TextValue;
  const std::string vendor = snmp::VendorArcText();
  std::map<std::string, snmptest::MibValue> mib;
  auto scalar = [&](const char* rest, std::optional<int> value) {
    if (value) mib[vendor + rest] = IntegerValue(*value);
  };
  scalar(".1.1.1010.0", a.disk);
  scalar(".1.1.1011.0", a.multiResolution);
  scalar(".1.304.12.0", a.duplex);
  scalar(".1.304.1015.0", a.stacker);
  scalar(".1.304.1010.0", a.rowCount ? a.rowCount : static_cast<int>(a.rows.size()));
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const std::string index = "." + std::to_string(i + 1);
    const SupplyRowValues& r = a.rows[i];
    mib[vendor + ".1.304.1000.1" + index] = TextValue(r.name);
    mib[vendor + ".1.304.1001.1" + index] = IntegerValue(r.level);
    mib[vendor + ".1.304.1002.1" + index] = IntegerValue(r.capacity);
    mib[vendor + ".1.304.1003.1" + index] = TextValue(r.unit);
    mib[vendor + ".1.304.1004.1" + index] = IntegerValue(r.kind);
  }
  return mib;
}

// The agent; what it serves can change while a page runs (from the agent's
// own thread, through `Answer`).
class FakePrinter {
 public:
  explicit FakePrinter(const PrinterAnswers& answers, bool silent = false)
      : mib_(PrinterMib(answers)), silent_(silent), agent_([this](const snmptest::AgentRequest& r) {
          std::lock_guard<std::mutex> lock(mutex_);
          if (silent_) return std::vector<snmptest::Bytes>{};
          if (onRequest_) onRequest_(r, mib_);
          return snmptest::MibScript(mib_)(r);
        }) {
    // An answering printer gets room enough that no send is repeated (the
    // first of the five waits is a 31st of the exchange); silence is quick.
    agent_.UseForSessions(silent ? 50 : 2000);
  }
  // Called before each answer with the MIB it is answered from.
  void OnRequest(std::function<void(const snmptest::AgentRequest&, std::map<std::string, snmptest::MibValue>&)> f) {
    std::lock_guard<std::mutex> lock(mutex_);
    onRequest_ = std::move(f);
  }
  // GETs of the row count so far: one per probe or refresh that asked.
  std::size_t Queries() const { return agent_.CountRequests(snmp::VendorArcText() + ".1.304.1010.0"); }
  std::size_t Requests() const { return agent_.Requests().size(); }

 private:
  std::mutex mutex_;
  std::map<std::string, snmptest::MibValue> mib_;
  bool silent_;
  std::function<void(const snmptest::AgentRequest&, std::map<std::string, snmptest::MibValue>&)> onRequest_;
  snmptest::FakeAgent agent_;
};

}  // namespace pagestest
