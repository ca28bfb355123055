// One table per dialog class maps (control id, notification) to a member
// function. A class lists its rows once:
//
//   const MessageMap* CLayout::GetMessageMap() const {
//     static const MessageMap map = MakeMessageMap<CLayout>({
//         {1000, Notify::Clicked, &CLayout::OnPortrait},
//         {1006, Notify::CloseUp, &CLayout::OnPagesPerSheetClosed},
//         {1061, Notify::KillFocus, &CLayout::OnFileKillFocus},  // takes const Notification&
//         MessageMapRow<CLayout>::Range(1267, 1270, Notify::Clicked, &CLayout::OnRotation),
//     });
//     return &map;
//   }
//
// Handlers take no argument or `const Notification&` (id, the control, the
// id of the window getting the focus, the drawing surface). A row matches
// when the id is in its range and the code is equal; the first match runs.
// A map may name its base class's map, searched when no row matches.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/ui/Window.h"

namespace platform::ui {

class MessageMap {
 public:
  using Call = std::function<void(Window&, const Notification&)>;
  struct Row {
    int first;   // first control id
    int last;    // last control id (equal to first for one control)
    Notify code; // notification
    Call call;   // runs the member function on the window
  };

  MessageMap(std::vector<Row> rows, const MessageMap* base) : rows_(std::move(rows)), base_(base) {}

  // The row for this id and code, searching the base maps too; nullptr when
  // none.
  const Row* Find(int id, Notify code) const {
    for (const Row& row : rows_)
      if (row.code == code && id >= row.first && id <= row.last) return &row;
    return base_ ? base_->Find(id, code) : nullptr;
  }

 private:
  std::vector<Row> rows_;
  const MessageMap* base_;
};

template <class T>
struct MessageMapRow {
  MessageMapRow(int id, Notify code, void (T::*fn)()) : first(id), last(id), code(code) {
    call = [fn](Window& w, const Notification&) { (static_cast<T&>(w).*fn)(); };
  }
  MessageMapRow(int id, Notify code, void (T::*fn)(const Notification&)) : first(id), last(id), code(code) {
    call = [fn](Window& w, const Notification& n) { (static_cast<T&>(w).*fn)(n); };
  }
  static MessageMapRow Range(int first, int last, Notify code, void (T::*fn)(const Notification&)) {
    MessageMapRow row(first, code, fn);
    row.last = last;
    return row;
  }

  int first;
  int last;
  Notify code;
  MessageMap::Call call;
};

template <class T>
MessageMap MakeMessageMap(std::initializer_list<MessageMapRow<T>> rows, const MessageMap* base = nullptr) {
  std::vector<MessageMap::Row> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(MessageMap::Row{row.first, row.last, row.code, row.call});
  return MessageMap(std::move(out), base);
}

}  // namespace platform::ui
