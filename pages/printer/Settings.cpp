/*
 * Runs the printer Settings page. Installable PPD options are split into possible and installed
 * lists according to their record flags. Add and Remove move an entry and set its flag. The SNMP
 * community, address and accounting edits are stored when they lose focus, and the first two also
 * re-probe the printer. Each probe sets state_ and the status line, and Quick configure, allowed
 * only after an answer, moves options by the supply rows and status scalars. Leaving the page
 * copies optionalBin into the shared tray flags of the listed models.
 */
#include "pages/printer/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/HelpIds.h"
#include "model/InstallableOptions.h"
#include "model/PpdOptions.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"
#include "resources/ids/Settings.h"

using namespace resources::ids::settings;

namespace {
namespace ui = platform::ui;
}  // namespace

// File-local names live in a namespace of their own: the pages library may
// be compiled as one unit.
namespace settings_page {

constexpr app::HelpId kHelpIds[] = {kDialog, kPossible, kAdd, kRemove, kInstalled, kQuickConfigure, kCommunity, kAddress, kStatusLine, kAuthor, kHost, kChargeNumber};

// Supply rows that tell whether an option is fitted: the row's name (lower
// case), the option's keyword, and the row kind that means fitted.
struct RowRule {
  // The row name is compared against the supply row's name after that name is lower-cased.
  const char* rowName;
  const char* keyword;
  std::int32_t fittedKind;
};
constexpr RowRule kRowRules[] = {
    {"optional", "OptionalBin", 2},   {"optional1", "OptionalBin", 2},
    {"optional2", "OptionalBin2", 2}, {"optional3", "OptionalBin3", 2},
    {"optional4", "OptionalBin4", 2}, {"optional5", "OptionalBin5", 2},
    {"mailbin1", "OptionalMailbox", 3}, {"envelope", "Optionalenvelope", 2},
};

// Models whose further trays share the first optional tray's flag: on
// leaving the page these flags take optionalBin's value.
struct TrayModel {
  const char* modelName;
  const char* sharedFlags[2];
};
// On leaving the page the flags of a matching model take optionalBin's value. A null entry is
// skipped.
constexpr TrayModel kTrayModels[] = {
    {"HALVOR-KVX ML2000", {"optionalBin2", nullptr}},
    {"HALVOR-KVX ML2400", {"optionalBin2", "optionalBin3"}},
    {"HALVOR-KVX CL3000", {"optionalBin6", "optionalBin7"}},
};

// ShowState indexes this array by the ProbeState value, so the entries must stay in that enum's
// order.
const char* const kStatusTexts[] = {
    "Pr\xFC" "fe, ob bidirektionale Druckerkommunikation m\xF6glich.",
    "Bidirektionale Druckerkommunikation ist aufgebaut.",
    "Keine bidirektionale Durckerkommunikation m\xF6glich.",
};

constexpr int kAddressChars = 15;  // printerAddress holds 15 characters and a NUL

}  // namespace settings_page

CSettings::CSettings(app::DriverContext& context)
    : pages::DriverPage({kDialog, settings_page::kHelpIds}, context) {}

const ui::MessageMap* CSettings::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CSettings>({
      {kPossible, ui::Notify::SelChange, &CSettings::OnPossibleSelected},
      {kInstalled, ui::Notify::SelChange, &CSettings::OnInstalledSelected},
      {kAdd, ui::Notify::Clicked, &CSettings::OnAddClicked},
      {kRemove, ui::Notify::Clicked, &CSettings::OnRemoveClicked},
      {kQuickConfigure, ui::Notify::Clicked, &CSettings::OnQuickConfigureClicked},
      {kCommunity, ui::Notify::KillFocus, &CSettings::OnCommunityLeft},
      {kAddress, ui::Notify::KillFocus, &CSettings::OnAddressLeft},
      {kAuthor, ui::Notify::KillFocus, &CSettings::OnAuthorLeft},
      {kHost, ui::Notify::KillFocus, &CSettings::OnHostLeft},
      {kChargeNumber, ui::Notify::KillFocus, &CSettings::OnChargeNumberLeft},
  });
  return &map;
}

bool CSettings::OnInitDialog() {
  ui::WaitCursor cursor;
  for (int id : {kAuthor, kHost, kChargeNumber}) Item(id).LimitText(63);
  Item(kCommunity).LimitText(31);
  // The record holds 15 characters of the address: a longer name cannot be
  // typed, rather than being cut into another host's name.
  Item(kAddress).LimitText(settings_page::kAddressChars);

  if (const ppd::PpdDatabase* db = context_.database) {
    // Only features known to the installable table are listed. Each entry's item data holds its
    // table index, which MoveItem and MarkFitted use to find the record flag and the entry.
    for (const ppd::PpdFeature* f = db->FirstInstallableFeature(); f; f = db->NextFeature(f)) {
      const char* keyword = db->Text(f->keyword);
      const int known = model::InstallableIndex(keyword);
      if (known < 0) continue;
      // An OpenUI statement without a translation shows its keyword.
      const char* text = db->Text(f->translation);
      if (!text || !*text) text = keyword;
      const bool fitted = context_.record.GetInt(model::kInstallableOptions[known].flag) != 0;
      ui::Control& list = Item(fitted ? kInstalled : kPossible);
      list.SetItemData(list.AddString(text), static_cast<std::uint32_t>(known));
    }
  }
  // Both buttons stay disabled until an entry of either list is selected.
  Enable(kAdd, false);
  Enable(kRemove, false);
  // The probe at init sets the status line and enables Quick configure only if the printer
  // answered.
  Probe();
  return pages::DriverPage::OnInitDialog();
}

bool CSettings::OnSetActive() {
  const SettingsRecord& r = context_.record;
  SetDlgItemText(kCommunity, r.GetText("snmpCommunity"));
  SetDlgItemText(kAddress, r.GetText("printerAddress"));
  SetDlgItemText(kAuthor, r.GetText("accountAuthor"));
  SetDlgItemText(kHost, r.GetText("accountHost"));
  SetDlgItemText(kChargeNumber, r.GetText("accountChargeNumber"));
  return PropertyPage::OnSetActive();
}

bool CSettings::OnKillActive() {
  SettingsRecord& r = context_.record;
  const std::string model = r.GetText("modelName");
  for (const settings_page::TrayModel& m : settings_page::kTrayModels) {
    if (model != m.modelName) continue;
    // For example, with the second model listed and optionalBin 1, optionalBin2 and optionalBin3
    // both become 1.
    const auto bin = r.GetInt("optionalBin");
    for (const char* flag : m.sharedFlags)
      if (flag) r.SetInt(flag, bin);
  }
  return PropertyPage::OnKillActive();
}

void CSettings::OnPossibleSelected() {
  // Selecting in one list enables only the button that moves out of that list.
  Enable(kAdd, true);
  Enable(kRemove, false);
}

void CSettings::OnInstalledSelected() {
  Enable(kAdd, false);
  Enable(kRemove, true);
}

void CSettings::MoveItem(int from, int to, int index, bool fitted) {
  // A negative index, as when no entry is selected, changes nothing.
  if (index < 0) return;
  ui::Control& source = Item(from);
  ui::Control& target = Item(to);
  const std::string text = source.GetItemText(index);
  const std::uint32_t data = source.GetItemData(index);
  source.DeleteString(index);
  target.SetItemData(target.AddString(text), data);
  // The record flag is set only when the item data is a valid table index.
  if (data < std::size(model::kInstallableOptions))
    context_.record.SetInt(model::kInstallableOptions[data].flag, fitted ? 1 : 0);
}

void CSettings::OnAddClicked() {
  MoveItem(kPossible, kInstalled, Item(kPossible).GetCurSel(), true);
  Enable(kAdd, false);
  // The focus returns to the source list. Add stays disabled until a new selection is made.
  GotoDlgCtrl(kPossible);
}

void CSettings::OnRemoveClicked() {
  MoveItem(kInstalled, kPossible, Item(kInstalled).GetCurSel(), false);
  Enable(kRemove, false);
  GotoDlgCtrl(kInstalled);
}

void CSettings::MarkFitted(const char* keyword, bool fitted) {
  // The entry is looked for only in the list it would leave. An unknown keyword, or an entry
  // already in the target list, changes nothing, so repeated calls are harmless.
  const int known = model::InstallableIndex(keyword);
  if (known < 0) return;
  const int from = fitted ? kPossible : kInstalled;
  ui::Control& source = Item(from);
  for (int i = 0; i < source.GetCount(); ++i) {
    if (source.GetItemData(i) == static_cast<std::uint32_t>(known)) {
      MoveItem(from, fitted ? kInstalled : kPossible, i, fitted);
      return;
    }
  }
}

void CSettings::OnCommunityLeft() {
  context_.record.SetText("snmpCommunity", GetDlgItemText(kCommunity));
  Probe();
}

void CSettings::OnAddressLeft() {
  // After this, Probe shows in the edit the address TargetOf found. When the edit was emptied,
  // that is a freshly looked-up address.
  context_.record.SetText("printerAddress", GetDlgItemText(kAddress));
  Probe();
}

void CSettings::OnAuthorLeft() { context_.record.SetText("accountAuthor", GetDlgItemText(kAuthor)); }
void CSettings::OnHostLeft() { context_.record.SetText("accountHost", GetDlgItemText(kHost)); }
void CSettings::OnChargeNumberLeft() {
  context_.record.SetText("accountChargeNumber", GetDlgItemText(kChargeNumber));
}

void CSettings::ShowState(ProbeState state) {
  state_ = state;
  SetDlgItemText(kStatusLine, settings_page::kStatusTexts[state]);
}

void CSettings::Probe() {
  const pages::PrinterProbe::Target target = pages::PrinterProbe::TargetOf(context_.record);
  SetDlgItemText(kAddress, target.address);
  if (target.Askable()) {
    // The checking text is set before the blocking Ask and replaced by its outcome.
    ShowState(kChecking);
    ShowState(probe_.Ask(target) ? kAnswers : kNoCommunication);
  } else {
    ShowState(kNoCommunication);
  }
  Enable(kQuickConfigure, state_ == kAnswers);
}

void CSettings::OnQuickConfigureClicked() {
  GotoDlgCtrl(kQuickConfigure);  // an edit that had the focus is stored (and probes) first
  QuickConfigure();
}

void CSettings::QuickConfigure() {
  // The probe that the focus change may just have run decides here. Without an answer nothing
  // moves.
  if (state_ != kAnswers) return;
  const ppd::PpdDatabase* db = context_.database;

  // Supply rows that name an optional tray or bin.
  if (db) {
    for (const ppd::PpdFeature* f = db->FirstInstallableFeature(); f; f = db->NextFeature(f)) {
      const char* keyword = db->Text(f->keyword);
      if (!keyword) continue;
      for (const snmp::SupplyRow& row : probe_.Rows()) {
        std::string name(row.name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const settings_page::RowRule& rule : settings_page::kRowRules) {
          // A rule applies only when both the lower-cased row name and the feature keyword match.
          // For example, a row "Optional2" of kind 2 with capacity 500 marks OptionalBin2 fitted,
          // and a not-fitted kind removes it. Any other kind leaves the entry where it is.
          if (name != rule.rowName || std::strcmp(keyword, rule.keyword) != 0) continue;
          if (row.kind == rule.fittedKind && row.capacity != 0)
            MarkFitted(keyword, true);
          else if (row.kind == snmp::kSupplyTrayNotFitted)
            MarkFitted(keyword, false);
        }
      }
    }
  }

  // The scalars decide four options either way.
  auto result = [this](snmp::PrinterStatusEntry entry) { return probe_.Result(entry); };
  // A scalar of -1 means it was not answered, so the option is moved to the possible list.
  MarkFitted("OptionalDisk", result(snmp::kStatusDisk) != -1);
  MarkFitted("Optionalduplexer", result(snmp::kStatusDuplex) != -1);
  MarkFitted("Optionalstacker", result(snmp::kStatusStacker) != -1);
  // Multiresolution needs a value above 1: 1 leaves it unfitted, 2 fits it.
  MarkFitted("Optionalmultires", result(snmp::kStatusMultiResolution) > 1);

  // An option that a reported choice needs ("Nicht installiert" forbids the
  // choice) is fitted when the printer reports that choice's row with a level.
  if (db) {
    // The reported row count is clamped to the table. For example, 30 with a 20-row table gives
    // 20, and -1 gives 0.
    const int count = std::clamp<std::int32_t>(result(snmp::kStatusSupplyRows), 0,
                                                static_cast<std::int32_t>(probe_.Rows().size()));
    for (const ppd::PpdFeature* f = db->FirstInstallableFeature(); f; f = db->NextFeature(f)) {
      const char* keyword = db->Text(f->keyword);
      if (!keyword) continue;
      const bool reported =
          model::AnyConstraint(db, keyword, "Nicht installiert", [&](const char*, const char* otherOption) {
            if (!otherOption) return false;
            // Row names are compared exactly, with case, against the constrained option.
            for (int i = 0; i < count; ++i)
              if (std::strcmp(probe_.Rows()[i].name, otherOption) == 0 && probe_.Rows()[i].level != -1) return true;
            return false;
          });
      // This pass only fits options and never removes one.
      if (reported) MarkFitted(keyword, true);
    }
  }
}
