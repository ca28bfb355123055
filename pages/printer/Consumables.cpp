#include "pages/printer/Consumables.h"

#include <algorithm>
#include <string>

#include "app/HelpIds.h"
#include "pages/printer/PrinterProbe.h"
#include "resources/Dialogs.h"
#include "resources/ids/Consumables.h"

using namespace resources::ids::consumables;

namespace {
namespace ui = platform::ui;
}  // namespace

// File-local names live in a namespace of their own: the pages library may
// be compiled as one unit.
namespace consumables_page {

constexpr app::HelpId kHelpIds[] = {kDialog, kRefresh};

// The capacity label is built in a 32-character buffer: longer texts are cut.
constexpr std::size_t kCapacityLabelChars = 31;

struct Group {
  std::int32_t firstKind;
  std::int32_t lastKind;
  const char* title;
};

}  // namespace consumables_page

CConsumables::CConsumables(app::DriverContext& context)
    : pages::DriverPage({kDialog, consumables_page::kHelpIds}, context) {}

const ui::MessageMap* CConsumables::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CConsumables>({
      {kRefresh, ui::Notify::Clicked, &CConsumables::OnRefreshClicked},
  });
  return &map;
}

bool CConsumables::OnInitDialog() {
  // Until the first answer is shown the page is drawn empty, not with the
  // template's placeholders ("Static", "NAME LABEL"): the window keeps
  // painting while the first query waits.
  SetDlgItemText(kTitleLine, "");
  SetDlgItemText(kFirstTitle, "");
  for (int slot = 0; slot < kSlots; ++slot)
    for (int base : {kSlotName, kSlotValue, kSlotBar, kSlotCapacity})
      if (ui::Control* c = GetDlgItem(base + slot)) c->ShowWindow(false);
  return pages::DriverPage::OnInitDialog();
}

bool CConsumables::OnSetActive() {
  Refresh();
  return PropertyPage::OnSetActive();
}

void CConsumables::OnRefreshClicked() { Refresh(); }

void CConsumables::Refresh() {
  const pages::PrinterProbe::Target target = pages::PrinterProbe::TargetOf(context_.record);
  // Whether the printer answered is not looked at: what did not answer is
  // shown empty.
  if (target.Askable()) probe_.Ask(target);
  FillPage(target.address);
}

void CConsumables::FillPage(const std::string& address) {
  auto show = [this](int id, bool visible) {
    if (ui::Control* c = GetDlgItem(id)) c->ShowWindow(visible);
  };
  auto showSlot = [&](int slot, bool visible) {
    for (int base : {kSlotName, kSlotValue, kSlotBar, kSlotCapacity}) show(base + slot, visible);
  };

  SetDlgItemText(kTitleLine, "Information \xFC" "ber Verbrauchsmaterial f\xFC" "r Drucker: " + address);
  show(kTitleLine, true);
  for (int slot = 0; slot < kSlots; ++slot) showSlot(slot, true);

  const std::int32_t count = probe_.Result(snmp::kStatusSupplyRows);
  const int rowsLooked = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(probe_.Rows().size()));
  const bool colour = context_.record.GetInt("colorDevice") != 0;
  const consumables_page::Group groups[] = {
      {snmp::kSupplyInputTray, snmp::kSupplyInputTray, "Eingangsf\xE4" "cher:"},
      {snmp::kSupplyOutputBin, snmp::kSupplyOutputBin, "Ausgangsf\xE4" "cher:"},
      {snmp::kSupplyTonerFirst, snmp::kSupplyTonerLast, colour ? "Toner :" : "Toner:"},
      {snmp::kSupplyMaintenanceFirst, snmp::kSupplyMaintenanceLast, "PM-Elemente:"},
  };

  int slot = 0;
  bool anyGroupShown = false;
  for (const consumables_page::Group& group : groups) {
    bool titled = false;
    for (int i = 0; i < rowsLooked; ++i) {
      const snmp::SupplyRow& row = probe_.Rows()[i];
      if (row.kind < group.firstKind || row.kind > group.lastKind) continue;
      // A toner of kind 4 is shown whatever its values; other rows need both.
      if (row.kind != snmp::kSupplyTonerFirst && (row.capacity == -1 || row.level == -1)) continue;
      if (!titled) {
        titled = true;
        if (!anyGroupShown) {
          anyGroupShown = true;
          SetDlgItemText(kFirstTitle, group.title);
        } else {
          // A heading row: the title in the name label, the rest hidden.
          SetDlgItemText(kSlotName + slot, group.title);
          for (int base : {kSlotValue, kSlotBar, kSlotCapacity}) show(base + slot, false);
          if (++slot == kSlots) return;
        }
      }
      SetDlgItemText(kSlotName + slot, row.name);
      ui::Control* bar = GetDlgItem(kSlotBar + slot);
      std::string capacity;
      if (row.capacity != 0) {
        bar->SetRange(0, static_cast<int>(static_cast<std::uint32_t>(row.capacity) & 0xFFFF));
        capacity = std::to_string(row.capacity) + " " + row.unit;
      } else {
        bar->SetRange(0, 100);
        capacity = row.unit;
      }
      if (capacity.size() > consumables_page::kCapacityLabelChars)
        capacity.resize(consumables_page::kCapacityLabelChars);
      SetDlgItemText(kSlotCapacity + slot, capacity);
      SetDlgItemInt(kSlotValue + slot, row.level);
      bar->SetPos(row.level);
      if (++slot == kSlots) return;  // every slot used: nothing more is shown or hidden
    }
  }
  if (!anyGroupShown) {
    SetDlgItemText(kFirstTitle, "Keine Information \xFC" "ber Verbrauchsmaterial erh\xE4" "ltlich");
    show(kTitleLine, false);
  }
  for (; slot < kSlots; ++slot) showSlot(slot, false);
}
