// psdriver snmp status: asks a printer for the scalars and the supply table
// that the Settings and Consumables pages show, so a person can look at it.
#include <cstdio>
#include <string>

#include "platform/text/Cp1252.h"
#include "psdriver/Command.h"
#include "snmp/PrinterQueries.h"

namespace psdriver {
namespace {

constexpr const char* kUsage =
    "snmp status [--community C] (--address A | --printer NAME)";

// Each label prints beside status[i], so its position must follow the entry order of
// PrinterStatusList.
const char* const kScalarNames[snmp::kStatusEntryCount] = {
    "disk", "multi-resolution", "duplex", "stacker", "supply rows"};

int Status(const Args& args) {
  std::string community = "public", address, printer;
  // Parsing starts at 1, past "status". Every option takes a value, so a word in the last position
  // gives the usage error before its name is even checked.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) return UsageError(std::string("usage: ") + kUsage);
    if (a == "--community") community = args[++i];
    else if (a == "--address") address = args[++i];
    else if (a == "--printer") printer = args[++i];
    else return UsageError("unknown option '" + a + "'; usage: " + kUsage);
  }
  // Exactly one of --address and --printer is required: both empty or both set is a usage error.
  if (address.empty() == printer.empty()) return UsageError(std::string("usage: ") + kUsage);
  if (!printer.empty()) {
    std::string key;
    if (!platform::text::Utf8ToCp1252(printer, key)) return UsageError("printer name is not Windows-1252 text");
    // The printer name is converted to Windows-1252 before the lookup. A nonzero return stops the
    // command before any SNMP query.
    const std::int32_t rc = snmp::LookupPrinterAddress(key.c_str(), address);
    std::printf("LookupPrinterAddress returned %d\n", rc);
    if (rc != 0) return kExitFailed;
    std::printf("address: %s\n", platform::text::Cp1252ToUtf8(address).c_str());
  }

  std::printf("vendor arc: %s\n", snmp::VendorArcText().c_str());
  snmp::StatusList status = snmp::PrinterStatusList();
  // Each entry's own result is printed next to its OID even when the overall return code is
  // nonzero.
  const std::int32_t scalarsRc = snmp::QueryScalars(community.c_str(), address.c_str(), status);
  std::printf("QueryScalars returned %d\n", scalarsRc);
  for (std::size_t i = 0; i < snmp::kStatusEntryCount; ++i)
    std::printf("  %-17s %-34s %d\n", kScalarNames[i], status[i].oidText, status[i].result);

  snmp::SupplyTable table;
  snmp::ColumnList columns = snmp::SupplyColumnList();
  const std::int32_t walkRc = snmp::WalkSupplyTable(community.c_str(), address.c_str(), columns, table);
  std::printf("WalkSupplyTable returned %d\n", walkRc);
  std::printf("  %-3s %-24s %8s %8s %-10s %s\n", "row", "name", "level", "capacity", "unit", "kind");
  for (std::size_t row = 0; row < table.size(); ++row) {
    const snmp::SupplyRow& r = table[row];
    // Rows whose fields are all empty or zero are skipped. Their index still counts, so the
    // printed row numbers can have gaps.
    if (!r.name[0] && !r.unit[0] && !r.level && !r.capacity && !r.kind) continue;
    std::printf("  %-3zu %-24s %8d %8d %-10s %d\n", row, platform::text::Cp1252ToUtf8(r.name).c_str(),
                r.level, r.capacity, platform::text::Cp1252ToUtf8(r.unit).c_str(), r.kind);
  }
  // Exit 0 only when both the scalar query and the table walk return 0.
  return scalarsRc == 0 && walkRc == 0 ? kExitOk : kExitFailed;
}

int Snmp(const Args& args) {
  if (args.empty() || args[0] != "status") return UsageError(std::string("usage: ") + kUsage);
  return Status(args);
}

}  // namespace
}  // namespace psdriver

PSDRIVER_COMMAND("snmp", "snmp status [--community C] (--address A | --printer NAME)", psdriver::Snmp);
