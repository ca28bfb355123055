/*
 * Runs the Layout page. Each handler writes one field of the working record and redraws the
 * preview. OnSetActive rebuilds every control from the record and the PPD, and the pages-per-sheet
 * handler calls it again, so a booklet choice reshapes the duplex buttons. OnInitDialog hides the
 * stapling controls when the PPD has no AdvStaple feature, and marks a built-in duplex unit in the
 * record. OnSetActive later reads that mark through optionalDuplexer.
 */
#include "pages/paper/Layout.h"


#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "model/OptionCodes.h"
#include "model/PpdDuplex.h"
#include "pages/paper/LayoutPreview.h"
#include "resources/Dialogs.h"
#include "resources/ids/Layout.h"

namespace {

namespace ui = platform::ui;
using model::CodeTable;
using app::OptionCombo;

// Control ids of dialog 103, declared with its template.
using namespace resources::ids::layout;

constexpr app::HelpId kHelpIds[] = {kDialog,         kPortrait,     kLandscape,        kRotatedLandscape, kSimplex,
                                    kLongEdge,       kShortEdge,    kPagesPerSheet,    kBorders,          kStaple,
                                    kOffsetStacking, kPreviewFrame, kOrientationGroup, kStapleGroup};

// A booklet needs two-sided printing: OnSetActive ties this value to long-edge binding, and
// OnSimplex replaces it with 2.
constexpr int kBooklet = 99;       // pagesPerSheet of booklet printing
// A custom size forces one-sided printing in OnSetActive, as the Paper page's leave step does.
constexpr int kCustomPaper = 257;  // paperSize of the custom paper size

}  // namespace

CLayout::CLayout(app::DriverContext& context)
    : pages::DriverPage({kDialog, kHelpIds}, context) {}

const ui::MessageMap* CLayout::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CLayout>({
      {kPortrait, ui::Notify::Clicked, &CLayout::OnPortrait},
      {kLandscape, ui::Notify::Clicked, &CLayout::OnLandscape},
      {kRotatedLandscape, ui::Notify::Clicked, &CLayout::OnRotatedLandscape},
      {kSimplex, ui::Notify::Clicked, &CLayout::OnSimplex},
      {kLongEdge, ui::Notify::Clicked, &CLayout::OnLongEdge},
      {kShortEdge, ui::Notify::Clicked, &CLayout::OnShortEdge},
      {kPagesPerSheet, ui::Notify::CloseUp, &CLayout::OnPagesPerSheetClosed},
      {kBorders, ui::Notify::Clicked, &CLayout::OnBordersClicked},
      {kStaple, ui::Notify::CloseUp, &CLayout::OnStapleClosed},
      {kOffsetStacking, ui::Notify::Clicked, &CLayout::OnOffsetStackingClicked},
  });
  return &map;
}

bool CLayout::OnInitDialog() {
  // Without a PPD nothing is hidden or marked, but the preview is still drawn from the record's
  // fields.
  if (const ppd::PpdDatabase* db = context_.database) {
    if (!app::HasFeature(db, "AdvStaple")) {
      for (int id : {kStaple, kOffsetStacking, kStapleGroup})
        if (ui::Control* c = GetDlgItem(id)) c->ShowWindow(false);
    }
    // A printer with a duplex feature (Duplex or a maker's own) but no
    // installable duplex unit has the unit built in.
    if (!app::HasFeature(db, "Optionalduplexer") && model::FindPpdDuplex(db))
      SetField("optionalDuplexer", 1);
  }
  UpdatePreview();
  return pages::DriverPage::OnInitDialog();
}

// Because the result is always true, the early returns after each call in OnSetActive never run. A
// code without a PPD option gives an empty text, and the constraint helpers receive it as is.
bool CLayout::CurrentOptionText(const char* feature, const CodeTable& table, int code, std::string& text) const {
  text.clear();
  const ppd::PpdDatabase* db = context_.database;
  if (const ppd::PpdOption* option = model::OptionWithCode(db, feature, table, code))
    if (const char* shown = db->ShownText(option)) text = shown;
  return true;
}

bool CLayout::OnSetActive() {
  const ppd::PpdDatabase* db = context_.database;
  // Without a PPD or a PageSize feature, only the base activation runs and the controls keep what
  // they last showed.
  if (!db || !app::HasFeature(db, "PageSize")) return PropertyPage::OnSetActive();

  std::string paperText, binText, mediaText;
  if (!CurrentOptionText("PageSize", model::PaperSizeTable, Field("paperSize"), paperText))
    return PropertyPage::OnSetActive();
  if (!CurrentOptionText("OutputBin", model::OutputBinTable, Field("outputBin"), binText))
    return PropertyPage::OnSetActive();

  // Stapling.
  ui::Control& staple = Item(kStaple);
  OptionCombo stapleList(staple);
  // Without a stacker, stapling and offset stacking are disabled and cleared in the record. The
  // list is still filled so that code 0 can be selected in it.
  if (Field("optionalStacker") == 0) {
    Enable(kStaple, false);
    Enable(kOffsetStacking, false);
    staple.ResetContent();
    stapleList.FillFromFeature(db, "AdvStaple", model::AdvStapleTable, Field("staple"));
    SetField("staple", 0);
    stapleList.SelectCode(0);
    CheckDlgButton(kOffsetStacking, 0);
  } else {
    Enable(kStaple, true);
    Enable(kOffsetStacking, true);
    CheckDlgButton(kOffsetStacking, Field("offsetStacking") ? 1 : 0);
    staple.ResetContent();
    stapleList.FillFromFeature(db, "AdvStaple", model::AdvStapleTable, Field("staple"));
    stapleList.SelectCode(Field("staple"));
    // Constraint filtering runs after the selection, so the staple code is read back from the list
    // afterwards rather than kept from the record.
    app::RemoveConstrainedChoices(db, "PageSize", paperText.c_str(), staple, "AdvStaple");
    app::RemoveConstrainedChoices(db, "OutputBin", binText.c_str(), staple, "AdvStaple");
    // An empty list (no AdvStaple feature) selects nothing: no stapling then,
    // rather than the "no choice" pattern in a field the driver reads as a
    // staple position.
    int code = stapleList.SelectedCode();
    SetField("staple", code < 0 ? 0 : code);
    UpdatePreview();
  }

  // Pages per sheet.
  ui::Control& pages = Item(kPagesPerSheet);
  OptionCombo pagesList(pages);
  pages.ResetContent();
  // The list is filled from the fixed table, not the PPD. The booklet entry is removed further
  // down when there is no duplex unit or simplex is forced.
  pagesList.FillFromTable(model::PagesPerSheetTable, 0);
  pagesList.SelectCode(Field("pagesPerSheet"));
  // One page per sheet has no borders to print, so the option is disabled and cleared. Other
  // values do not enable it here; OnPagesPerSheetClosed does.
  if (Field("pagesPerSheet") == 1) {
    Enable(kBorders, false);
    SetField("printPageBorders", 0);
  }
  CheckDlgButton(kBorders, Field("printPageBorders") ? 1 : 0);

  const bool duplexUnit = Field("optionalDuplexer") != 0;
  // Without a duplex unit booklets are impossible. If the booklet was selected, removing it also
  // moves pagesPerSheet to the new selection before the preview is picked.
  if (!duplexUnit) RemoveBooklet();

  int orientation = Field("orientation");
  // Orientation 1 is portrait, 2 is landscape, and any other value (270 from OnRotatedLandscape)
  // is rotated landscape.
  CheckRadioButton(kPortrait, kRotatedLandscape,
                   orientation == 1 ? kPortrait : orientation == 2 ? kLandscape : kRotatedLandscape);

  // With no duplex unit, simplex is set and all three duplex buttons are disabled, so the
  // constraint checks below are not needed.
  if (!duplexUnit) {
    SetField("duplexMode", 1);
    CheckRadioButton(kSimplex, kShortEdge, kSimplex);
    for (int id : {kSimplex, kLongEdge, kShortEdge}) Enable(id, false);
    UpdatePreview();
    return PropertyPage::OnSetActive();
  }

  for (int id : {kSimplex, kLongEdge, kShortEdge}) Enable(id, true);
  // When the PPD's constraints rule out duplex for the given option, one-sided printing is forced.
  auto forceOnConstraint = [&](const char* keyword, const std::string& optionText) {
    if (model::ConstraintRulesOutDuplex(db, keyword, optionText)) ForceSimplex();
  };
  forceOnConstraint("PageSize", paperText);
  if (!CurrentOptionText("MediaType", model::MediaTypeTable, Field("mediaType"), mediaText))
    return PropertyPage::OnSetActive();
  // MediaType is checked only when the PPD has that feature.
  if (app::HasFeature(db, "MediaType")) forceOnConstraint("MediaType", mediaText);

  if (Field("paperSize") == kCustomPaper) ForceSimplex();

  // This step runs after the forcing steps. ForceSimplex removes the booklet entry and moves
  // pagesPerSheet off 99, so a forced simplex is never turned into long-edge binding here.
  if (Field("pagesPerSheet") == kBooklet) {
    Enable(kShortEdge, false);
    SetField("duplexMode", 2);  // booklets are bound on the long edge
    UpdatePreview();
  }

  int duplex = Field("duplexMode");
  // duplexMode 1 checks simplex, 2 checks long edge, and any other value checks short edge, as the
  // preview rows do.
  CheckRadioButton(kSimplex, kShortEdge, duplex == 1 ? kSimplex : duplex == 2 ? kLongEdge : kShortEdge);
  UpdatePreview();
  return PropertyPage::OnSetActive();
}

// ForceSimplex is called after OnSetActive has enabled the buttons, so this disabling holds until
// the next rebuild.
void CLayout::ForceSimplex() {
  SetField("duplexMode", 1);
  Enable(kLongEdge, false);
  Enable(kShortEdge, false);
  RemoveBooklet();
}

void CLayout::RemoveBooklet() {
  ui::Control& pages = Item(kPagesPerSheet);
  // The entry is found by its table name. If code 99 has no name, nothing is removed.
  const char* booklet = CodeTable::NameOf(model::PagesPerSheetTable, kBooklet);
  int found = booklet ? pages.FindString(-1, booklet) : ui::kListError;
  if (found >= 0) {
    int selected = pages.GetCurSel();
    pages.DeleteString(found);
    // Deleting a selected booklet entry selects index 0, and the field takes that entry's code
    // below.
    if (found == selected) pages.SetCurSel(0);
  }
  int code = OptionCombo(pages).SelectedCode();
  // With no selection at all the field keeps its value.
  if (code >= 0) SetField("pagesPerSheet", code);
}

void CLayout::UpdatePreview() {
  ui::Control* picture = GetDlgItem(kPreview);
  if (!picture) return;
  int id = pages::LayoutPreviewId(Field("orientation"), Field("duplexMode"), Field("pagesPerSheet"));
  auto bitmap = pages::LayoutPreviewBitmap(id);
  picture->SetImageId(id);
  picture->SetBitmap(bitmap);
  // The picture takes the bitmap's size and sits in the middle of the frame.
  if (ui::Control* frame = GetDlgItem(kPreviewFrame); frame && bitmap) {
    ui::Rect f = frame->GetRectInParent();
    // The bitmap is centred with integer halves. A 100 by 80 frame at (10, 10) and a 96-pixel
    // bitmap give left 12 and top 2, so a bitmap taller than the frame overhangs it evenly.
    int left = f.left + (f.Width() - bitmap->width) / 2;
    int top = f.top + (f.Height() - bitmap->height) / 2;
    picture->MoveWindow(ui::Rect{left, top, left + bitmap->width, top + bitmap->height});
  }
}

void CLayout::OnPortrait() {
  SetField("orientation", 1);
  UpdatePreview();
}

void CLayout::OnLandscape() {
  SetField("orientation", 2);
  UpdatePreview();
}

void CLayout::OnRotatedLandscape() {
  // Rotated landscape is stored as 270, and the preview treats it like any other landscape value.
  SetField("orientation", 270);
  UpdatePreview();
}

void CLayout::OnSimplex() {
  // Booklets need two-sided printing, so choosing simplex falls back to two pages per sheet in
  // both the record and the list.
  if (Field("pagesPerSheet") == kBooklet) {
    SetField("pagesPerSheet", 2);
    OptionCombo(Item(kPagesPerSheet)).SelectCode(2);
  }
  SetField("duplexMode", 1);
  UpdatePreview();
}

void CLayout::OnLongEdge() {
  SetField("duplexMode", 2);
  UpdatePreview();
}

void CLayout::OnShortEdge() {
  SetField("duplexMode", 3);
  UpdatePreview();
}

void CLayout::OnPagesPerSheetClosed() {
  int code = OptionCombo(Item(kPagesPerSheet)).SelectedCode();
  if (code >= 0) SetField("pagesPerSheet", code);
  // Code 1 disables and clears borders. Any other result, including no selection, enables the
  // button.
  if (code == 1) {
    Enable(kBorders, false);
    CheckDlgButton(kBorders, 0);
    SetField("printPageBorders", 0);
  } else {
    Enable(kBorders, true);
  }
  // This rebuilds the whole page, so a booklet choice disables the short edge and sets long-edge
  // binding, and the preview follows.
  OnSetActive();
}

void CLayout::OnBordersClicked() {
  // Only a fully checked state counts as on.
  SetField("printPageBorders", IsDlgButtonChecked(kBorders) == 1 ? 1 : 0);
  UpdatePreview();
}

void CLayout::OnStapleClosed() {
  int code = OptionCombo(Item(kStaple)).SelectedCode();
  // With no selection the record keeps its staple code.
  if (code >= 0) SetField("staple", code);
  UpdatePreview();
}

void CLayout::OnOffsetStackingClicked() {
  SetField("offsetStacking", IsDlgButtonChecked(kOffsetStacking) == 1 ? 1 : 0);
  UpdatePreview();
}
