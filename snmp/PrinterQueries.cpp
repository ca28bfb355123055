/*
 * Finds the printer's address in the registry and asks the printer for option scalars and
 * supply-table columns through SnmpSession GET requests. The OID texts are built once from the
 * vendor arc in function-local statics, so the C strings that the request lists point to stay
 * valid while the program runs. Both queries open a session with a one-entry binding list through
 * OpenQuery, then reuse that entry for every GET through RequestIndexedValue, which overwrites the
 * name and receives the answer there. Failing steps throw SnmpStepFailure through Raise; each
 * query catches it, closes the session and returns the thread's last error.
 */
#include "snmp/PrinterQueries.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/net/LastError.h"
#include "platform/registry/Registry.h"

namespace snmp {
namespace net = platform::net;
namespace reg = platform::registry;

namespace {

// The OID texts of the status list and the supply columns, built once from
// the enterprise number.
struct OidTexts {
  // Indexed by PrinterStatusEntry; the columns are indexed by position 0 to 4, the order
  // SupplyColumnList hands them out.
  std::string status[kStatusEntryCount];
  std::string columns[5];
};

const OidTexts& Texts() {
  // The lambda runs only on the first call, and the strings are never changed afterwards, so the
  // c_str() pointers taken from them stay valid.
  static const OidTexts texts = [] {
    const std::string& v = VendorArcText();
    OidTexts t;
    t.status[kStatusDisk] = v + ".1.1.1010.0";
    t.status[kStatusMultiResolution] = v + ".1.1.1011.0";
    t.status[kStatusDuplex] = v + ".1.304.12.0";
    t.status[kStatusStacker] = v + ".1.304.1015.0";
    t.status[kStatusSupplyRows] = v + ".1.304.1010.0";
    // Column c gets the vendor arc followed by .1.304.100c.1.0, for example .1.304.1000.1.0 for
    // the name column; the trailing 0 is replaced by the row index before each request.
    for (int c = 0; c < 5; ++c) t.columns[c] = v + ".1.304." + std::to_string(1000 + c) + ".1.0";
    return t;
  }();
  return texts;
}

// Setting the last error before throwing lets the catch in a query return this code.
[[noreturn]] void Raise(const char* step, std::int32_t code) {
  net::SetLastError(code);
  throw SnmpStepFailure{step};
}

// Leaves the last error as the failing call left it.
[[noreturn]] void Raise(const char* step) { throw SnmpStepFailure{step}; }

// Opens the session and makes a list of one binding with an empty name and a
// NULL value; raises the step texts of these two steps.
std::unique_ptr<SnmpSession> OpenQuery(const std::string& community, const std::string& host,
                                       VarBindList& list) {
  std::unique_ptr<SnmpSession> session = SnmpSession::Open(host.c_str(), community.c_str());
  if (!session) Raise("SnmpMgrOpen");
  try {
    // A single default binding with an empty name and a NULL value; RequestIndexedValue fills in
    // the name for each request.
    list.assign(1, VarBind{});
  } catch (const std::bad_alloc&) {
    Raise("SnmpUtilMemAlloc", kQueryErrorNoMemory);
  }
  return session;
}

// Copies at most 255 octets of `text`, up to its first NUL, into `field`.
void StoreText(char (&field)[256], const std::string& text) {
  // The memset zeroes the whole field and n is at most 255, so the last byte always stays NUL.
  const std::size_t n = std::min(text.size(), sizeof field - 1);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), n);
}

}  // namespace

const std::string& VendorArcText() {
  static const std::string text = ".1.3.6.1.4.1." + std::to_string(kVendorEnterpriseNumber);
  return text;
}

StatusList PrinterStatusList() {
  StatusList list{};
  // The list is value-initialized, so each entry's index is 0 and replaces the trailing 0 of its
  // text with 0. The sixth entry keeps a null oidText and ends the list.
  for (std::size_t i = 0; i < kStatusEntryCount; ++i) list[i].oidText = Texts().status[i].c_str();
  return list;
}

ColumnList SupplyColumnList() {
  ColumnList list{};
  // The sixth entry stays null and marks the end; the indexes stay 0 because WalkSupplyTable
  // passes its own.
  for (std::size_t i = 0; i < 5; ++i) list[i].oidText = Texts().columns[i].c_str();
  return list;
}

std::int32_t LookupPrinterAddress(const char* printerKeyName, std::string& address) {
  if (!printerKeyName) return reg::kRegInvalidParameter;
  std::string port;
  {
    reg::RegKey printer;
    reg::RegResult rc = printer.Open(
        std::string("System\\CurrentControlSet\\Control\\Print\\Printers\\") + printerKeyName,
        reg::RegAccess::Read);
    if (rc != reg::kRegOk) return static_cast<std::int32_t>(rc);
    rc = printer.QueryString("Port", port, 31);
    if (rc != reg::kRegOk) return static_cast<std::int32_t>(rc);
  }
  // A port name that is empty or holds a backslash would name another key.
  if (port.empty() || port.find('\\') != std::string::npos) return reg::kRegNotFound;

  reg::RegKey monitorPort;
  const char* valueName = "IPAddress";
  // The KVX Port monitor is tried first. The Digital Network Port monitor is tried only when that
  // port key cannot be opened, and then its open result is the one returned.
  reg::RegResult rc = monitorPort.Open(
      "System\\CurrentControlSet\\Control\\Print\\Monitors\\KVX Port\\Ports\\" + port,
      reg::RegAccess::Read);
  if (rc != reg::kRegOk) {
    valueName = "TCP/IP Address";
    rc = monitorPort.Open(
        "System\\CurrentControlSet\\Control\\Print\\Monitors\\Digital Network Port\\Ports\\" + port,
        reg::RegAccess::Read);
    if (rc != reg::kRegOk) return static_cast<std::int32_t>(rc);
  }
  std::string text;
  rc = monitorPort.QueryString(valueName, text, 64);
  // address is written only on success.
  if (rc == reg::kRegOk) address = text;
  return static_cast<std::int32_t>(rc);
}

int ParseOidText(const char* text, Oid& oid) {
  if (!text || text[0] != '.') return 0;
  Oid parsed;
  // Accumulating in 64 bits lets the check catch a value above 4294967295 before it is cut to 32
  // bits.
  std::uint64_t value = 0;
  for (const char* p = text + 1;; ++p) {
    if (*p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(*p - '0');
      if (value > 0xFFFFFFFFull) return 0;
    } else if (*p == '.' || *p == '\0') {
      parsed.push_back(static_cast<std::uint32_t>(value));
      value = 0;
      if (*p == '\0') break;
    } else {
      return 0;
    }
  }
  // These are the same first-two limits FromOid needs for its first octet.
  if (parsed.size() < 2 || parsed[0] >= 3 || parsed[1] >= 40) return 0;
  parsed.shrink_to_fit();
  oid = std::move(parsed);
  return 1;
}

void RequestIndexedValue(SnmpSession& session, VarBindList& list, std::uint32_t index,
                         const char* oidText, std::int32_t* errorStatus,
                         std::int32_t* errorIndex) {
  VarBind& bind = list.at(0);
  // Clear resets the value to NULL, so the request carries NULL and the previous answer is gone.
  bind.Clear();
  if (!ParseOidText(oidText, bind.name)) Raise("SnmpMgrStrToOid", kQueryErrorBadOid);
  // Replaces the last sub-identifier: .1.304.1001.1.0 with index 3 becomes .1.304.1001.1.3.
  bind.name.back() = index;
  if (!session.Request(kTagGetRequest, list, errorStatus, errorIndex)) Raise("SnmpMgrRequest");
}

std::int32_t ValueAsInteger(const VarBind& bind, std::int32_t errorStatus, std::int32_t errorIndex) {
  // An error reported by the exchange takes precedence over the value's type.
  if (errorStatus != 0 || errorIndex != 0) return -1;
  switch (bind.value.type) {
    case kTagInteger:
    case kTagCounter:
    case kTagGauge:
    case kTagTimeTicks:
      return bind.value.integer;
    default:
      return -1;
  }
}

std::optional<std::string> ValueAsText(const VarBind& bind, std::int32_t errorStatus,
                                       std::int32_t errorIndex) {
  if (errorStatus != 0 || errorIndex != 0) return std::nullopt;
  switch (bind.value.type) {
    case kTagOctetString:
    case kTagSequence:
    case kTagIpAddress:
    case kTagOpaque: {
      const auto& bytes = bind.value.bytes;
      // The text is cut at 255 octets first, then at the first NUL within them.
      std::size_t n = std::min<std::size_t>(bytes.size(), 255);
      const auto nul = std::find(bytes.begin(), bytes.begin() + n, 0);
      return std::string(bytes.begin(), nul);
    }
    default:
      return std::nullopt;
  }
}

std::int32_t QueryScalars(const char* community, const char* host, std::span<ScalarRequest> list) {
  for (ScalarRequest& entry : list) {
    // Every entry starts at -1, so entries after a failure, and after the end entry, keep -1.
    entry.result = -1;
    entry.secondResult = -1;
  }
  std::unique_ptr<SnmpSession> session;
  try {
    // Null texts become empty strings here, because OpenQuery takes them as std::string
    // references.
    const std::string communityCopy = community ? community : "";
    const std::string hostCopy = host ? host : "";
    VarBindList binds;
    session = OpenQuery(communityCopy, hostCopy, binds);
    // Only a plain INTEGER answer without error counts here.
    auto integerResult = [&](std::int32_t status, std::int32_t index) {
      return status == 0 && index == 0 && binds[0].value.type == kTagInteger ? binds[0].value.integer
                                                                             : -1;
    };
    for (ScalarRequest& entry : list) {
      if (!entry.oidText) break;
      std::int32_t status = 0, index = 0;
      RequestIndexedValue(*session, binds, entry.index, entry.oidText, &status, &index);
      entry.result = integerResult(status, index);
      // The second OID is asked only after a usable first answer. If it fails, the first result is
      // reset to -1, so result counts only when both answers were usable.
      if (entry.result >= 0 && entry.secondOidText) {
        RequestIndexedValue(*session, binds, entry.index, entry.secondOidText, &status, &index);
        entry.secondResult = integerResult(status, index);
        if (entry.secondResult < 0) entry.result = -1;
      } else {
        entry.secondResult = -1;
      }
    }
  } catch (const SnmpStepFailure&) {
    // The session is closed on both the failure and the success path; on failure the code returned
    // is the last error the failing step left.
    SnmpSession::Close(std::move(session));
    return net::GetLastError();
  }
  SnmpSession::Close(std::move(session));
  return 0;
}

std::int32_t WalkSupplyTable(const char* community, const char* host,
                             std::span<const ScalarRequest> columns, SupplyTable& table) {
  // Zeroing the whole table makes rows that no run reaches read as empty names and zero values.
  std::memset(table.data(), 0, sizeof(SupplyRow) * table.size());
  // The field of a column: the first of the list's first five entries with
  // the same OID text (1 name, 2 level, 3 capacity, 4 unit, 5 kind).
  auto fieldOf = [&](const char* oidText) {
    // Matching by text means the list order need not follow the field order. A column found in
    // none of the first five entries gets field 0; it is still requested, its answers are dropped,
    // and the rows still advance.
    for (std::size_t j = 0; j < 5 && j < columns.size() && columns[j].oidText; ++j)
      if (std::strcmp(columns[j].oidText, oidText) == 0) return static_cast<int>(j) + 1;
    return 0;
  };
  std::unique_ptr<SnmpSession> session;
  try {
    const std::string communityCopy = community ? community : "";
    const std::string hostCopy = host ? host : "";
    VarBindList binds;
    session = OpenQuery(communityCopy, hostCopy, binds);
    for (const ScalarRequest& column : columns) {
      if (!column.oidText) break;
      const int field = fieldOf(column.oidText);
      std::size_t row = 0;
      // Each column restarts at row 0 and index 1, so the columns fill the same rows when the
      // printer answers them at the same indexes.
      std::uint32_t index = 1;
      bool jumpTo51 = true, jumpTo101 = true;
      while (row < table.size()) {
        std::int32_t status = 0, errorIndex = 0;
        RequestIndexedValue(*session, binds, index, column.oidText, &status, &errorIndex);
        // Only the error status ends a run. An answer with only an error index still fills a row,
        // with -1 or no text.
        if (status != 0) {
          // Trace: indexes 1 to 3 answer and 4 fails, so 51 is tried; if 51 fails too, 101 is
          // tried; 101 and 102 answer and 103 fails, which ends the column. Rows 0 to 2 then hold
          // indexes 1 to 3, and rows 3 and 4 hold indexes 101 and 102.
          if (jumpTo51) {
            index = 51;
            jumpTo51 = false;
            continue;
          }
          if (jumpTo101) {
            index = 101;
            jumpTo101 = false;
            continue;
          }
          break;
        }
        SupplyRow& target = table[row];
        switch (field) {
          case 1:
            if (auto text = ValueAsText(binds[0], status, errorIndex)) StoreText(target.name, *text);
            break;
          case 2: target.level = ValueAsInteger(binds[0], status, errorIndex); break;
          case 3: target.capacity = ValueAsInteger(binds[0], status, errorIndex); break;
          case 4:
            if (auto text = ValueAsText(binds[0], status, errorIndex)) StoreText(target.unit, *text);
            break;
          case 5: target.kind = ValueAsInteger(binds[0], status, errorIndex); break;
          default: break;
        }
        // The row advances for field 0 too, so every column's rows stay aligned by position.
        ++row;
        ++index;
      }
    }
  } catch (const SnmpStepFailure&) {
    SnmpSession::Close(std::move(session));
    return net::GetLastError();
  }
  SnmpSession::Close(std::move(session));
  return 0;
}

}  // namespace snmp
