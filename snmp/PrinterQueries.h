// The printer's network address and the queries of the maker's private MIB:
// a few scalars that tell which options are fitted, and the table of
// consumables, trays and bins.
//
// Each query opens its own session, runs its GETs one after another, and
// closes the session. A failing step raises its step text, which is caught
// at the query's boundary; the query then returns the thread's last error
// code as the step left it (the codes of snmp/SnmpSession.h, or those below).
//
// Calling order for a page: the address is SettingsRecord.printerAddress, or
// LookupPrinterAddress(SettingsRecord.printerName) when that field is empty;
// then QueryScalars(PrinterStatusList) and WalkSupplyTable(SupplyColumnList)
// with SettingsRecord.snmpCommunity and that address.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "snmp/Ber.h"
#include "snmp/SnmpSession.h"

namespace snmp {

// The maker's enterprise number below 1.3.6.1.4.1 (private enterprises).
constexpr std::uint32_t kVendorEnterpriseNumber = 32473;

// ".1.3.6.1.4.1.<enterprise>": the vendor arc as an OID text.
const std::string& VendorArcText();

// Error codes of the queries beside those of a session.
enum QueryError : std::int32_t {
  kQueryErrorNoMemory = 8,   // a binding list could not be allocated
  kQueryErrorBadOid = 87,    // an OID text does not parse
};

// One entry of a request list; an entry with a null oidText ends the list.
struct ScalarRequest {
  const char* oidText = nullptr;        // OID text, e.g. ".1.3.6.1.4.1.32473.1.1.1010.0"
  const char* secondOidText = nullptr;  // asked only when the first gave a usable result
  std::uint32_t index = 0;              // replaces the last sub-identifier before sending
  std::int32_t result = -1;             // answer to oidText, or -1
  std::int32_t secondResult = -1;       // answer to secondOidText, or -1
};

// Entries of PrinterStatusList, by position.
enum PrinterStatusEntry : std::size_t {
  kStatusDisk = 0,          // not -1: the printer's disk is fitted
  kStatusMultiResolution,   // above 1: the multi-resolution option is fitted
  kStatusDuplex,            // not -1: the duplex unit is fitted
  kStatusStacker,           // not -1: the stacker is fitted
  kStatusSupplyRows,        // number of rows of the supply table
  kStatusEntryCount,
};

using StatusList = std::array<ScalarRequest, kStatusEntryCount + 1>;
using ColumnList = std::array<ScalarRequest, 6>;

// A fresh copy of the status request list (five scalars and the end entry);
// each page keeps its own copy and so its own results.
StatusList PrinterStatusList();

// The column list of the supply walk: name, level, capacity, unit, kind
// (each column's OID with a trailing .0 placeholder) and the end entry.
ColumnList SupplyColumnList();

// Kinds of a supply row.
enum SupplyKind : std::int32_t {
  kSupplyTrayNotFitted = 1,  // a tray that quick configuration takes as not fitted
  kSupplyInputTray = 2,
  kSupplyOutputBin = 3,
  kSupplyTonerFirst = 4,     // 4 and 5: toner
  kSupplyTonerLast = 5,
  kSupplyMaintenanceFirst = 6,  // 6 to 15: maintenance elements
  kSupplyMaintenanceLast = 15,
};

// One row of the supply table (524 bytes).
struct SupplyRow {
  char name[256];          // column 1000: NUL-terminated
  std::int32_t level;      // column 1001: current level or count
  std::int32_t capacity;   // column 1002: maximum; 0 when none is given
  char unit[256];          // column 1003: unit text shown behind the capacity
  std::int32_t kind;       // column 1004: SupplyKind
};
static_assert(sizeof(SupplyRow) == 524);

constexpr std::size_t kSupplyRows = 20;
using SupplyTable = std::array<SupplyRow, kSupplyRows>;

// Reads the address of the printer whose key below
// "System\CurrentControlSet\Control\Print\Printers\" is `printerKeyName`:
// its "Port" names a port of the "KVX Port" monitor (value "IPAddress") or,
// when that has no such port, of the "Digital Network Port" monitor (value
// "TCP/IP Address"). Returns 0 with `address` set, or the registry's code
// with `address` unchanged.
std::int32_t LookupPrinterAddress(const char* printerKeyName, std::string& address);

// Parses ".1.3.6.1..." into `oid`. Returns 1, or 0 (oid unchanged) when the
// text does not begin with a dot, holds another character than digits and
// dots, has fewer than two sub-identifiers, a first of 3 or more, a second
// of 40 or more, or a number above 4294967295.
int ParseOidText(const char* text, Oid& oid);

// One GET of `oidText` with its last sub-identifier replaced by `index`; the
// answer is left in list[0]. Raises SnmpStepFailure on failure.
void RequestIndexedValue(SnmpSession& session, VarBindList& list, std::uint32_t index,
                         const char* oidText, std::int32_t* errorStatus,
                         std::int32_t* errorIndex);

// The text a failing step raises ("SnmpUtilMemAlloc", "SnmpMgrOpen",
// "SnmpMgrStrToOid", "SnmpMgrRequest"); never shown to the user.
struct SnmpStepFailure {
  const char* step;
};

// The answer's integer (INTEGER, Counter, Gauge, TimeTicks), or -1 when the
// answer carries an error or another type.
std::int32_t ValueAsInteger(const VarBind& bind, std::int32_t errorStatus, std::int32_t errorIndex);

// The answer's text (OCTET STRING, SEQUENCE, IpAddress, Opaque) as a C text
// of at most 255 characters (up to its first NUL), or nothing when the answer
// carries an error or another type.
std::optional<std::string> ValueAsText(const VarBind& bind, std::int32_t errorStatus,
                                       std::int32_t errorIndex);

// Asks every entry up to the end entry. Returns 0 when every request was
// exchanged, else an error code; entries it did not get to keep -1.
std::int32_t QueryScalars(const char* community, const char* host, std::span<ScalarRequest> list);

// Reads the supply table column by column at the indexes 1, 2, ... then 51,
// 52, ... then 101, 102, ..., each run ending at its first index the printer
// answers with an error; rows are filled one after another across the runs.
// A column stops once all kSupplyRows rows are filled. Returns 0 or an error
// code; rows it did not get to stay cleared.
std::int32_t WalkSupplyTable(const char* community, const char* host,
                             std::span<const ScalarRequest> columns, SupplyTable& table);

}  // namespace snmp
