// The watermark on a CUPS queue. The record's watermark travels with each
// job as the job options of wmrender/WatermarkOptions.h; the queue runs
// psdlg-watermark-filter on its PostScript when its PPD carries the filter
// line (`psdriver cups watermark-filter QUEUE on|off`).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/spooler/Spooler.h"
#include "psdriver/CupsWatermark.h"
#include "psdriver/WatermarkRecord.h"
#include "wmrender/WatermarkOptions.h"

namespace psdriver {
namespace {

namespace spooler = platform::spooler;

// The PPD line that has the server pass a queue's PostScript through the
// filter on its way to the printer.
constexpr const char* kFilterLine = "*cupsFilter: \"application/vnd.cups-postscript 0 psdlg-watermark-filter\"";

int Fail(const std::string& message) {
  std::fprintf(stderr, "psdriver cups: %s\n", message.c_str());
  return kExitFailed;
}

}  // namespace

bool CarriedByWatermarkOptions(std::string_view field) {
  // The chosen watermark, its first-page choice and its whole block.
  return field.substr(0, 9) == "watermark";
}

bool WatermarkChanged(const SettingsRecord& before, const SettingsRecord& after) {
  return ChosenWatermark(before) != ChosenWatermark(after);
}

int StoreWatermarkOptions(const std::string& queue, bool system, const SettingsRecord& after) {
  const char* where = system ? "the queue's defaults on the server" : "your own defaults";
  std::optional<wmrender::WatermarkSettings> chosen = ChosenWatermark(after);
  if (!chosen) {
    std::vector<std::string> names = wmrender::WatermarkOptionNames();
    spooler::Result r = system ? spooler::StoreServerDefaults(queue, {}, {}, names)
                               : spooler::StoreUserDefaults(queue, {}, names);
    if (!r.Ok()) return Fail(r.message);
    std::printf("removed the watermark options of %s from %s\n", queue.c_str(), where);
    return kExitOk;
  }
  spooler::Options options = wmrender::WatermarkToOptions(*chosen);
  spooler::Result r = system ? spooler::StoreServerDefaults(queue, options, {})
                             : spooler::StoreUserDefaults(queue, options);
  if (!r.Ok()) return Fail(r.message);
  std::printf("stored the watermark for %s as %s:", queue.c_str(), where);
  for (const auto& [name, value] : options) std::printf(" %s=%s", name.c_str(), value.c_str());
  std::printf("\n");
  return kExitOk;
}

int WatermarkFilterCommand(const Args& args) {
  if (args.size() != 3 || (args[2] != "on" && args[2] != "off"))
    return UsageError("usage: psdriver cups watermark-filter QUEUE on|off");
  const std::string& queue = args[1];
  const bool on = args[2] == "on";
  bool changed = false;
  spooler::Result r = spooler::SetPpdLine(queue, kFilterLine, on, changed);
  if (!r.Ok()) return Fail(r.message);
  if (!changed)
    std::printf("the watermark filter of %s was already %s\n", queue.c_str(), on ? "on" : "off");
  else
    std::printf("the watermark filter of %s is %s\n", queue.c_str(), on ? "on" : "off");
  return kExitOk;
}

}  // namespace psdriver
