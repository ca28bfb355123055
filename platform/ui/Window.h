// Windows and controls: plain objects that hold everything a control shows
// (text, enabled, visible, check state, items with item data, selection,
// limits, ranges, positions, rectangles, context-help ids). Back ends only
// show this state and feed user actions back as the same operations.
//
// Texts are Windows-1252 bytes. List operations return indices, counts or
// kListError (-1) as the pages expect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ItemList.h"
#include "platform/ui/Types.h"

namespace platform::ui {

class Control;

// What changed on a window; back ends that show windows mirror it.
// Children: a dialog or page created or destroyed its controls.
// A list reports one inserted or deleted item with its index (ItemInserted,
// ItemDeleted), so a back end updates that one line; Items means the whole
// list may differ (it was emptied).
struct Change {
  enum Kind {
    Text, Enabled, Visible, Check, Items, ItemInserted, ItemDeleted, Selection, Range, Position, Rect, Bitmap,
    Focus, Children
  };
  Change(Kind kind, int index = -1) : what(kind), item(index) {}  // NOLINT: a kind alone is a change
  bool operator==(Kind kind) const { return what == kind; }
  // Whether the list's items changed (one or all).
  bool IsItems() const { return what == Items || what == ItemInserted || what == ItemDeleted; }

  Kind what;
  int item;  // ItemInserted / ItemDeleted: the item's index; -1 otherwise
};

// A picture's pixels (bitmaps are drawn by code or read from small files).
struct Bitmap {
  int id = 0;                          // resource id
  int width = 0;                       // pixels
  int height = 0;                      // pixels
  std::vector<std::uint32_t> pixels;   // 0x00RRGGBB, rows top to bottom; may be empty
};

class Window {
 public:
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int GetDlgCtrlID() const { return id_; }
  Window* GetParent() const { return parent_; }
  std::uint64_t Serial() const { return serial_; }

  // The window's text: caption, edit text, static text. A drop-down list
  // reports its selected item's text.
  virtual std::string GetWindowText() const { return text_; }
  virtual void SetWindowText(std::string_view text);

  void EnableWindow(bool enable);
  bool IsWindowEnabled() const { return enabled_; }
  // Shows or hides the window itself.
  void ShowWindow(bool show);
  // The window's own visible flag.
  bool IsShown() const { return shown_; }
  // Visible and every parent visible.
  bool IsWindowVisible() const;

  void SetContextHelpId(std::uint32_t id) { contextHelpId_ = id; }
  std::uint32_t GetContextHelpId() const { return contextHelpId_; }

  // Rectangle in the parent's client coordinates (pixels); top-level windows
  // use screen coordinates.
  Rect GetRectInParent() const { return rect_; }
  // Rectangle in screen coordinates.
  Rect GetWindowRect() const;
  // Client rectangle: (0, 0, width, height).
  Rect GetClientRect() const { return Rect{0, 0, rect_.Width(), rect_.Height()}; }
  // Moves and sizes the window; `rect` is in the parent's client coordinates.
  void MoveWindow(const Rect& rect);

  // Gives this window the keyboard focus. The control that loses it is told
  // (KillFocus) which id gets it.
  void SetFocus();
  bool HasFocus() const;

  // Called for a notification of one of this window's child controls.
  virtual void OnControlNotify(const struct Notification& notification) {}

 protected:
  Window(Window* parent, int id);
  void Changed(Change what);

  int id_;
  Window* parent_;
  std::string text_;
  bool enabled_ = true;
  bool shown_ = true;
  std::uint32_t contextHelpId_ = 0;
  Rect rect_;

 private:
  std::uint64_t serial_;
};

// A reference that notices when its window has been destroyed.
class WindowRef {
 public:
  WindowRef() = default;
  explicit WindowRef(Window* window);
  Window* Get() const;

 private:
  std::uint64_t serial_ = 0;
};

// The edit field inside an editable combo box: its own window (id 1001,
// context-help id 0) whose parent is the combo box.
class ComboEdit final : public Window {
 public:
  explicit ComboEdit(Control* combo);
  Control* Combo() const;
};

class Control final : public Window {
 public:
  Control(Window* parent, int id, ControlKind kind, std::uint32_t styles);
  ~Control() override;

  ControlKind Kind() const { return kind_; }
  std::uint32_t Styles() const { return styles_; }
  bool HasStyle(std::uint32_t bits) const { return (styles_ & bits) == bits; }
  void ModifyStyle(std::uint32_t remove, std::uint32_t add) { styles_ = (styles_ & ~remove) | add; }
  bool IsList() const { return IsComboBox() || kind_ == ControlKind::ListBox; }
  bool IsComboBox() const { return kind_ == ControlKind::DropDownList || kind_ == ControlKind::DropDownCombo; }
  bool IsButton() const;
  // Takes the keyboard focus when clicked or tabbed to.
  bool TakesFocus() const;

  // Text. An edit sends TextChanged whenever its text is set (as Windows
  // does); the edit part of a combo box does not. A drop-down list's text is
  // its selected item.
  std::string GetWindowText() const override;
  void SetWindowText(std::string_view text) override;

  // Check boxes and radio buttons: 0 clear, 1 checked, 2 indeterminate.
  void SetCheck(int state);
  int GetCheck() const { return check_; }

  // Lists (drop-down list, combo box, list box).
  int GetCount() const { return items_.Size(); }
  // Appends, or inserts in sorted position when the list is sorted: after
  // every item whose text compares less or equal without regard to case
  // (Windows-1252), so equal texts keep their insertion order. Returns the
  // new item's index.
  int AddString(std::string_view text);
  // Inserts at `index` (-1: at the end) without sorting. Returns the index or
  // kListError when `index` is past the end.
  int InsertString(int index, std::string_view text);
  // Returns the number of items left, or kListError. Deleting the selected
  // item leaves no selection; deleting one before it moves it up.
  int DeleteString(int index);
  void ResetContent();
  // Index of the first item at or after `startAfter + 1` (wrapping around)
  // whose text begins with `prefix` / equals `text`, without regard to case;
  // kListError when none. startAfter -1 searches from the start.
  int FindString(int startAfter, std::string_view prefix) const;
  int FindStringExact(int startAfter, std::string_view text) const;
  // Selects the item FindString finds; returns its index or kListError
  // (selection unchanged then).
  int SelectString(int startAfter, std::string_view prefix);
  // Selects `index` (-1: none). An index out of range clears the selection
  // and returns kListError. A combo box's edit part shows the item.
  int SetCurSel(int index);
  int GetCurSel() const { return curSel_; }
  // The item's text, or an empty text for a bad index (and false).
  std::string GetItemText(int index) const;
  bool GetItemText(int index, std::string& text) const;
  // Item data; 0xFFFFFFFF (kListError) for a bad index.
  std::uint32_t GetItemData(int index) const;
  int SetItemData(int index, std::uint32_t data);
  // Every item in order (a view kept until the list changes).
  const std::vector<ListItem>& Items() const { return items_.Flat(); }

  // Edits and the edit part of combo boxes: most characters the user may
  // enter (0: no limit). Setting the text from code is not limited.
  void LimitText(int limit) { textLimit_ = limit < 0 ? 0 : limit; }
  int GetLimitText() const { return textLimit_; }
  // The edit window inside an editable combo box, else nullptr.
  ComboEdit* GetComboEdit() const { return comboEdit_.get(); }

  // Up-down controls and progress bars. An up-down control moves toward
  // `high` with "up" and toward `low` with "down" (either may be larger),
  // and writes its position into its buddy edit.
  void SetRange(int low, int high);
  int GetRangeLow() const { return low_; }
  int GetRangeHigh() const { return high_; }
  void SetPos(int pos);
  // An up-down control with a buddy reads the buddy's number when it is one
  // (the user may have typed it), else its own position.
  int GetPos() const;
  void SetStep(int step) { step_ = step; }
  int GetStep() const { return step_; }
  void SetBuddyId(int id) { buddyId_ = id; }
  int GetBuddyId() const { return buddyId_; }
  Control* GetBuddy() const;

  // Pictures.
  void SetBitmap(std::shared_ptr<const Bitmap> bitmap);
  const std::shared_ptr<const Bitmap>& GetBitmap() const { return bitmap_; }
  void SetImageId(int id) { imageId_ = id; }
  int GetImageId() const { return imageId_; }

  // Push buttons: pressed look while the mouse holds them (owner drawing).
  void SetPressed(bool pressed);
  bool IsPressed() const { return pressed_; }

  // Sends a notification to the parent window.
  void SendNotify(Notify code, int otherId = 0, struct DrawItemInfo* draw = nullptr);

 private:
  friend class ComboEdit;
  friend class Dialog;
  friend class PropertySheet;
  // Sets the text without notifications (creation from a template).
  void InitText(std::string_view text) { text_ = text; }
  int Search(int startAfter, std::string_view text, bool prefix) const;
  int ClampPos(int pos) const;

  ControlKind kind_;
  std::uint32_t styles_;
  int check_ = 0;
  ItemList items_;
  int curSel_ = -1;
  int textLimit_ = 0;
  std::unique_ptr<ComboEdit> comboEdit_;
  int low_ = 0, high_ = 100, pos_ = 0, step_ = 1;
  int buddyId_ = 0;
  std::shared_ptr<const Bitmap> bitmap_;
  int imageId_ = 0;
  bool pressed_ = false;
};

// Drawing of owner-drawn buttons; the back end supplies the surface.
enum class TextAlign { Left, Center, Right };
class DrawContext {
 public:
  virtual ~DrawContext() = default;
  virtual void FillRect(const Rect& rect, std::uint32_t rgb) = 0;
  // A push button's frame, drawn pressed or raised.
  virtual void DrawButtonFrame(const Rect& rect, bool pressed) = 0;
  // One line of text, centred vertically in `rect`.
  virtual void DrawText(std::string_view text, const Rect& rect, std::uint32_t rgb, TextAlign align) = 0;
};

struct DrawItemInfo {
  DrawContext* dc = nullptr;  // where to draw
  Rect rect;                  // the control's client rectangle
  bool pressed = false;       // the button is held down
  bool focused = false;       // the button has the focus
  bool disabled = false;      // the button is disabled
};

struct Notification {
  int id = 0;                    // control id
  Notify code = Notify::Clicked; // what happened
  Control* control = nullptr;    // the control
  int otherId = 0;               // KillFocus: id of the window that gets the focus (0: none)
  DrawItemInfo* draw = nullptr;  // DrawItem only
};

// Draws an owner-drawn button through its parent's DrawItem handler.
void DrawOwnerDrawn(Control& control, DrawContext& dc);

}  // namespace platform::ui
