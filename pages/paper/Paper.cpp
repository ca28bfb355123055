/*
 * Runs the Paper page as a chain of lists: the size refills the sources, the source refills the
 * media, and the media refill the output bins. Each step writes its selection to the record and
 * removes choices the PPD's constraints rule out against the selections before it. OnSetActive
 * fills the sizes and starts the chain through OnSizeChosen, so every later list is rebuilt
 * whenever an earlier one changes. Leaving the page forces one-sided printing where needed and
 * writes the CustomSizes registry value. OnConfigure restores the custom fields unless the dialog
 * returns OK.
 */
#include "pages/paper/Paper.h"

#include <string>

#include "model/CodeTables.h"
#include "model/PpdDuplex.h"
#include "model/OptionCodes.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/paper/AdvancedPaperDlg.h"
#include "pages/paper/CustomPaperDlg.h"
#include "pages/paper/CustomSize.h"
#include "pages/paper/PaperCodes.h"
#include "resources/Dialogs.h"
#include "resources/ids/Paper.h"

namespace {

namespace ui = platform::ui;
using model::CodeTable;
using app::OptionCombo;

// Control ids of dialog 104, declared with its template.
using namespace resources::ids::paper;

constexpr app::HelpId kPaperHelpIds[] = {kDialog, kSize, kSource, kMedia, kBin, kAdvanced, kConfigure};

// A tray's InputSlot code must be this value for the tray to take the custom size.
constexpr int kMultipurpose = 257;     // paperSource: a multipurpose tray
// This code marks the fallback media entry added when no PPD media type is left.
constexpr int kPrinterDefault = 247;   // mediaType: the printer's default media
constexpr int kOneSided = 1;            // duplexMode: one-sided

constexpr const char* kPrinterDefaultText = "Druckerstandard";

// Appends an entry with its code as item data.
void AddEntry(ui::Control& list, const char* text, int code) {
  // When the add fails, there is no item to attach the code to.
  int index = list.AddString(text);
  if (index >= 0) list.SetItemData(index, static_cast<std::uint32_t>(code));
}

// "Installiert" / "Nicht installiert" for an installed-option flag.
const char* InstalledText(std::int64_t flag) { return flag ? "Installiert" : "Nicht installiert"; }

}  // namespace

CPaper::CPaper(app::DriverContext& context)
    : pages::DriverPage({kDialog, kPaperHelpIds}, context) {}

const ui::MessageMap* CPaper::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CPaper>({
      {kSize, ui::Notify::CloseUp, &CPaper::OnSizeChosen},
      {kSource, ui::Notify::CloseUp, &CPaper::OnSourceChosen},
      {kMedia, ui::Notify::CloseUp, &CPaper::OnMediaChosen},
      {kBin, ui::Notify::CloseUp, &CPaper::OnBinChosen},
      {kAdvanced, ui::Notify::Clicked, &CPaper::OnAdvanced},
      {kConfigure, ui::Notify::Clicked, &CPaper::OnConfigure},
  });
  return &map;
}

std::string CPaper::SelectedText(int id) const {
  ui::Control* list = GetDlgItem(id);
  std::string text;
  if (list && list->GetCurSel() >= 0) list->GetItemText(list->GetCurSel(), text);
  return text;
}

bool CPaper::OnSetActive() {
  const ppd::PpdDatabase* db = context_.database;
  ui::Control& sizes = Item(kSize);
  OptionCombo sizeList(sizes);
  const int paperSize = static_cast<int>(context_.record.GetInt("paperSize"));
  sizes.ResetContent();
  // The custom size is offered only when the PPD names a custom page size, and it goes first,
  // ahead of the PPD's sizes.
  if (db && db->Text(db->customPageSizeCode)) {
    AddEntry(sizes, paper::kCustomPaperName, paper::kCustomPaperSize);
    sizeList.FillFromFeature(db, "PageSize", model::PaperSizeTable, paperSize);
    // FillFromFeature selects by position among the PPD's sizes, which is
    // one off here; a code the list does not hold selects nothing.
    if (!sizeList.SelectCode(paperSize)) sizes.SetCurSel(-1);
  } else {
    // Without a custom size, the list holds only the PPD's sizes, and FillFromFeature's own
    // selection stands.
    sizeList.FillFromFeature(db, "PageSize", model::PaperSizeTable, paperSize);
  }
  // Starts the chain that refills the source, media and bin lists from this selection.
  OnSizeChosen();
  return PropertyPage::OnSetActive();
}

void CPaper::OnSizeChosen() {
  const ppd::PpdDatabase* db = context_.database;
  SettingsRecord& r = context_.record;
  // Without a choice the record keeps its code until the user picks a size.
  const bool chosen = Item(kSize).GetCurSel() >= 0;
  const int paperSize =
      chosen ? OptionCombo(Item(kSize)).SelectedCode() : static_cast<int>(r.GetInt("paperSize"));
  r.SetInt("paperSize", paperSize);

  ui::Control& sources = Item(kSource);
  OptionCombo sourceList(sources);
  sources.ResetContent();
  // The match-paper-size entry heads the source list whatever the size, so index 0 is always that
  // entry.
  AddEntry(sources, paper::kMatchPaperSizeText, paper::kMatchPaperSize);
  ui::Control& configure = Item(kConfigure);
  if (paperSize == paper::kCustomPaperSize) {
    configure.ShowWindow(true);
    configure.EnableWindow(true);
    // Only the multipurpose trays take the custom size; the last one is
    // chosen, "Papiergröße anpassen" when the PPD has trays but none of them.
    // A PPD without trays leaves the list without a selection.
    const ppd::PpdOption* option = nullptr;
    // Trays without a keyword or shown text are skipped. Each added tray gets kMultipurpose as
    // item data, so paperSource becomes 257 whichever tray is picked.
    if (db && db->FindOptions("InputSlot", &option)) {
      int last = 0;
      for (; option; option = db->NextOption(option)) {
        const char* keyword = db->Text(option->keyword);
        const char* text = db->ShownText(option);
        if (!keyword || !text) continue;
        if (CodeTable::CodeOf(model::InputSlotTable, keyword) != kMultipurpose) continue;
        last = sources.AddString(text);
        sources.SetItemData(last, kMultipurpose);
      }
      sources.SetCurSel(last);
    }
  } else {
    configure.ShowWindow(false);
    configure.EnableWindow(false);
    const int paperSource = static_cast<int>(r.GetInt("paperSource"));
    sourceList.FillFromFeature(db, "InputSlot", model::InputSlotTable, paperSource);
    sourceList.SelectCode(paperSource);
  }
  // Both branches are filtered by the size constraints and then by installed options before
  // OnSourceChosen reads the selection.
  app::RemoveConstrainedChoices(db, "PageSize", SelectedText(kSize).c_str(), sources, "InputSlot");
  app::FilterByInstalledOptions(db, r, sources, "InputSlot");
  OnSourceChosen();
}

void CPaper::OnSourceChosen() {
  const ppd::PpdDatabase* db = context_.database;
  SettingsRecord& r = context_.record;
  // The selection is read after the filters in OnSizeChosen, so the record holds what the list
  // still shows.
  r.SetInt("paperSource", OptionCombo(Item(kSource)).SelectedCode());

  ui::Control& media = Item(kMedia);
  OptionCombo mediaList(media);
  media.ResetContent();
  mediaList.FillFromFeature(db, "MediaType", model::MediaTypeTable, static_cast<int>(r.GetInt("mediaType")));
  // An empty list skips the filtering. If the filtering empties the list, the fallback entry below
  // still applies.
  if (media.GetCount() > 0) {
    app::RemoveConstrainedChoices(db, "InputSlot", SelectedText(kSource).c_str(), media, "MediaType");
    app::RemoveConstrainedChoices(db, "PageSize", SelectedText(kSize).c_str(), media, "MediaType");
  }
  if (media.GetCount() == 0) {
    // With no media left, a single entry with code 247 is selected, so mediaType is read from a
    // list that has a selection.
    AddEntry(media, kPrinterDefaultText, kPrinterDefault);
    media.SetCurSel(0);
  }
  OnMediaChosen();
}

void CPaper::OnMediaChosen() {
  const ppd::PpdDatabase* db = context_.database;
  SettingsRecord& r = context_.record;
  r.SetInt("mediaType", OptionCombo(Item(kMedia)).SelectedCode());

  ui::Control& bins = Item(kBin);
  OptionCombo binList(bins);
  bins.ResetContent();
  binList.FillFromFeature(db, "OutputBin", model::OutputBinTable, static_cast<int>(r.GetInt("outputBin")));
  if (bins.GetCount() > 0) {
    app::RemoveConstrainedChoices(db, "MediaType", SelectedText(kMedia).c_str(), bins, "OutputBin");
    app::RemoveConstrainedChoices(db, "PageSize", SelectedText(kSize).c_str(), bins, "OutputBin");
    // Installed-option flags become the texts the PPD's constraints compare against; any non-zero
    // flag counts as installed.
    app::RemoveConstrainedChoices(db, "Optionalstacker", InstalledText(r.GetInt("optionalStacker")), bins,
                                  "OutputBin");
    app::RemoveConstrainedChoices(db, "Optionalfinisher", InstalledText(r.GetInt("optionalFinisher")), bins,
                                  "OutputBin");
    app::RemoveConstrainedChoices(db, "OptionalMailbox", InstalledText(r.GetInt("optionalMailbox")), bins,
                                  "OutputBin");
  } else {
    // The flag is only ever set here, so after one empty bin list the list and its label stay
    // disabled on later rebuilds too.
    binListUnavailable_ = true;
  }
  if (binListUnavailable_) {
    bins.EnableWindow(false);
    if (ui::Control* label = GetDlgItem(kBinLabel)) label->EnableWindow(false);
  }
  // outputBin is written on both paths, so it follows the rebuilt list's selection even when the
  // user never opens the list.
  r.SetInt("outputBin", binList.SelectedCode());
}

void CPaper::OnBinChosen() {
  context_.record.SetInt("outputBin", OptionCombo(Item(kBin)).SelectedCode());
}

void CPaper::ForceSimplexOnConstraint(const char* keyword, const std::string& optionText) {
  // This only sets one-sided printing; a duplex setting the constraints allow is left as it is.
  if (model::ConstraintRulesOutDuplex(context_.database, keyword, optionText))
    context_.record.SetInt("duplexMode", kOneSided);
}

bool CPaper::OnKillActive() {
  // These steps run on every leave, so duplexMode is one-sided whenever the chosen size or media
  // rules out duplex, or the size is custom.
  ForceSimplexOnConstraint("PageSize", SelectedText(kSize));
  if (context_.record.GetInt("paperSize") == paper::kCustomPaperSize) context_.record.SetInt("duplexMode", kOneSided);
  ForceSimplexOnConstraint("MediaType", SelectedText(kMedia));
  // The value is written on every leave whatever the size, using the record's customWidth and
  // customHeight.
  paper::WriteCustomSizes(context_.record);
  return PropertyPage::OnKillActive();
}

void CPaper::OnAdvanced() {
  // The dialog's result is not checked.
  CAdvancedPaperDlg dialog(context_, this);
  dialog.DoModal();
}

void CPaper::OnConfigure() {
  SettingsRecord& r = context_.record;
  // These values are saved first so that any result other than OK puts them back. For example, a
  // cancel after switching the unit restores both the unit and the sizes.
  const float width = r.GetFloat("customWidth");
  const float height = r.GetFloat("customHeight");
  const std::int64_t unit = r.GetInt("customUnit");
  const std::uint16_t feed = r.FeedDirection();
  CCustomPaperDlg dialog(context_, this);
  if (dialog.DoModal() != ui::kIdOk) {
    r.SetFloat("customWidth", width);
    r.SetFloat("customHeight", height);
    r.SetInt("customUnit", unit);
    r.SetFeedDirection(feed);
  }
}
