/*
 * Runs a parsed script in place of the user. The back end installs itself as the UI back end and
 * swaps the message loop's waiter for a ScriptWaiter. When the front modal window waits in its own
 * loop and no input is readable, that waiter posts one script step as a task. RunStep takes the
 * next command, and Execute turns it into a user action or an expectation check, or queues an
 * answer for a message box or open-file dialog that shows up later. Only the first failure is
 * kept; after it, each step cancels the front window, and ModalEnded checks that the script ran
 * out just as the only modal window closed.
 */
#include "platform/ui/headless/HeadlessBackend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file/RegularFile.h"
#include "platform/loop/MessageLoop.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserAction.h"

namespace platform::ui::headless {
namespace {

using Kind = ScriptArg::Kind;

// Sleeps like the poll waiter, except that when the window in front waits
// for the user and nothing is readable, it posts the script's next step.
class ScriptWaiter final : public loop::Waiter {
 public:
  // inner_ does the real sleeping; this class only decides whether to post a step in place of a
  // full wait.
  explicit ScriptWaiter(HeadlessBackend* backend) : backend_(backend), inner_(loop::MakeSystemWaiter()) {}

  // With no step wanted this is the plain wait with the caller's timeout. Otherwise it polls with
  // a zero timeout and returns at once, either because an item is ready (that input is handled
  // first) or after posting a step, which the loop then runs as a task.
  void Wait(std::span<loop::WaitItem> items, int timeoutMs) override {
    if (!backend_->WantsStep()) {
      inner_->Wait(items, timeoutMs);
      return;
    }
    inner_->Wait(items, 0);  // what is already readable comes first, as the user's input would
    for (const auto& item : items)
      if (item.ready) return;
    backend_->PostStep();
  }

 private:
  HeadlessBackend* backend_;
  std::unique_ptr<loop::Waiter> inner_;
};

// A sheet is described by the resource id of its page, e.g. the sheet (page 101).
std::string DescribeFront(Window& front) {
  if (dynamic_cast<PropertySheet*>(&front)) return "the sheet (page " + std::to_string(FrontResourceId(front)) + ")";
  return "dialog " + std::to_string(FrontResourceId(front));
}

// Gives e.g. items "A" "B", in list order, for failure messages; an empty list gives no items.
std::string ItemList(const Control& control) {
  if (control.GetCount() == 0) return "no items";
  std::string out = "items";
  for (const auto& item : control.Items()) out += " " + Quote(item.text);
  return out;
}

// Any word other than yes, no or ok maps to Cancel.
int AnswerId(const std::string& word) {
  if (word == "yes") return kIdYes;
  if (word == "no") return kIdNo;
  if (word == "ok") return kIdOk;
  return kIdCancel;
}

// Button names for failure messages; an id not listed gives "?".
const char* ButtonName(int id) {
  switch (id) {
    case kIdOk: return "OK";
    case kIdCancel: return "Cancel";
    case kIdYes: return "Yes";
    case kIdNo: return "No";
    case 3: return "Abort";
    case 4: return "Retry";
    case 5: return "Ignore";
  }
  return "?";
}

// A front window that is neither a sheet nor a dialog is left open.
void EndWithCancel(Window& front) {
  if (auto* sheet = dynamic_cast<PropertySheet*>(&front))
    sheet->EndDialog(kIdCancel);
  else if (auto* dialog = dynamic_cast<Dialog*>(&front))
    dialog->EndDialog(kIdCancel);
}

// Index of the first item whose text matches exactly, byte for byte, or -1.
int FindExact(const Control& control, const std::string& text) {
  for (int i = 0; i < control.GetCount(); ++i)
    if (control.Items()[i].text == text) return i;
  return -1;
}

// The back end installed on this thread: a later one replaces an earlier
// one, and only the installed one uninstalls.
thread_local HeadlessBackend* installed = nullptr;
// Tells back ends apart even when one is created where an earlier one was,
// so a step posted for a back end that is gone does nothing.
thread_local std::uint64_t installedGeneration = 0;
// Starts at 1 so that an installedGeneration of 0 matches no back end.
thread_local std::uint64_t nextGeneration = 1;

}  // namespace

// On a parse error the script is emptied and the failure recorded, but it is not printed yet
// because reporting to stderr is still off; failed_ makes each later step cancel the front window.
HeadlessBackend::HeadlessBackend(std::string_view scriptText) {
  ScriptError error;
  parsed_ = ParseScript(scriptText, script_, error);
  if (!parsed_) {
    script_ = Script{};
    Fail(error.line, error.expected, error.seen);
  }
  SetBackend(this);
  loop::MessageLoop::Current().SetWaiter(std::make_unique<ScriptWaiter>(this));
  installed = this;
  // A posted step captures this number and runs only while it is still the installed generation.
  generation_ = installedGeneration = nextGeneration++;
}

// Only the installed back end undoes the install, and it clears the UI back end only if that back
// end is still this one.
HeadlessBackend::~HeadlessBackend() {
  if (installed != this) return;
  installed = nullptr;
  installedGeneration = 0;
  if (&CurrentBackend() == this) SetBackend(nullptr);
  loop::MessageLoop::Current().SetWaiter(nullptr);
}

// Returns nullptr only when PSDLG_UI is set, non-empty and not "headless". An unset or empty
// PSDLG_SCRIPT gives an empty script.
std::unique_ptr<HeadlessBackend> HeadlessBackend::FromEnvironment() {
  const char* ui = std::getenv("PSDLG_UI");
  if (ui && *ui && std::strcmp(ui, "headless") != 0) return nullptr;
  const char* path = std::getenv("PSDLG_SCRIPT");
  std::string text;
  std::string readError;
  if (path && *path) {
    // A named pipe or a device as the script must not hang start-up.
    if (!platform::file::ReadRegularFile(path, text, readError) && readError.empty()) readError = "cannot read";
  }
  // On a read error the back end gets an empty script, and the read error is recorded just after.
  auto backend = std::make_unique<HeadlessBackend>(readError.empty() ? std::string_view(text) : std::string_view());
  backend->SetReportToStderr(true);
  if (!readError.empty())
    backend->Fail(0, std::string("a readable script file \"") + path + "\"", readError);
  else if (!backend->failure_.empty())
    std::fprintf(stderr, "%s\n", backend->failure_.c_str());  // a parse error found before reporting was on
  return backend;
}

// Keeps only the first failure, so the reported error is the earliest one and later calls do
// nothing.
void HeadlessBackend::Fail(int line, std::string expected, std::string seen) {
  if (failed_) return;
  failed_ = true;
  failure_ = FormatScriptError(ScriptError{line, std::move(expected), std::move(seen)});
  if (reportToStderr_) std::fprintf(stderr, "%s\n", failure_.c_str());
}

// False while a step is still pending, so at most one is queued. True only when the loop running
// now is the front window's own modal loop, not one nested deeper or shallower.
bool HeadlessBackend::WantsStep() const {
  if (stepPosted_) return false;
  Window* front = FrontWindow();
  return front && detail::ModalLoopDepth(front) == loop::MessageLoop::Current().Depth();
}

// stepPosted_ is set before posting so the next Wait does not post again. The task compares
// generations before touching this, so a step that outlives its back end, or one replaced by a
// later back end, does nothing.
void HeadlessBackend::PostStep() {
  auto& loop = loop::MessageLoop::Current();
  stepPosted_ = true;
  loop.PostTask([this, generation = generation_] {
    if (installedGeneration == generation) RunStep();
  });
}

// Clears the flag first so the next wait can post again. The front window is checked again because
// it may have changed between posting and running.
void HeadlessBackend::RunStep() {
  stepPosted_ = false;
  Window* front = FrontWindow();
  if (!front || detail::ModalLoopDepth(front) != loop::MessageLoop::Current().Depth()) return;
  if (failed_) {
    EndWithCancel(*front);
    return;
  }
  if (AtEnd()) {
    // The line after the last one is blamed, since no command exists to point at.
    Fail(script_.lineCount + 1, "the window to be closed by the end of the script", DescribeFront(*front) + " still open");
    EndWithCancel(*front);
    return;
  }
  // next_ advances before Execute, so a command that opens a nested modal window goes on with the
  // following command inside it.
  const ScriptCommand& cmd = script_.commands[next_++];
  Execute(cmd, *front);
}

void HeadlessBackend::ModalStarted(Window&) {}

void HeadlessBackend::ModalEnded(Window& window) {
  if (detail::ModalCount() != 1 || FrontWindow() != &window) return;
  if (!failed_ && !AtEnd()) {
    const ScriptCommand& cmd = script_.commands[next_];
    Fail(cmd.line, "the end of the script when " + DescribeFront(window) + " closed", "\"" + cmd.Verb() + "\"");
  }
  CheckLeftovers(script_.lineCount + 1);
}

// Reports a queued answer or file that no box or dialog took; since Fail keeps only the first
// failure, at most one of these shows.
void HeadlessBackend::CheckLeftovers(int) {
  if (!answers_.empty())
    Fail(answers_.front().line, "a message box to take the answer " + answers_.front().word, "none was shown");
  if (!files_.empty())
    Fail(files_.front().line, "an open-file dialog to take " + Quote(files_.front().path), "none was shown");
}

// Without a queued answer the type's default button is returned. A queued answer is used in FIFO
// order even when it does not fit: for "yes" against a box with only OK, the failure reads a
// message box with a Yes button / one with OK: "…", and the default is returned. Every box is
// recorded for the message expectations.
int HeadlessBackend::ShowMessageBox(const MessageBoxRequest& request) {
  MessageBoxRecord record{request.text, request.caption, request.type, DefaultMessageBoxButton(request.type)};
  if (!answers_.empty()) {
    Answer answer = answers_.front();
    answers_.erase(answers_.begin());
    int id = AnswerId(answer.word);
    auto buttons = MessageBoxButtons(request.type);
    if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) {
      record.answer = id;
    } else {
      std::string have;
      for (int b : buttons) have += std::string(have.empty() ? "" : "/") + ButtonName(b);
      Fail(answer.line, std::string("a message box with a ") + ButtonName(id) + " button",
           "one with " + have + ": " + Quote(request.text));
    }
  }
  messageBoxes_.push_back(record);
  return record.answer;
}

// The request is always recorded; with no queued file the dialog acts as cancelled.
bool HeadlessBackend::ShowOpenFileDialog(const OpenFileRequest& request, std::string& path) {
  openFileRequests_.push_back(request);
  if (files_.empty()) return false;  // the user cancels
  FileAnswer answer = files_.front();
  files_.erase(files_.begin());
  std::error_code ec;
  // The script's CP1252 path is converted to UTF-8 to look it up on disk, and it must name a
  // regular file.
  std::filesystem::path chosen(text::Cp1252ToUtf8(answer.path));
  if (!std::filesystem::is_regular_file(chosen, ec)) {
    Fail(answer.line, "an existing file " + Quote(answer.path), "no such file");
    return false;
  }
  std::string full;
  auto absolute = std::filesystem::absolute(chosen, ec);
  // The result is the absolute, normalized path in CP1252, or the path as the script wrote it if
  // either step fails.
  if (ec || !text::Utf8ToCp1252(absolute.lexically_normal().string(), full)) full = answer.path;
  path = full;
  return true;
}

// Only recorded; "expect help" compares the last request.
void HeadlessBackend::ShowHelp(const HelpRequest& request) { helpRequests_.push_back(request); }

// Arguments are read from index 1 onwards. The control lambda records a failure and returns
// nullptr for an unknown id. "answer" and "file" only queue, so they must come before the command
// that brings up the box or dialog.
void HeadlessBackend::Execute(const ScriptCommand& cmd, Window& front) {
  const std::string& verb = cmd.Verb();
  auto report = [&](const ActionResult& result) {
    if (!result.ok) Fail(cmd.line, result.expected, result.seen);
  };
  auto control = [&](size_t arg) -> Control* {
    long id = cmd.args[arg].number;
    Control* c = FindFrontControl(front, static_cast<int>(id));
    if (!c) Fail(cmd.line, "control " + std::to_string(id) + " in " + DescribeFront(front), "no such control");
    return c;
  };

  if (verb == "expect") {
    Expect(cmd, front);
  } else if (verb == "page") {
    auto* sheet = dynamic_cast<PropertySheet*>(&front);
    if (!sheet) return Fail(cmd.line, "the property sheet in front", DescribeFront(front));
    // Tabs are found by caption; on a miss, the failure lists every tab's caption.
    int index = sheet->FindPage(cmd.args[1].text);
    if (index < 0) {
      std::string tabs;
      for (int i = 0; i < sheet->GetPageCount(); ++i) tabs += " " + Quote(sheet->GetPage(i)->Caption());
      return Fail(cmd.line, "a tab " + Quote(cmd.args[1].text), "tabs" + tabs);
    }
    report(ClickTab(*sheet, index));
  } else if (verb == "click") {
    if (Control* c = control(1)) report(Click(*c));
  } else if (verb == "select" || verb == "choose") {
    Control* c = control(1);
    if (!c) return;
    // "select" targets drop-down lists and combo boxes, "choose" targets plain list boxes; the
    // wrong kind fails before any item lookup.
    bool wantCombo = verb == "select";
    if (wantCombo ? !c->IsComboBox() : c->Kind() != ControlKind::ListBox)
      return Fail(cmd.line, std::string(wantCombo ? "a drop-down list" : "a list box") + " at " + std::to_string(c->GetDlgCtrlID()),
                  std::string(KindWithArticle(c->Kind())));
    const ScriptArg& which = cmd.args[2];
    // An index argument is used as given, a text argument must match an item exactly; a missing or
    // out-of-range item fails with the list's items.
    int index = which.kind == Kind::Index ? static_cast<int>(which.number) : FindExact(*c, which.text);
    if (index < 0 || index >= c->GetCount()) {
      std::string wanted = which.kind == Kind::Index ? "#" + std::to_string(which.number) : Quote(which.text);
      return Fail(cmd.line, "an item " + wanted + " in " + std::to_string(c->GetDlgCtrlID()), ItemList(*c));
    }
    report(wantCombo ? SelectItem(*c, index) : ChooseItem(*c, index));
  } else if (verb == "type") {
    if (Control* c = control(1)) report(TypeText(*c, cmd.args[2].text));
  } else if (verb == "focus") {
    if (Control* c = control(1)) report(FocusControl(*c));
  } else if (verb == "spin") {
    // Any word other than "up" spins down.
    if (Control* c = control(1)) report(Spin(*c, cmd.args[2].text == "up"));
  } else if (verb == "help") {
    report(PressHelp(front));
  } else if (verb == "ok") {
    report(PressOk(front));
  } else if (verb == "cancel") {
    report(PressCancel(front));
  } else if (verb == "answer") {
    answers_.push_back(Answer{cmd.line, cmd.args[1].text});
  } else if (verb == "file") {
    files_.push_back(FileAnswer{cmd.line, cmd.args[1].text});
  }
}

// A numeric second argument means a check on a control; words pick a check on the window or on
// recorded requests.
void HeadlessBackend::Expect(const ScriptCommand& cmd, Window& front) {
  const ScriptArg& what = cmd.args[1];
  if (what.kind == Kind::Number) return ExpectControl(cmd, front);
  const std::string& w = what.text;
  if (w == "message") {
    if (messageBoxes_.empty()) return Fail(cmd.line, "message " + Quote(cmd.args[2].text), "no message box");
    // Only the most recent message box is compared.
    const std::string& text = messageBoxes_.back().text;
    if (text != cmd.args[2].text) Fail(cmd.line, "message " + Quote(cmd.args[2].text), "message " + Quote(text));
  } else if (w == "messages") {
    long n = static_cast<long>(messageBoxes_.size());
    if (n != cmd.args[2].number)
      Fail(cmd.line, std::to_string(cmd.args[2].number) + " message boxes", std::to_string(n));
  } else if (w == "dialog") {
    int id = FrontResourceId(front);
    if (id != cmd.args[2].number)
      Fail(cmd.line, "dialog " + std::to_string(cmd.args[2].number) + " in front", DescribeFront(front));
  } else if (w == "page" || w == "pages") {
    auto* sheet = dynamic_cast<PropertySheet*>(&front);
    if (!sheet) return Fail(cmd.line, "the property sheet in front", DescribeFront(front));
    if (w == "page") {
      PropertyPage* page = sheet->GetActivePage();
      std::string caption = page ? page->Caption() : std::string();
      if (caption != cmd.args[2].text) Fail(cmd.line, "page " + Quote(cmd.args[2].text), "page " + Quote(caption));
    } else {
      std::string want, have;
      // The captions must match in count and in order; want and have are always built in full so
      // the failure shows both lists.
      bool same = static_cast<int>(cmd.args.size()) - 2 == sheet->GetPageCount();
      for (size_t i = 2; i < cmd.args.size(); ++i) want += " " + Quote(cmd.args[i].text);
      for (int i = 0; i < sheet->GetPageCount(); ++i) {
        have += " " + Quote(sheet->GetPage(i)->Caption());
        if (same && sheet->GetPage(i)->Caption() != cmd.args[2 + i].text) same = false;
      }
      if (!same) Fail(cmd.line, "pages" + want, "pages" + have);
    }
  } else if (w == "help") {
    const ScriptArg& want = cmd.args[2];
    std::string wanted = want.kind == Kind::Number ? "help topic " + std::to_string(want.number) : "the help contents";
    if (helpRequests_.empty()) return Fail(cmd.line, wanted, "no help request");
    const HelpRequest& last = helpRequests_.back();
    std::string seen = last.command == HelpCommand::Contents ? "the help contents" : "help topic " + std::to_string(last.topic);
    if (seen != wanted) Fail(cmd.line, wanted, seen);
  } else if (w == "focus") {
    Window* focus = GetFocus();
    // The focus on a combo box's edit part counts as the focus on the combo box itself.
    if (auto* edit = dynamic_cast<ComboEdit*>(focus)) focus = edit->Combo();
    long want = cmd.args[2].number;
    if (!focus) return Fail(cmd.line, "the focus on " + std::to_string(want), "no control has the focus");
    if (focus->GetDlgCtrlID() != want)
      Fail(cmd.line, "the focus on " + std::to_string(want), "the focus on " + std::to_string(focus->GetDlgCtrlID()));
  }
}

// Each check fails with the wanted state and the one seen, e.g. 1001 enabled against 1001
// disabled.
void HeadlessBackend::ExpectControl(const ScriptCommand& cmd, Window& front) {
  long id = cmd.args[1].number;
  Control* c = FindFrontControl(front, static_cast<int>(id));
  std::string name = std::to_string(id);
  if (!c) return Fail(cmd.line, "control " + name + " in " + DescribeFront(front), "no such control");
  const std::string& what = cmd.args[2].text;
  auto wrongKind = [&](const char* wanted) {
    Fail(cmd.line, std::string(wanted) + " at " + name, std::string(KindWithArticle(c->Kind())));
  };
  if (what == "enabled" || what == "disabled") {
    bool enabled = c->IsWindowEnabled();
    if (enabled != (what == "enabled")) Fail(cmd.line, name + " " + what, name + (enabled ? " enabled" : " disabled"));
  } else if (what == "visible" || what == "hidden") {
    bool visible = c->IsWindowVisible();
    if (visible != (what == "visible")) Fail(cmd.line, name + " " + what, name + (visible ? " visible" : " hidden"));
  } else if (what == "checked" || what == "unchecked") {
    if (c->Kind() != ControlKind::CheckBox && c->Kind() != ControlKind::RadioButton)
      return wrongKind("a check box or radio button");
    // Any check state other than 1 counts as unchecked.
    bool checked = c->GetCheck() == 1;
    if (checked != (what == "checked")) Fail(cmd.line, name + " " + what, name + (checked ? " checked" : " unchecked"));
  } else if (what == "text") {
    std::string text = c->GetWindowText();
    if (text != cmd.args[3].text) Fail(cmd.line, name + " text " + Quote(cmd.args[3].text), name + " text " + Quote(text));
  } else if (what == "items") {
    if (!c->IsList()) return wrongKind("a list");
    // The count must equal the number of arguments after "items", and then each text must match in
    // order; with no arguments an empty list is wanted.
    bool same = c->GetCount() == static_cast<int>(cmd.args.size()) - 3;
    std::string want = "items";
    for (size_t i = 3; i < cmd.args.size(); ++i) want += " " + Quote(cmd.args[i].text);
    if (cmd.args.size() == 3) want = "no items";
    for (int i = 0; same && i < c->GetCount(); ++i) same = c->Items()[i].text == cmd.args[3 + i].text;
    if (!same) Fail(cmd.line, name + " " + want, name + " " + ItemList(*c));
  } else if (what == "selected") {
    if (!c->IsList()) return wrongKind("a list");
    // A word argument means no selection is wanted; a text argument is compared with the text of
    // the current selection.
    bool wantNone = cmd.args[3].kind == Kind::Word;
    std::string want = wantNone ? "no selection" : "selected " + Quote(cmd.args[3].text);
    int sel = c->GetCurSel();
    std::string seen = sel < 0 ? "no selection" : "selected " + Quote(c->GetItemText(sel));
    if (want != seen) Fail(cmd.line, name + " " + want, name + " " + seen);
  } else if (what == "range" || what == "pos") {
    // Both checks apply only to up-down controls and progress bars; "range" compares both ends at
    // once.
    if (c->Kind() != ControlKind::UpDown && c->Kind() != ControlKind::ProgressBar)
      return wrongKind("an up-down control or progress bar");
    if (what == "range") {
      long lo = cmd.args[3].number, hi = cmd.args[4].number;
      if (c->GetRangeLow() != lo || c->GetRangeHigh() != hi)
        Fail(cmd.line, name + " range " + std::to_string(lo) + " " + std::to_string(hi),
             name + " range " + std::to_string(c->GetRangeLow()) + " " + std::to_string(c->GetRangeHigh()));
    } else if (c->GetPos() != cmd.args[3].number) {
      Fail(cmd.line, name + " pos " + std::to_string(cmd.args[3].number), name + " pos " + std::to_string(c->GetPos()));
    }
  }
}

}  // namespace platform::ui::headless
