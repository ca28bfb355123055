/*
 * Fills and runs the Info page. At init it registers the help ids, writes the product text,
 * centres the drawn picture above that text, and makes the two address buttons owner-drawn so that
 * their DrawItem entries reach OnDrawAddress. Clicks on those buttons hand a fixed address to
 * OpenWebAddress. The reset button works only on the shared context: it resets the record and
 * copies the default font substitution table for the printer the record names.
 */
#include "pages/printer/About.h"

#include "app/HelpIds.h"
#include "model/SettingsReset.h"
#include "model/FontSubstitutionTable.h"
#include "pages/printer/AboutPicture.h"
#include "pages/printer/WebAddress.h"
#include "resources/AboutTexts.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

// Control ids of dialog 120.
constexpr int kProductText = 1100;
constexpr int kWebSite = 1101;
constexpr int kReset = 1102;
constexpr int kWebShop = 1103;
constexpr int kPicture = 1104;

constexpr app::HelpId kHelpIds[] = {120, 1100, 1101, 1102, 1103};

constexpr std::uint32_t kFaceGray = 0xC0C0C0;    // button face
constexpr std::uint32_t kAddressBlue = 0x0000FF;  // red 0, green 0, blue 255

}  // namespace

CAbout::CAbout(app::DriverContext& context)
    : PropertyPage(resources::Dialog(resources::kAboutPage)), context_(context) {}

const ui::MessageMap* CAbout::GetMessageMap() const {
  // The two address buttons share one draw handler. Each is listed for both Clicked and DrawItem.
  static const ui::MessageMap map = ui::MakeMessageMap<CAbout>({
      {kWebSite, ui::Notify::Clicked, &CAbout::OnWebSite},
      {kWebShop, ui::Notify::Clicked, &CAbout::OnWebShop},
      {kReset, ui::Notify::Clicked, &CAbout::OnReset},
      {kWebSite, ui::Notify::DrawItem, &CAbout::OnDrawAddress},
      {kWebShop, ui::Notify::DrawItem, &CAbout::OnDrawAddress},
  });
  return &map;
}

std::string CAbout::ProductText() {
  // Each later entry gets its own CR LF before it, so the empty entries become blank lines and the
  // text never ends with a line break.
  std::string text = "Postscript Treiber Version 3.0.2 f\xFCr Windows\xAE Millennium/98/95 Drucker3.1.3";
  for (const char* line : {"", resources::kNoticeHeading, resources::kMakerNotice, "", resources::kDriverFirm,
                           resources::kPlatformNotice})
    text.append("\r\n").append(line);
  return text;
}

bool CAbout::OnInitDialog() {
  app::RegisterHelpIds(*this, kHelpIds);
  SetDlgItemText(kProductText, ProductText());
  PlacePicture();
  // Without the owner-draw style the DrawItem entries of the message map would never be called for
  // these buttons.
  for (int id : {kWebSite, kWebShop})
    if (ui::Control* c = GetDlgItem(id)) c->ModifyStyle(0, ui::style::kOwnerDraw);
  return PropertyPage::OnInitDialog();
}

void CAbout::PlacePicture() {
  ui::Control* picture = GetDlgItem(kPicture);
  ui::Control* edit = GetDlgItem(kProductText);
  // Without either control the picture keeps its place from the template.
  if (!picture || !edit) return;
  auto bitmap = pages::AboutPicture();
  picture->SetImageId(pages::kAboutPictureId);
  picture->SetBitmap(bitmap);
  const int w = bitmap->width, h = bitmap->height;
  const ui::Rect page = GetWindowRect();
  const ui::Rect text = edit->GetWindowRect();
  // The picture is centred across the page's width, with an odd remainder going to the right. For
  // example, a 400-pixel page and a 96-pixel picture give x = (400 - 96 + 1) / 2 = 152.
  const int x = (page.Width() - w + 1) / 2;
  // The picture sits at the middle of the gap between the page top and the text top. For example,
  // page.top 100, text.top 300 and height 72 give y = (300 - 72 - 100) / 2 = 64. The picture then
  // spans 64 to 136, with 64 pixels left before the text at 200.
  const int y = (text.top - h - page.top) / 2;
  picture->MoveWindow(ui::Rect{x, y, x + w, y + h});
}

void CAbout::OnWebSite() { pages::OpenWebAddress(resources::kWebSiteAddress); }

void CAbout::OnWebShop() { pages::OpenWebAddress(resources::kWebShopAddress); }

void CAbout::OnReset() {
  // No confirmation: the record goes back to its defaults at once, and the
  // printer's substitution table to its default copy. The other pages show
  // the values the next time they become active.
  model::ResetSettingsRecord(context_.record, context_.database, context_.watermarkEditMode);
  // The record has just been reset, so this reads printerName from the reset record.
  model::CopyDefaultFontSubstitution(context_.record.GetText("printerName"));
}

void CAbout::OnDrawAddress(const ui::Notification& n) {
  // A notification without draw data, a context or a control draws nothing.
  if (!n.draw || !n.draw->dc || !n.control) return;
  ui::DrawContext& dc = *n.draw->dc;
  const ui::Rect& r = n.draw->rect;
  // The face is filled first so that the frame and the caption are drawn over it, not covered by
  // it.
  dc.FillRect(r, kFaceGray);
  dc.DrawButtonFrame(r, n.draw->pressed);
  dc.DrawText(n.control->GetWindowText(), r, kAddressBlue, ui::TextAlign::Center);
}
