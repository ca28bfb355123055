#include "pages/paper/Layout.h"

#include <cstring>

#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "model/OptionCodes.h"
#include "model/PpdDuplex.h"
#include "pages/paper/LayoutPreview.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;
using model::CodeTable;
using app::OptionCombo;

// Control ids of dialog 103.
constexpr int kPortrait = 1000;
constexpr int kLandscape = 1001;
constexpr int kRotatedLandscape = 1002;
constexpr int kSimplex = 1003;
constexpr int kLongEdge = 1004;
constexpr int kShortEdge = 1005;
constexpr int kPagesPerSheet = 1006;
constexpr int kBorders = 1007;
constexpr int kStaple = 1008;
constexpr int kOffsetStacking = 1009;
constexpr int kPreviewFrame = 1010;
constexpr int kPreview = 1011;
constexpr int kStapleGroup = 1013;

constexpr app::HelpId kHelpIds[] = {103, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1012, 1013};

constexpr int kBooklet = 99;       // pagesPerSheet of booklet printing
constexpr int kCustomPaper = 257;  // paperSize of the custom paper size

}  // namespace

CLayout::CLayout(app::DriverContext& context)
    : PropertyPage(resources::Dialog(resources::kLayoutPage)), context_(context) {}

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

int CLayout::Field(const char* name) const { return static_cast<int>(context_.record.GetInt(name)); }

void CLayout::SetField(const char* name, int value) { context_.record.SetInt(name, value); }

void CLayout::Enable(int id, bool enable) {
  if (ui::Control* c = GetDlgItem(id)) c->EnableWindow(enable);
}

bool CLayout::OnInitDialog() {
  app::RegisterHelpIds(*this, kHelpIds);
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
  return PropertyPage::OnInitDialog();
}

bool CLayout::CurrentOptionText(const char* feature, const CodeTable& table, int code, std::string& text) const {
  text.clear();
  const ppd::PpdDatabase* db = context_.database;
  if (const ppd::PpdOption* option = model::OptionWithCode(db, feature, table, code))
    if (const char* shown = db->ShownText(option)) text = shown;
  return true;
}

bool CLayout::OnSetActive() {
  const ppd::PpdDatabase* db = context_.database;
  if (!db || !app::HasFeature(db, "PageSize")) return PropertyPage::OnSetActive();

  std::string paperText, binText, mediaText;
  if (!CurrentOptionText("PageSize", model::PaperSizeTable, Field("paperSize"), paperText))
    return PropertyPage::OnSetActive();
  if (!CurrentOptionText("OutputBin", model::OutputBinTable, Field("outputBin"), binText))
    return PropertyPage::OnSetActive();

  // Stapling.
  ui::Control& staple = *GetDlgItem(kStaple);
  OptionCombo stapleList(staple);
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
  ui::Control& pages = *GetDlgItem(kPagesPerSheet);
  OptionCombo pagesList(pages);
  pages.ResetContent();
  pagesList.FillFromTable(model::PagesPerSheetTable, 0);
  pagesList.SelectCode(Field("pagesPerSheet"));
  if (Field("pagesPerSheet") == 1) {
    Enable(kBorders, false);
    SetField("printPageBorders", 0);
  }
  CheckDlgButton(kBorders, Field("printPageBorders") ? 1 : 0);

  const bool duplexUnit = Field("optionalDuplexer") != 0;
  if (!duplexUnit) RemoveBooklet();

  int orientation = Field("orientation");
  CheckRadioButton(kPortrait, kRotatedLandscape,
                   orientation == 1 ? kPortrait : orientation == 2 ? kLandscape : kRotatedLandscape);

  if (!duplexUnit) {
    SetField("duplexMode", 1);
    CheckRadioButton(kSimplex, kShortEdge, kSimplex);
    for (int id : {kSimplex, kLongEdge, kShortEdge}) Enable(id, false);
    UpdatePreview();
    return PropertyPage::OnSetActive();
  }

  for (int id : {kSimplex, kLongEdge, kShortEdge}) Enable(id, true);
  const std::optional<model::PpdDuplex> duplexFeature = model::FindPpdDuplex(db);
  auto forceOnConstraint = [&](const char* keyword, const std::string& optionText) {
    if (!duplexFeature) return;
    int cursor = 0;
    const char* otherKeyword = nullptr;
    const char* otherOption = nullptr;
    while (db->NextConstraint(keyword, optionText.c_str(), &otherKeyword, &otherOption, &cursor)) {
      if (otherKeyword && duplexFeature->feature == otherKeyword) ForceSimplex();
    }
  };
  forceOnConstraint("PageSize", paperText);
  if (!CurrentOptionText("MediaType", model::MediaTypeTable, Field("mediaType"), mediaText))
    return PropertyPage::OnSetActive();
  if (app::HasFeature(db, "MediaType")) forceOnConstraint("MediaType", mediaText);

  if (Field("paperSize") == kCustomPaper) ForceSimplex();

  if (Field("pagesPerSheet") == kBooklet) {
    Enable(kShortEdge, false);
    SetField("duplexMode", 2);  // booklets are bound on the long edge
    UpdatePreview();
  }

  int duplex = Field("duplexMode");
  CheckRadioButton(kSimplex, kShortEdge, duplex == 1 ? kSimplex : duplex == 2 ? kLongEdge : kShortEdge);
  UpdatePreview();
  return PropertyPage::OnSetActive();
}

void CLayout::ForceSimplex() {
  SetField("duplexMode", 1);
  Enable(kLongEdge, false);
  Enable(kShortEdge, false);
  RemoveBooklet();
}

void CLayout::RemoveBooklet() {
  ui::Control& pages = *GetDlgItem(kPagesPerSheet);
  const char* booklet = CodeTable::NameOf(model::PagesPerSheetTable, kBooklet);
  int found = booklet ? pages.FindString(-1, booklet) : ui::kListError;
  if (found >= 0) {
    int selected = pages.GetCurSel();
    pages.DeleteString(found);
    if (found == selected) pages.SetCurSel(0);
  }
  int code = OptionCombo(pages).SelectedCode();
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
  SetField("orientation", 270);
  UpdatePreview();
}

void CLayout::OnSimplex() {
  if (Field("pagesPerSheet") == kBooklet) {
    SetField("pagesPerSheet", 2);
    OptionCombo(*GetDlgItem(kPagesPerSheet)).SelectCode(2);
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
  int code = OptionCombo(*GetDlgItem(kPagesPerSheet)).SelectedCode();
  if (code >= 0) SetField("pagesPerSheet", code);
  if (code == 1) {
    Enable(kBorders, false);
    CheckDlgButton(kBorders, 0);
    SetField("printPageBorders", 0);
  } else {
    Enable(kBorders, true);
  }
  OnSetActive();
}

void CLayout::OnBordersClicked() {
  SetField("printPageBorders", IsDlgButtonChecked(kBorders) == 1 ? 1 : 0);
  UpdatePreview();
}

void CLayout::OnStapleClosed() {
  int code = OptionCombo(*GetDlgItem(kStaple)).SelectedCode();
  if (code >= 0) SetField("staple", code);
  UpdatePreview();
}

void CLayout::OnOffsetStackingClicked() {
  SetField("offsetStacking", IsDlgButtonChecked(kOffsetStacking) == 1 ? 1 : 0);
  UpdatePreview();
}
