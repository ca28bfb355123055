/*
 * Keeps pages it does not own and, for each run, builds its own OK, Cancel, Help and tab controls
 * in Layout. DoModal binds every page to the sheet and gives RunModal a prepare step that shows
 * the start page. After the run it destroys the pages' controls and the buttons. Page changes go
 * through SetActivePage, which asks OnKillActive before ShowPage creates or reshows the new page;
 * OK goes through the same check.
 */
#include "platform/ui/PropertySheet.h"

#include <algorithm>

#include "platform/ui/ModalRun.h"
#include "platform/ui/Ui.h"

namespace platform::ui {

PropertySheet::PropertySheet(std::string_view caption, Window* owner, int startPage)
    : Window(nullptr, 0), owner_(owner), startPage_(startPage) {
  text_ = caption;
}

// Pages are not touched here: a derived sheet that holds its pages as members
// has destroyed them already. They were detached when the run ended.
PropertySheet::~PropertySheet() = default;

void PropertySheet::AddPage(PropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
}

PropertyPage* PropertySheet::GetPage(int index) const {
  // Out-of-range indices, including the -1 of no active page, give nullptr.
  return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index] : nullptr;
}

int PropertySheet::FindPage(std::string_view caption) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i]->Caption() == caption) return static_cast<int>(i);
  return -1;
}

Control* PropertySheet::GetButton(int id) const {
  for (const auto& button : buttons_)
    if (button->GetDlgCtrlID() == id) return button.get();
  return nullptr;
}

Control* PropertySheet::FindControl(int id) const {
  if (PropertyPage* page = GetActivePage()) {
    if (Control* c = page->GetDlgItem(id)) return c;
  }
  return GetButton(id);
}

void PropertySheet::Layout() {
  // The page area is as large as the largest page; the tabs sit above it and
  // the buttons below it, right-aligned.
  int cx = 0, cy = 0;
  for (PropertyPage* page : pages_) {
    cx = std::max(cx, page->Template().cx);
    cy = std::max(cy, page->Template().cy);
  }
  // With base units 6 x 13 and a largest page of 200 x 100 units, the area starts at 10,34 (7*6/4,
  // 21*13/8) and ends at 310,196 (300 x 162 pixels).
  Rect area = DialogUnitsToPixels(7, 21, cx, cy);
  pageArea_ = area;
  Rect margin = DialogUnitsToPixels(0, 0, 7, 7);
  Rect button = DialogUnitsToPixels(0, 0, 50, 14);
  Rect gap = DialogUnitsToPixels(0, 0, 4, 4);
  int width = area.right + margin.Width();
  int buttonTop = area.bottom + margin.Height();
  int height = buttonTop + button.Height() + margin.Height();
  rect_ = Rect{0, 0, width, height};

  buttons_.clear();
  struct Spec {
    int id;
    const std::string& caption;
    std::uint32_t styles;
  };
  const Spec specs[] = {{kIdOk, buttonCaptions_.ok, style::kDefaultButton},
                        {kIdCancel, buttonCaptions_.cancel, 0},
                        {kIdHelp, buttonCaptions_.help, 0}};
  // Three buttons and two gaps end one margin before the right edge; OK comes first, so it is the
  // leftmost.
  int x = width - margin.Width() - 3 * button.Width() - 2 * gap.Width();
  for (const Spec& spec : specs) {
    auto b = std::make_unique<Control>(this, spec.id, ControlKind::PushButton, spec.styles);
    b->InitText(spec.caption);
    b->rect_ = Rect{x, buttonTop, x + button.Width(), buttonTop + button.Height()};
    x += button.Width() + gap.Width();
    buttons_.push_back(std::move(b));
  }
  auto tab = std::make_unique<Control>(this, kSheetTabId, ControlKind::TabControl, 0);
  Rect tabs = DialogUnitsToPixels(4, 4, cx + 6, 16);
  // The tabs run from their left inset to the page area's right edge plus that same inset, and are
  // kept in buttons_ so GetButton(kSheetTabId) finds them.
  tab->rect_ = Rect{tabs.left, tabs.top, area.right + tabs.left, tabs.bottom};
  buttons_.push_back(std::move(tab));
}

void PropertySheet::ShowPage(int index) {
  PropertyPage* page = pages_[index];
  active_ = index;
  bool focusFirst = false;
  // OnInitDialog runs only on the first show; its result decides whether the first control may
  // take the focus.
  if (!page->IsCreated()) {
    page->sheet_ = this;
    page->Create(this, pageArea_.left, pageArea_.top);
    page->ShowWindow(true);
    focusFirst = page->OnInitDialog();
  } else {
    page->ShowWindow(true);
  }
  if (Control* tab = GetButton(kSheetTabId)) detail::NotifyChanged(*tab, Change::Selection);
  page->OnSetActive();
  // A focus already set, by OnInitDialog or OnSetActive, is kept.
  if (focusFirst && !GetFocus()) {
    if (Control* first = page->FirstFocusControl()) first->SetFocus();
  }
}

bool PropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
  if (index == active_) return true;
  if (PropertyPage* current = GetActivePage()) {
    if (!current->OnKillActive()) return false;
    // The focus may not stay on a control that is about to be hidden.
    for (Window* w = GetFocus(); w; w = w->GetParent()) {
      if (w == current) {
        if (Control* tab = GetButton(kSheetTabId)) tab->SetFocus();
        break;
      }
    }
    current->ShowWindow(false);
  }
  ShowPage(index);
  return true;
}

void PropertySheet::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

int PropertySheet::DoModal() {
  // The focus from before the run is given back at the end, but only if that window still exists
  // and nothing else has the focus.
  WindowRef hadFocus(GetFocus());
  ended_ = false;
  result_ = 0;
  running_ = true;
  // With active_ at -1 no page counts as current, so the start page is shown without any
  // OnKillActive.
  active_ = -1;
  Layout();
  for (PropertyPage* page : pages_) {
    page->sheet_ = this;
    page->parent_ = this;
    page->shown_ = false;
  }
  int result = detail::RunModal(*this, [this] {
    // With no pages nothing is shown, yet the run still waits for OK, Cancel or a quit.
    if (pages_.empty()) return;
    // A start page out of range is clamped: 5 with three pages gives page 2.
    int start = std::clamp(startPage_, 0, static_cast<int>(pages_.size()) - 1);
    // The focus is cleared first because ShowPage only focuses the first control when nothing has
    // the focus.
    if (GetFocus()) detail::SetFocusWindow(nullptr);
    ShowPage(start);
  }, ended_, result_);
  running_ = false;
  detail::ClearFocusIfWithin(this);
  for (PropertyPage* page : pages_) {
    page->DestroyControls();
    page->parent_ = nullptr;  // the page may outlive the sheet
  }
  buttons_.clear();
  if (Window* back = hadFocus.Get(); back && !GetFocus()) back->SetFocus();
  return result;
}

void PropertySheet::OnControlNotify(const Notification& notification) {
  if (notification.code != Notify::Clicked) return;
  switch (notification.id) {
    case kIdOk:
      // A page that refuses to be left keeps the sheet running.
      if (PropertyPage* page = GetActivePage(); page && !page->OnKillActive()) return;
      EndDialog(kIdOk);
      break;
    case kIdCancel:
      EndDialog(kIdCancel);
      break;
    case kIdHelp:
      if (WinApp* app = WinApp::Current()) app->OnHelp();
      break;
    default:
      break;
  }
}

}  // namespace platform::ui
