// First activation of every page of psdlg's sheet and of every dialog the
// pages open, in a real FLTK window on a private Xvfb server: the sheet of
// the demo printer (with the printer's pages) runs in this process with the
// FLTK back end, and each step takes the time from the click (a tab, or the
// button that opens the dialog) to the first frame of the page or dialog on
// the X server (the back end's frame marks, PSDLG_TRACE_FILE). Prints every
// activation and the slowest. Target: each within one frame, 16 ms.
//
// With --resident-fonts N the printer reports N resident fonts (RESFONT, in
// shuffled order), which the Fonts page lists when it is shown.
//
// Each of RUNS runs (default 5) opens a new sheet; the figures are the median
// and the slowest over the runs.
//
// usage: bench_page_activation [--runs RUNS] [--resident-fonts N]
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/DriverContext.h"
#include "psdlg/DriverSheet.h"
#include "model/PpdPath.h"
#include "model/FontSubstitutionTable.h"
#include "pages/paper/PaperCodes.h"
#include "platform/registry/Registry.h"
#include "platform/loop/MessageLoop.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserAction.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "ppd/PpdImage.h"
#include "x11/X11Support.h"

namespace {

namespace ui = platform::ui;
namespace loop = platform::loop;

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The first frame of the window with this serial drawn after `after`, in
// ns, or 0.
long long FirstFrameAfter(const std::string& trace, std::uint64_t serial, long long after) {
  std::ifstream in(trace);
  std::string line;
  const std::string want = "frame " + std::to_string(serial);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long long ns = 0;
    std::string program, what;
    fields >> ns >> program;
    std::getline(fields, what);
    if (!what.empty() && what[0] == ' ') what.erase(0, 1);
    if (ns > after && what == want) return ns;
  }
  return 0;
}

// The paper size code of a custom size (the item data of the size list).
constexpr std::uint32_t kCustomPaperSizeCode = paper::kCustomPaperSize;

struct Result {
  std::string what;
  double ms;  // < 0: not reached
};

}  // namespace

int main(int argc, char** argv) {
  int residentFonts = 0, runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--resident-fonts") residentFonts = std::max(0, std::atoi(argv[i + 1]));
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) {
    std::fprintf(stderr, "no X server: %s\n", why.c_str());
    return 1;
  }
  const std::string bin = PSDLG_BINARY_DIR, psdriver = bin + "/psdriver/psdriver";
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("psdlg-activation-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir + "/dde");
  chmod((dir + "/dde").c_str(), 0700);
  const std::string registry = dir + "/registry.db", trace = dir + "/trace", record = dir + "/record";
  setenv("PSDLG_REGISTRY", registry.c_str(), 1);
  setenv("PSDLG_DDE_DIR", (dir + "/dde").c_str(), 1);
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  if (x11_test::Run({"sh", std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh", psdriver, registry}) != 0) {
    std::fprintf(stderr, "demo printer set-up failed\n");
    return 1;
  }
  // The record psdriver hands over for the printer's properties, taken from
  // a headless run that only presses OK.
  std::ofstream(dir + "/ok.script") << "ok\n";
  std::string out;
  setenv("PSDLG_UI", "headless", 1);
  int status = x11_test::Run({psdriver, "properties", "--printer", "DEMO", "--printer-pages", "--script",
                              dir + "/ok.script", "--out", record},
                             &out);
  unsetenv("PSDLG_UI");
  unsetenv("PSDLG_SCRIPT");
  std::ifstream in(record, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  app::DriverContext context;
  if (status != 0 || (bytes.size() != SettingsRecord::kSize && bytes.size() != SettingsRecord::kStorageSize)) {
    std::fprintf(stderr, "no record from psdriver (status %d, %zu bytes): %s\n", status, bytes.size(), out.c_str());
    return 1;
  }
  std::copy(bytes.begin(), bytes.end(), context.record.Data());
  context.record.SetInt("showPrinterPages", 1);
  const std::string ppd = model::PpdPathFor(context.record.GetText("driverFilePath"));
  context.database = ppd::PpdCache::Load(platform::text::Cp1252ToUtf8(ppd).c_str());
  if (!context.database) {
    std::fprintf(stderr, "the demo printer's PPD does not load: %s\n", ppd.c_str());
    return 1;
  }
  context.record.SetInt("colorDevice", context.database->colorDevice != 0 ? 1 : 0);
  if (residentFonts > 0) {
    std::vector<std::string> names;
    for (int i = 0; i < residentFonts; ++i) names.push_back("Font-" + std::to_string(100000 + i) + "-Regular");
    std::uint32_t seed = 7;
    for (size_t i = names.size(); i > 1; --i) {
      seed = seed * 1103515245u + 12345u;
      std::swap(names[i - 1], names[(seed >> 8) % i]);
    }
    std::string value;
    for (const auto& name : names) value += name + '\0';
    value += '\0';
    platform::registry::RegKey key;
    if (key.Create(model::PrinterDriverDataKey(context.record.GetText("printerName"))) != platform::registry::kRegOk ||
        key.SetValue("RESFONT", platform::registry::kRegMultiSz, value.data(), static_cast<std::uint32_t>(value.size())) !=
            platform::registry::kRegOk) {
      std::fprintf(stderr, "cannot store the resident fonts\n");
      return 1;
    }
  }

  setenv("PSDLG_TRACE_FILE", trace.c_str(), 1);
  std::string error;
  auto backend = ui::fltk::CreateBackend(error);
  if (!backend) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<Result> results;
  int pages = 0;
  for (int run = 0; run < runs; ++run) {
  CDriverSheet sheet(context, nullptr);

  // The steps run one after the other from one-shot timers; a step that
  // opens a dialog schedules the next one first, which then runs inside the
  // dialog's own loop.
  auto& messages = loop::MessageLoop::Current();
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  long long clicked = 0;
  std::string pending;  // what the last click should bring up
  // The frame of the window in front that the last click brought up.
  // False while that frame has not come yet (a slow step): the step waits
  // for it, up to 20 s.
  auto measure = [&] {
    if (pending.empty()) return true;
    ui::Window* front = ui::FrontWindow();
    long long frame = front ? FirstFrameAfter(trace, front->Serial(), clicked) : 0;
    if (!frame && NowNs() - clicked < 20000000000LL) return false;
    results.push_back({pending, frame ? (frame - clicked) / 1e6 : -1.0});
    pending.clear();
    return true;
  };
  std::function<void()> schedule;
  schedule = [&] {
    messages.SetTimer(150, [&](loop::TimerId id) {
      messages.KillTimer(id);
      if (!measure()) {
        schedule();  // the frame of the last click is still to come
        return;
      }
      if (next < steps.size()) steps[next++]();
    });
  };
  auto tab = [&](int index, bool again = false) {
    steps.push_back([&, index, again] {
      schedule();
      pending = (again ? "back to page " : "page ") + std::to_string(index) + " \"" + platform::text::Cp1252ToUtf8(sheet.GetPage(index)->Caption()) + "\"";
      clicked = NowNs();
      ui::ClickTab(sheet, index);
    });
  };
  // Clicks the button `id` of the window in front, which opens a dialog.
  auto open = [&](int id, const char* name) {
    steps.push_back([&, id, name] {
      schedule();
      ui::Window* front = ui::FrontWindow();
      ui::Control* button = front ? ui::FindFrontControl(*front, id) : nullptr;
      if (!button || !button->IsWindowVisible() || !button->IsWindowEnabled()) {
        results.push_back({std::string(name) + " (button " + std::to_string(id) + " not usable here)", -1.0});
        return;
      }
      pending = std::string("dialog ") + name;
      clicked = NowNs();
      ui::Click(*button);  // returns when the dialog has closed
    });
  };
  auto close = [&] {
    steps.push_back([&] {
      schedule();
      if (auto* dialog = dynamic_cast<ui::Dialog*>(ui::FrontWindow())) dialog->EndDialog(ui::kIdCancel);
    });
  };
  // A user's step on the window in front that enables the next button.
  auto act = [&](std::function<void(ui::Window&)> action) {
    steps.push_back([&, action] {
      schedule();
      if (ui::Window* front = ui::FrontWindow()) action(*front);
    });
  };
  auto clickId = [](int id) {
    return [id](ui::Window& front) {
      if (ui::Control* c = ui::FindFrontControl(front, id)) ui::Click(*c);
    };
  };
  // Picks the item of a drop-down list with this item data, or else item `fallback`.
  auto selectData = [](int id, std::uint32_t data, int fallback) {
    return [id, data, fallback](ui::Window& front) {
      ui::Control* c = ui::FindFrontControl(front, id);
      if (!c) return;
      int index = fallback;
      for (int i = 0; i < c->GetCount(); ++i)
        if (c->GetItemData(i) == data) index = i;
      if (index < c->GetCount()) ui::SelectItem(*c, index);
    };
  };
  pages = sheet.GetPageCount();
  for (int i = 1; i < pages; ++i) tab(i);
  tab(1, true);  // Papier
  open(1024, "advanced paper");
  close();
  act(selectData(1020, kCustomPaperSizeCode, 0));
  open(1026, "custom paper size");
  close();
  tab(2, true);  // Funktionen
  open(1041, "graphics options");
  open(1261, "halftone");
  close();
  close();
  open(1043, "colour options");
  act(clickId(1295));  // ICC matching
  open(1296, "ICC profiles");
  open(1421, "profile manager");
  close();
  close();
  act(clickId(1297));  // CRD matching
  open(1298, "colour rendering dictionary");
  close();
  close();
  open(1046, "PostScript options");
  close();
  open(1047, "document options");
  close();
  tab(3, true);  // Überlagerung
  open(1082, "watermark editor (new)");
  close();
  act(selectData(1079, 0xFFFFFFFFu, 1));  // a watermark other than none
  open(1081, "watermark editor (edit)");
  close();
  steps.push_back([&] {
    measure();
    sheet.EndDialog(ui::kIdCancel);
  });
  schedule();
  sheet.DoModal();
  }
  backend.reset();
  std::filesystem::remove_all(dir);

  // Per step in order: its times over the runs.
  std::vector<std::pair<std::string, std::vector<double>>> steps;
  for (const Result& r : results) {
    auto it = std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.first == r.what && s.second.size() < static_cast<size_t>(runs); });
    if (it == steps.end()) it = steps.insert(steps.end(), {r.what, {}});
    it->second.push_back(r.ms);
  }
  std::printf("first activation, click to the first frame on the X server (%d pages, dialogs%s), %d runs:\n", pages,
              residentFonts ? (", " + std::to_string(residentFonts) + " resident fonts").c_str() : "", runs);
  std::printf("  %-48s  %8s  %8s\n", "", "median", "slowest");
  double slowestPage = 0, slowestDialog = 0;
  std::string slowestPageName, slowestDialogName;
  for (auto& [what, times] : steps) {
    std::sort(times.begin(), times.end());
    if (times.front() < 0) {
      std::printf("  %-48s  not reached\n", what.c_str());
      continue;
    }
    const double median = times[times.size() / 2], worst = times.back();
    std::printf("  %-48s  %5.1f ms  %5.1f ms\n", what.c_str(), median, worst);
    if (what.rfind("back to", 0) == 0) continue;  // not a first activation
    bool isPage = what.rfind("page", 0) == 0;
    double& slowest = isPage ? slowestPage : slowestDialog;
    if (median > slowest) {
      slowest = median;
      (isPage ? slowestPageName : slowestDialogName) = what;
    }
  }
  std::printf("slowest page (median):   %.1f ms (%s)\n", slowestPage, slowestPageName.c_str());
  std::printf("slowest dialog (median): %.1f ms (%s)\n", slowestDialog, slowestDialogName.c_str());
  std::printf("target: every page and dialog within 16 ms: %s\n",
              std::max(slowestPage, slowestDialog) <= 16.0 ? "met" : "missed");
  return 0;
}
