// Views of controls that show a number in a range: up-down controls and
// progress bars.
#include "platform/ui/win32/Win32.h"

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {
namespace {

// The up-down control never moves by itself: its range is fixed at 0..100
// with the position in the middle, so that the upper arrow always proposes
// +1, and the click goes to the model, which writes the new number into the
// buddy edit.
class UpDownView final : public ControlView {
 public:
  UpDownView(Control& c, HWND parent) : ControlView(c) {
    Make(UPDOWN_CLASSW, UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, parent, c);
    ::SendMessageW(hwnd_, UDM_SETRANGE32, 0, 100);
    ::SendMessageW(hwnd_, UDM_SETPOS32, 0, 50);
  }
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code != UDN_DELTAPOS) return 0;
    auto* change = reinterpret_cast<NMUPDOWN*>(header);
    if (!Syncing() && change->iDelta != 0) UserSpun(serial_, change->iDelta > 0);
    return 1;  // the control keeps its own position
  }
};

class ProgressView final : public ControlView {
 public:
  ProgressView(Control& c, HWND parent) : ControlView(c) { Make(PROGRESS_CLASSW, 0, 0, parent, c); }
  void SyncKind(Control& c) override {
    if (c.GetRangeLow() != low_ || c.GetRangeHigh() != high_) {
      low_ = c.GetRangeLow();
      high_ = c.GetRangeHigh();
      ::SendMessageW(hwnd_, PBM_SETRANGE32, low_, high_ == low_ ? low_ + 1 : high_);
    }
    if (c.GetPos() != pos_) {
      pos_ = c.GetPos();
      ::SendMessageW(hwnd_, PBM_SETPOS, pos_, 0);
    }
  }

 private:
  int low_ = -1, high_ = -1, pos_ = -1;
};

}  // namespace

std::unique_ptr<ControlView> CreateRangeView(Control& c, HWND parent) {
  switch (c.Kind()) {
    case ControlKind::UpDown: return std::make_unique<UpDownView>(c, parent);
    case ControlKind::ProgressBar: return std::make_unique<ProgressView>(c, parent);
    default: return nullptr;
  }
}

}  // namespace platform::ui::win32
