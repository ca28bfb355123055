// The control model: sorted insertion, searches, selection bookkeeping,
// texts and up-down positions, on controls without a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Cp1252.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace {

using namespace platform::ui;

std::vector<std::string> Texts(const Control& c) {
  std::vector<std::string> out;
  for (const auto& item : c.Items()) out.push_back(item.text);
  return out;
}

// Sorted lists compare without regard to case, byte by byte after upper-casing
// in Windows-1252 (so accented letters sort after Z), and an item goes after
// every equal one: equal texts keep the order they were added in.
TEST(SortedList, CollationAndStableEqualTexts) {
  for (ControlKind kind : {ControlKind::DropDownList, ControlKind::DropDownCombo, ControlKind::ListBox}) {
    Control list(nullptr, 1, kind, style::kSorted);
    const char* added[] = {"beta", "Alpha", "\xC4rger", "zeta", "ALPHA", "\xE4rger", "alpha 2", "", "Alpha"};
    std::vector<int> at;
    for (const char* s : added) {
      int index = list.AddString(s);
      list.SetItemData(index, static_cast<std::uint32_t>(at.size()));
      at.push_back(index);
    }
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"", "Alpha", "ALPHA", "Alpha", "alpha 2", "beta", "zeta",
                                                     "\xC4rger", "\xE4rger"}))
        << KindName(kind);
    // The three equal "alpha"s carry the data of their insertion order.
    EXPECT_EQ(list.GetItemData(1), 1u);
    EXPECT_EQ(list.GetItemData(2), 4u);
    EXPECT_EQ(list.GetItemData(3), 8u);
    EXPECT_EQ(at[8], 3);  // AddString returns where the item went
  }
}

TEST(SortedList, UnsortedAppendsAndInsertDoesNotSort) {
  Control list(nullptr, 1, ControlKind::DropDownList, 0);
  EXPECT_EQ(list.AddString("b"), 0);
  EXPECT_EQ(list.AddString("a"), 1);
  Control sorted(nullptr, 2, ControlKind::ListBox, style::kSorted);
  sorted.AddString("a");
  sorted.AddString("c");
  EXPECT_EQ(sorted.InsertString(0, "z"), 0);  // insertion at a position ignores the order
  EXPECT_EQ(sorted.InsertString(-1, "b"), 3);
  EXPECT_EQ(sorted.InsertString(5, "x"), kListError);
  EXPECT_EQ(Texts(sorted), (std::vector<std::string>{"z", "a", "c", "b"}));
  Control edit(nullptr, 3, ControlKind::Edit, 0);
  EXPECT_EQ(edit.AddString("a"), kListError);
}

TEST(ListSearch, PrefixAndExactWithoutRegardToCase) {
  Control combo(nullptr, 1, ControlKind::DropDownCombo, 0);
  for (const char* s : {"Letter", "Legal", "A4", "letter small", "\xDC" "bergr\xF6\xDF" "e", "A4"}) combo.AddString(s);
  struct Case {
    bool exact;
    int startAfter;
    const char* text;
    int found;
  };
  const Case cases[] = {
      {false, -1, "le", 0},             // first prefix match
      {false, 0, "LE", 1},              // search starts after startAfter
      {false, 1, "letter", 3},          // ... and finds a longer item by its prefix
      {false, 3, "letter", 0},          // ... wrapping around to the start
      {false, -1, "\xFC" "BER", 4},     // Windows-1252 case: ü matches Ü
      {false, -1, "B", kListError},     // no item begins with it
      {false, -1, "Letter small x", kListError},
      {true, -1, "LETTER", 0},          // exact, any case
      {true, 0, "letter", 0},           // the only exact match, found again after wrapping
      {true, -1, "lett", kListError},   // a prefix is not an exact match
      {true, 2, "a4", 5},               // the second of two equal texts
      {true, 5, "a4", 2},
      {true, 99, "legal", 1},           // a start past the end searches from the start
  };
  for (const Case& c : cases) {
    int found = c.exact ? combo.FindStringExact(c.startAfter, c.text) : combo.FindString(c.startAfter, c.text);
    EXPECT_EQ(found, c.found) << (c.exact ? "exact " : "prefix ") << c.startAfter << " " << c.text;
  }
  Control empty(nullptr, 2, ControlKind::ListBox, 0);
  EXPECT_EQ(empty.FindString(-1, ""), kListError);
  EXPECT_EQ(combo.SelectString(-1, "leg"), 1);
  EXPECT_EQ(combo.GetWindowText(), "Legal");
  EXPECT_EQ(combo.SelectString(-1, "zz"), kListError);
  EXPECT_EQ(combo.GetCurSel(), 1);  // a failed search leaves the selection
}

// A back end that keeps the list changes it is told about.
class ListChangeLog final : public Backend {
 public:
  ListChangeLog() { SetBackend(this); }
  ~ListChangeLog() override { SetBackend(nullptr); }
  void WindowChanged(Window&, Change what) override {
    if (what.IsItems()) log.push_back({what.what, what.item});
  }
  int ShowMessageBox(const MessageBoxRequest&) override { return kIdOk; }
  bool ShowOpenFileDialog(const OpenFileRequest&, std::string&) override { return false; }
  void ShowHelp(const HelpRequest&) override {}
  std::vector<std::pair<Change::Kind, int>> log;
};

// A back end learns which one item went in or out, so it updates one line;
// emptying the list is a change of the whole list.
TEST(ListChanges, NameTheOneItemInsertedOrDeleted) {
  ListChangeLog changes;
  Control list(nullptr, 1, ControlKind::ListBox, style::kSorted);
  list.AddString("m");
  list.AddString("z");
  list.AddString("a");                 // sorted to the front
  list.InsertString(-1, "tail");       // appended without sorting
  list.InsertString(1, "b");
  list.DeleteString(2);
  list.DeleteString(7);                // no such item: nothing changes
  list.ResetContent();
  using P = std::pair<Change::Kind, int>;
  EXPECT_EQ(changes.log, (std::vector<P>{{Change::ItemInserted, 0}, {Change::ItemInserted, 1}, {Change::ItemInserted, 0},
                                         {Change::ItemInserted, 3}, {Change::ItemInserted, 1}, {Change::ItemDeleted, 2},
                                         {Change::Items, -1}}));
}

// The list against a plain array doing the same operations: random
// insertions (sorted and at positions), deletions, item data and searches
// from every start, on texts that differ only in case, so positions, ties
// and the wrap-around of searches are all exercised.
TEST(ListStorage, AgreesWithAPlainArrayUnderRandomOperations) {
  for (std::uint32_t styles : {style::kSorted, 0u}) {
    Control list(nullptr, 1, ControlKind::ListBox, styles);
    std::vector<std::pair<std::string, std::uint32_t>> model;
    const char* texts[] = {"a", "A", "b", "ab", "AB", "\xE4", "\xC4", "", "ba", "b"};
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
      state = state * 1103515245u + 12345u;
      return (state >> 8) % n;
    };
    auto upper = [](const std::string& t) {
      std::string out;
      for (unsigned char ch : t) out += static_cast<char>(platform::text::ToUpper1252(ch));
      return out;
    };
    for (int step = 0; step < 3000; ++step) {
      const std::string text = texts[next(10)];
      switch (next(5)) {
        case 0:
        case 1: {  // add (sorted position in a sorted list, else the end)
          size_t at = model.size();
          if (styles & style::kSorted) {
            at = 0;
            while (at < model.size() && platform::text::CompareNoCase1252(model[at].first, text) <= 0) ++at;
          }
          model.insert(model.begin() + at, {text, 0});
          ASSERT_EQ(list.AddString(text), static_cast<int>(at));
          break;
        }
        case 2: {  // insert at a position (unsorted lists: a sorted one stays sorted), or delete one
          if ((next(2) == 0 && !(styles & style::kSorted)) || model.empty()) {
            size_t at = next(static_cast<std::uint32_t>(model.size()) + 1);
            model.insert(model.begin() + at, {text, 0});
            ASSERT_EQ(list.InsertString(static_cast<int>(at), text), static_cast<int>(at));
          } else if (!model.empty()) {
            size_t at = next(static_cast<std::uint32_t>(model.size()));
            model.erase(model.begin() + at);
            ASSERT_EQ(list.DeleteString(static_cast<int>(at)), static_cast<int>(model.size()));
          }
          break;
        }
        case 3: {  // item data
          if (model.empty()) break;
          size_t at = next(static_cast<std::uint32_t>(model.size()));
          model[at].second = static_cast<std::uint32_t>(step);
          list.SetItemData(static_cast<int>(at), static_cast<std::uint32_t>(step));
          break;
        }
        default: {  // searches from a random start
          const int n = static_cast<int>(model.size());
          const int startAfter = static_cast<int>(next(static_cast<std::uint32_t>(n) + 2)) - 1;
          int exact = kListError, prefix = kListError;
          const int from = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
          for (int k = 0; k < n; ++k) {
            const int index = (from + k) % n;
            const std::string& item = model[index].first;
            if (exact == kListError && upper(item) == upper(text)) exact = index;
            if (prefix == kListError && upper(item).rfind(upper(text), 0) == 0) prefix = index;
          }
          ASSERT_EQ(list.FindStringExact(startAfter, text), exact) << "step " << step;
          ASSERT_EQ(list.FindString(startAfter, text), prefix) << "step " << step;
          break;
        }
      }
      if (step % 97 == 0 || step == 2999) {
        ASSERT_EQ(list.GetCount(), static_cast<int>(model.size()));
        for (size_t k = 0; k < model.size(); ++k) {
          ASSERT_EQ(list.Items()[k].text, model[k].first) << "step " << step << " item " << k;
          ASSERT_EQ(list.GetItemData(static_cast<int>(k)), model[k].second) << "step " << step << " item " << k;
        }
      }
    }
    if (styles & style::kSorted) {
      // An item put out of order by position: later items go where a binary
      // search over the array puts them, as before.
      list.ResetContent();
      for (const char* t : {"b", "d", "f", "h"}) list.AddString(t);
      list.InsertString(0, "z");
      EXPECT_EQ(list.AddString("c"), 2);  // halves: [2]="d" > c, [1]="b" <= c
      EXPECT_EQ(list.AddString("a"), 0);  // [3]="d", [1]="b", [0]="z": a < z
    }
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.FindStringExact(-1, "a"), kListError);
  }
}

TEST(ListSelection, FollowsInsertionsAndDeletions) {
  Control list(nullptr, 1, ControlKind::DropDownList, 0);
  for (const char* s : {"a", "b", "c", "d"}) list.AddString(s);
  EXPECT_EQ(list.SetCurSel(2), 2);
  EXPECT_EQ(list.GetWindowText(), "c");
  list.InsertString(0, "x");  // before the selection: it moves down
  EXPECT_EQ(list.GetCurSel(), 3);
  EXPECT_EQ(list.DeleteString(0), 4);  // returns the count left
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.DeleteString(3), 3);  // after the selection: unchanged
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.DeleteString(2), 2);  // the selected item: no selection
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(list.GetWindowText(), "");
  EXPECT_EQ(list.DeleteString(7), kListError);
  EXPECT_EQ(list.SetCurSel(1), 1);
  EXPECT_EQ(list.SetCurSel(9), kListError);  // out of range clears
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(list.GetItemData(9), 0xFFFFFFFFu);
  EXPECT_EQ(list.SetItemData(9, 1), kListError);
  EXPECT_EQ(list.GetItemText(9), "");
}

TEST(ListSelection, ComboEditShowsTheSelectionAndKeepsTypedText) {
  Control combo(nullptr, 1, ControlKind::DropDownCombo, 0);
  combo.AddString("Eins");
  combo.AddString("Zwei");
  combo.SetCurSel(1);
  EXPECT_EQ(combo.GetWindowText(), "Zwei");
  combo.SetWindowText("frei");  // the edit part: the selection stays
  EXPECT_EQ(combo.GetWindowText(), "frei");
  EXPECT_EQ(combo.GetCurSel(), 1);
  combo.ResetContent();
  EXPECT_EQ(combo.GetWindowText(), "");
  EXPECT_EQ(combo.GetCount(), 0);
  ASSERT_NE(combo.GetComboEdit(), nullptr);
  EXPECT_EQ(combo.GetComboEdit()->GetDlgCtrlID(), kComboEditId);
  EXPECT_EQ(combo.GetComboEdit()->GetParent(), &combo);

  Control drop(nullptr, 2, ControlKind::DropDownList, 0);
  drop.AddString("Eins");
  drop.SetWindowText("Eins");  // a drop-down list shows only its selection
  EXPECT_EQ(drop.GetWindowText(), "");
  EXPECT_EQ(drop.GetComboEdit(), nullptr);
}

TEST(Ranges, UpDownAndProgressClampToTheirRange) {
  Control bar(nullptr, 1, ControlKind::ProgressBar, 0);
  bar.SetRange(0, 50);
  bar.SetPos(80);
  EXPECT_EQ(bar.GetPos(), 50);
  bar.SetPos(-3);
  EXPECT_EQ(bar.GetPos(), 0);
  Control spin(nullptr, 2, ControlKind::UpDown, 0);
  spin.SetRange(-396, 396);
  spin.SetPos(-400);
  EXPECT_EQ(spin.GetPos(), -396);
  spin.SetRange(100, 0);  // a reversed range clamps the same way
  spin.SetPos(150);
  EXPECT_EQ(spin.GetPos(), 100);
}

TEST(Window, StateFlagsFromStylesAndRectangles) {
  Control hidden(nullptr, 1, ControlKind::PushButton, style::kHidden | style::kDisabled);
  EXPECT_FALSE(hidden.IsShown());
  EXPECT_FALSE(hidden.IsWindowEnabled());
  hidden.ShowWindow(true);
  hidden.EnableWindow(true);
  EXPECT_TRUE(hidden.IsWindowVisible());
  EXPECT_TRUE(hidden.IsWindowEnabled());
  hidden.MoveWindow(Rect{10, 20, 50, 40});
  EXPECT_EQ(hidden.GetClientRect(), (Rect{0, 0, 40, 20}));
  EXPECT_EQ(hidden.GetWindowRect(), (Rect{10, 20, 50, 40}));
  hidden.SetContextHelpId(1234);
  EXPECT_EQ(hidden.GetContextHelpId(), 1234u);
}

}  // namespace
