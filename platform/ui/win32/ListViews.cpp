// Views of lists: drop-down lists, editable combo boxes and list boxes, as
// real COMBOBOX and LISTBOX controls. The model sorts; the controls only
// take items at the model's positions.
#include "platform/ui/win32/Win32.h"

#include <string>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {
namespace {

// The messages of one list kind.
struct ListMessages {
  // The message codes one list kind uses. The limit is 0 for list boxes, which have no edit part,
  // and SyncKind sends no limit message when it is 0.
  UINT reset, insert, remove, getSel, setSel, limit;
};
constexpr ListMessages kComboMessages{CB_RESETCONTENT, CB_INSERTSTRING, CB_DELETESTRING, CB_GETCURSEL, CB_SETCURSEL, CB_LIMITTEXT};
constexpr ListMessages kListMessages{LB_RESETCONTENT, LB_INSERTSTRING, LB_DELETESTRING, LB_GETCURSEL, LB_SETCURSEL, 0};

class ListView final : public ControlView {
 public:
  ListView(Control& c, HWND parent) : ControlView(c), kind_(c.Kind()) {
    m_ = kind_ == ControlKind::ListBox ? kListMessages : kComboMessages;
    DWORD style = WS_TABSTOP | WS_VSCROLL;
    if (kind_ == ControlKind::ListBox)
      Make(L"LISTBOX", style | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, parent, c);
    else
      Make(L"COMBOBOX", style | (kind_ == ControlKind::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL), 0,
           parent, c);
  }
  // An editable combo box shows the model's text in its edit part.
  bool UsesText() const override { return kind_ == ControlKind::DropDownCombo; }

  // Echoes sent during Syncing are dropped. A list box reports only selection and focus; a combo
  // box also reports typing in its edit part.
  void OnCommand(int code) override {
    if (Syncing()) return;
    if (kind_ == ControlKind::ListBox) {
      if (code == LBN_SELCHANGE) Picked();
      if (code == LBN_SETFOCUS) Focused();
      return;
    }
    switch (code) {
      case CBN_SELCHANGE: Picked(); break;
      case CBN_EDITCHANGE: UserTyped(serial_, WindowText(hwnd_)); break;
      case CBN_SETFOCUS: Focused(); break;
      default: break;
    }
  }

  // Applies the item changes collected since the last sync with redrawing switched off. The
  // changes are either a full rebuild from c.Items(), or one insert or remove per edit at the
  // model's index.
  void SyncKind(Control& c) override {
    ItemDelta delta = TakeItemDelta();
    if (!delta.Empty()) {
      ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
      if (delta.all) {
        ::SendMessageW(hwnd_, m_.reset, 0, 0);
        int i = 0;
        for (const auto& item : c.Items()) Insert(i++, item.text);
      } else {
        for (const ItemEdit& edit : delta.edits) {
          if (edit.inserted)
            Insert(edit.index, edit.text);
          else
            ::SendMessageW(hwnd_, m_.remove, edit.index, 0);
        }
      }
      ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
      ::InvalidateRect(hwnd_, nullptr, TRUE);
      // Inserting or clearing items can move or drop the control's selection, so -2 forces the
      // selection below to be sent again.
      sel_ = -2;
    }
    if (m_.limit && c.GetLimitText() != limit_) {
      limit_ = c.GetLimitText();
      ::SendMessageW(hwnd_, m_.limit, limit_ > 0 ? limit_ : 0, 0);
    }
    int want = c.GetCurSel();
    // A selection past the item count is shown as none. For example, a current selection of 5 with
    // 3 items becomes -1.
    if (want >= c.GetCount()) want = -1;
    // Both the cached value and the control's real selection are checked. A selection the user
    // changed in the control, which the model has not taken, is set back to the model's.
    if (want != sel_ || static_cast<int>(::SendMessageW(hwnd_, m_.getSel, 0, 0)) != want) {
      sel_ = want;
      ::SendMessageW(hwnd_, m_.setSel, want, 0);
      // Choosing an item rewrites a combo box's edit part: the model's text
      // stays what it shows.
      if (kind_ == ControlKind::DropDownCombo) {
        std::wstring text = Wide(c.GetWindowText());
        ::SetWindowTextW(hwnd_, text.c_str());
      }
    }
  }

 private:
  void Insert(int index, const std::string& text) {
    std::wstring wide = Wide(text);
    ::SendMessageW(hwnd_, m_.insert, index, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  // Reads the selection the control now shows. A negative index means no selection and is not
  // passed to the model.
  void Picked() {
    int index = static_cast<int>(::SendMessageW(hwnd_, m_.getSel, 0, 0));
    if (index >= 0) UserPicked(serial_, index);
  }

  ControlKind kind_;
  ListMessages m_;
  // -2 matches no selection the model can ask for, not even -1, so the first sync always sets the
  // selection.
  int sel_ = -2;
  int limit_ = -1;
};

}  // namespace

std::unique_ptr<ControlView> CreateListView(Control& c, HWND parent) { return std::make_unique<ListView>(c, parent); }

}  // namespace platform::ui::win32
