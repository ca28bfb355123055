// Views of controls the user does not change: static texts, group boxes,
// pictures and date/time pickers.
#include "platform/ui/win32/Win32.h"

#include <cstring>
#include <memory>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {
namespace {

class StaticView final : public ControlView {
 public:
  StaticView(Control& c, HWND parent) : ControlView(c) {
    DWORD align = c.HasStyle(style::kCentered) ? SS_CENTER : c.HasStyle(style::kRightAligned) ? SS_RIGHT : SS_LEFT;
    Make(L"STATIC", align, 0, parent, c);
  }
  bool UsesText() const override { return true; }
};

class GroupBoxView final : public ControlView {
 public:
  // The frame leaves out the controls on it: a radio button that heads
  // the box in place of its caption hides the frame's line behind it.
  GroupBoxView(Control& c, HWND parent) : ControlView(c) { Make(L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0, parent, c); }
  bool UsesText() const override { return true; }
};

// The pixels of a picture control as a device-independent bitmap; the
// control takes the bitmap's size, as a bitmap static does.
class PictureView final : public ControlView {
 public:
  PictureView(Control& c, HWND parent) : ControlView(c) { Make(L"STATIC", SS_BITMAP, 0, parent, c); }
  ~PictureView() override {
    if (hwnd_) ::SendMessageW(hwnd_, STM_SETIMAGE, IMAGE_BITMAP, 0);
    if (bits_) ::DeleteObject(bits_);
  }
  void SyncKind(Control& c) override {
    if (c.GetBitmap() == bitmap_) return;
    bitmap_ = c.GetBitmap();
    HBITMAP made = Make(bitmap_.get());
    HANDLE old = reinterpret_cast<HANDLE>(::SendMessageW(hwnd_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(made)));
    if (old && old != bits_) ::DeleteObject(old);
    if (bits_) ::DeleteObject(bits_);
    bits_ = made;
  }

 private:
  using ControlView::Make;
  static HBITMAP Make(const Bitmap* bitmap) {
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->pixels.size() < static_cast<size_t>(bitmap->width) * bitmap->height)
      return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bitmap->width;
    info.bmiHeader.biHeight = -bitmap->height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // 0x00RRGGBB words are the blue, green, red, unused bytes a 32-bit DIB
    // holds.
    if (made && bits)
      std::memcpy(bits, bitmap->pixels.data(), static_cast<size_t>(bitmap->width) * bitmap->height * 4);
    return made;
  }

  std::shared_ptr<const Bitmap> bitmap_;
  HBITMAP bits_ = nullptr;
};

class PlainView final : public ControlView {  // date/time pickers: a sunken field
 public:
  PlainView(Control& c, HWND parent) : ControlView(c) { Make(L"STATIC", SS_WHITERECT, WS_EX_CLIENTEDGE, parent, c); }
};

}  // namespace

std::unique_ptr<ControlView> CreateStaticView(Control& c, HWND parent) {
  switch (c.Kind()) {
    case ControlKind::Static: return std::make_unique<StaticView>(c, parent);
    case ControlKind::GroupBox: return std::make_unique<GroupBoxView>(c, parent);
    case ControlKind::Picture: return std::make_unique<PictureView>(c, parent);
    case ControlKind::DateTimePicker: return std::make_unique<PlainView>(c, parent);
    default: return nullptr;
  }
}

}  // namespace platform::ui::win32
