#include "platform/ui/fltk/FltkBackend.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>

#include "platform/loop/MessageLoop.h"
#include "platform/shell/Shell.h"
#include "platform/shell/StartupTrace.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Input.h"
#include "platform/ui/fltk/Views.h"

namespace platform::ui::fltk {
namespace {

constexpr const char* kDialogFont = " Liberation Sans";  // FLTK's Xft name: a leading blank for the plain style
constexpr int kDialogFontSize = 11;                        // pixels

class FltkBackend;
thread_local FltkBackend* g_backend = nullptr;

// Fontconfig reads its configuration and font caches (most of the dialog
// font's cost) on a thread of its own while the display opens and the
// program receives its record; the thread also matches the dialog font once,
// which pulls in the cache pages and substitutions the toolkit's own match
// needs. Only this thread touches fontconfig until it is joined.
std::thread g_fontconfig;

void StartFontconfig() {
  if (g_fontconfig.joinable()) return;
  g_fontconfig = std::thread([] {
    FcInit();
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans:pixelsize=11"))) {
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) FcPatternDestroy(match);
      FcPatternDestroy(pattern);
    }
  });
}

void JoinFontconfig() {
  if (g_fontconfig.joinable()) g_fontconfig.join();
}

// The toolkit opens on the display (FLTK's own set-up, the input method,
// the dialog font) on a thread of its own, once the display's connection
// is made: meanwhile the program receives its record over the link, loads
// its PPD and builds its sheet. Until the thread is joined only it touches
// FLTK and the display; everything that uses them joins it first
// (JoinToolkit), and the loop's waiter does not wait in FLTK before then.
std::thread g_toolkit;
std::atomic<bool> g_toolkitOpen{false};  // the thread's work is done
int g_measuredBaseX = 0, g_measuredBaseY = 0;

void JoinToolkit() {
  if (g_toolkit.joinable()) g_toolkit.join();
}

// Dialog base units as Windows takes them from the dialog font: the average
// width of the 52 letters, rounded, and the font's line height. Kept for the
// program's thread, whose dialog units they are (TakeDialogFont).
void MeasureDialogFont() {
  JoinFontconfig();
  fl_font(FL_HELVETICA, kDialogFontSize);
  double letters = fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  g_measuredBaseX = (static_cast<int>(letters) / 26 + 1) / 2;
  g_measuredBaseY = fl_height();
  shell::TraceMark("dialog font measured");
}

// The dialog units' measurement, run on the program's thread before its
// first conversion or window.
void TakeDialogFont() {
  JoinToolkit();
  SetDialogBaseUnits(g_measuredBaseX, g_measuredBaseY);
}

// FLTK's set-up on an open display, German texts for its own dialogs, and
// the dialog font. `display` is a connection made for it, or null when
// FLTK already has one.
void OpenToolkit(Display* display) {
  if (display) fl_open_display(display);
  shell::TraceMark("display open");
  Fl::set_font(FL_HELVETICA, kDialogFont);
  FL_NORMAL_SIZE = kDialogFontSize;
  Fl::background(0xC0, 0xC0, 0xC0);
  Fl::visible_focus(1);
  fl_cancel = "Abbrechen";
  fl_ok = "OK";
  fl_yes = "Ja";
  fl_no = "Nein";
  fl_close = "Schlie\xC3\x9F" "en";
  Fl_File_Chooser::filename_label = "Dateiname:";
  Fl_File_Chooser::show_label = "Anzeigen:";
  Fl_File_Chooser::all_files_label = "Alle Dateien (*)";
  Fl_File_Chooser::custom_filter_label = "Eigener Filter";
  Fl_File_Chooser::new_directory_label = "Neuer Ordner?";
  Fl_File_Chooser::new_directory_tooltip = "Neuen Ordner anlegen";
  Fl_File_Chooser::preview_label = "Vorschau";
  Fl_File_Chooser::hidden_label = "Versteckte Dateien";
  Fl_File_Chooser::save_label = "Speichern";
  Fl_File_Chooser::existing_file_label = "Bitte eine vorhandene Datei w\xC3\xA4hlen.";
  MeasureDialogFont();
  g_toolkitOpen.store(true, std::memory_order_release);
}

// The loop sleeps in Fl::wait: its descriptors are watched with Fl::add_fd
// and its time-out limits the wait, so FLTK's own events (the user's input,
// drawing) are handled while the loop waits for the link.
class FltkWaiter final : public loop::Waiter {
 public:
  void Wait(std::span<loop::WaitItem> items, int timeoutMs) override;

 private:
  // Waits while the toolkit is still opening (no window can be shown yet).
  std::unique_ptr<loop::Waiter> early_ = loop::MakeSystemWaiter();
};

class FltkBackend final : public Backend {
 public:
  FltkBackend() {
    g_backend = this;
    SetBackend(this);
    loop::MessageLoop::Current().SetWaiter(std::make_unique<FltkWaiter>());
  }
  ~FltkBackend() override {
    JoinToolkit();
    JoinFontconfig();
    DeferDialogBaseUnits(nullptr);  // a measurement never needed stays undone
    tops_.clear();
    if (&CurrentBackend() == this) SetBackend(nullptr);
    loop::MessageLoop::Current().SetWaiter(nullptr);
    if (g_backend == this) g_backend = nullptr;
    Fl::flush();
  }

  void ModalStarted(Window& window) override {
    EnsureDialogBaseUnits();
    shell::TraceMark("first page built");
    auto top = std::make_unique<TopView>(window);
    shell::TraceMark("widgets built");
    Fl_Double_Window* w = top->FlWindow();
    // Centred over the window below it, else on the screen.
    int cx = Fl::w() / 2, cy = Fl::h() / 2;
    if (!tops_.empty()) {
      Fl_Double_Window* below = tops_.back()->FlWindow();
      cx = below->x() + below->w() / 2;
      cy = below->y() + below->h() / 2;
    }
    w->position(std::max(0, cx - w->w() / 2), std::max(0, cy - w->h() / 2));
    if (!tops_.empty()) w->set_modal();
    w->show();
    tops_.push_back(std::move(top));
    focusDirty_ = true;
    dirty_ = true;
  }

  void ModalEnded(Window& window) override {
    for (auto it = tops_.begin(); it != tops_.end(); ++it) {
      if ((*it)->Model() == &window) {
        tops_.erase(it);
        break;
      }
    }
    focusDirty_ = true;
    Fl::flush();
  }

  void WindowChanged(Window& window, Change what) override {
    dirty_ = true;
    if (what == Change::Focus) focusDirty_ = true;
    if (what.IsItems())
      if (auto* control = dynamic_cast<Control*>(&window))
        for (auto& top : tops_) top->NoteItems(*control, what);
  }
  void InputHandled() override { dirty_ = true; }

  int ShowMessageBox(const MessageBoxRequest& request) override;
  bool ShowOpenFileDialog(const OpenFileRequest& request, std::string& path) override;
  void ShowHelp(const HelpRequest& request) override;

  // The thread is about to block: the cursor must change now, not at the
  // next wait, so the change is sent to the server at once.
  void ShowWaitCursor(bool on) override {
    JoinToolkit();
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
      w->cursor(on ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
    Fl::flush();
    if (fl_display) XFlush(fl_display);
  }

  // Brings every window up to the model before the loop sleeps.
  void SyncAll() {
    if (!dirty_ && !focusDirty_) return;
    bool redraw = dirty_;
    dirty_ = false;
    for (auto& top : tops_) top->Sync(redraw);
    if (focusDirty_ && !tops_.empty()) {
      focusDirty_ = false;
      tops_.back()->ShowFocus(FocusedControl());
    }
  }

 private:
  std::vector<std::unique_ptr<TopView>> tops_;
  bool dirty_ = true;
  bool focusDirty_ = true;
};

void FltkWaiter::Wait(std::span<loop::WaitItem> items, int timeoutMs) {
  if (g_toolkit.joinable() && !g_toolkitOpen.load(std::memory_order_acquire)) {
    early_->Wait(items, timeoutMs);
    return;
  }
  JoinToolkit();
  if (g_backend) g_backend->SyncAll();
  for (auto& item : items) {
    item.ready = false;
    Fl::add_fd(static_cast<int>(item.handle.Native()), FL_READ, [](FL_SOCKET, void* data) { static_cast<loop::WaitItem*>(data)->ready = true; }, &item);
  }
  // The time limit goes to Fl::wait itself: a timeout callback would not end
  // the wait (Fl::wait runs due timeouts and then still sleeps), and FLTK
  // moves a new timeout earlier by however late the last one fired. The
  // double form also sleeps while no window is shown, where Fl::wait()
  // would return at once.
  Fl::wait(timeoutMs < 0 ? 1e20 : timeoutMs / 1000.0);
  for (auto& item : items) Fl::remove_fd(static_cast<int>(item.handle.Native()), FL_READ);
}

// ---- message boxes ----

const char* ButtonLabel(int id) {
  switch (id) {
    case kIdOk: return "OK";
    case kIdCancel: return "Abbrechen";
    case kIdYes: return "Ja";
    case kIdNo: return "Nein";
    case 3: return "Abbrechen";  // abort
    case 4: return "Wiederholen";
    case 5: return "Ignorieren";
  }
  return "?";
}

// The icon of a message box: a symbol in a coloured shape, 32 x 32 pixels.
class MessageIcon final : public Fl_Widget {
 public:
  MessageIcon(int x, int y, unsigned icon) : Fl_Widget(x, y, 32, 32), icon_(icon) {}
  void draw() override {
    const char* sign = "i";
    Fl_Color fill = Rgb(0x0000FF);
    switch (icon_) {
      case mb::kIconStop: sign = "X"; fill = Rgb(0xFF0000); break;
      case mb::kIconQuestion: sign = "?"; fill = Rgb(0x0000FF); break;
      case mb::kIconExclamation: sign = "!"; fill = Rgb(0xFFFF00); break;
      default: break;
    }
    if (icon_ == mb::kIconExclamation) {
      fl_color(fill);
      fl_polygon(x() + 16, y() + 1, x() + 31, y() + 30, x() + 1, y() + 30);
      fl_color(FL_BLACK);
      fl_loop(x() + 16, y() + 1, x() + 31, y() + 30, x() + 1, y() + 30);
    } else {
      fl_color(fill);
      fl_pie(x() + 1, y() + 1, 30, 30, 0, 360);
      fl_color(FL_BLACK);
      fl_arc(x() + 1, y() + 1, 30, 30, 0, 360);
    }
    fl_font(FL_HELVETICA_BOLD, 18);
    fl_color(icon_ == mb::kIconExclamation ? FL_BLACK : FL_WHITE);
    fl_draw(sign, x(), y() + 4, 32, 28, FL_ALIGN_CENTER, nullptr, 0);
  }

 private:
  unsigned icon_;
};

// The box's window: Enter presses the focused button, Escape and the close
// box answer Cancel when the box has it (OK when OK is its only button).
class MessageWindow final : public Fl_Double_Window {
 public:
  MessageWindow(int w, int h, int escapeAnswer, int& answer)
      : Fl_Double_Window(w, h), escapeAnswer_(escapeAnswer), answer_(answer) {
    color(Rgb(0xC0C0C0));
    callback([](Fl_Widget* w, void*) { static_cast<MessageWindow*>(w)->Escape(); });
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      int key = Fl::event_key();
      if (key == FL_Escape) {
        Escape();
        return 1;
      }
      if (key == FL_Enter || key == FL_KP_Enter) {
        if (Fl_Widget* focus = Fl::focus(); focus && focus->window() == this && focus->callback()) {
          focus->do_callback();
          return 1;
        }
      }
    }
    return Fl_Double_Window::handle(event);
  }
  void Escape() {
    if (escapeAnswer_) Answer(answer_, escapeAnswer_);
  }
  // Sets the answer and wakes the loop, which tests for it between messages.
  static void Answer(int& answer, int id) {
    answer = id;
    loop::MessageLoop::Current().PostTask([] {});
  }

 private:
  int escapeAnswer_;
  int& answer_;
};

int FltkBackend::ShowMessageBox(const MessageBoxRequest& request) {
  EnsureDialogBaseUnits();  // the dialog font is open before anything is drawn
  std::vector<int> buttons = MessageBoxButtons(request.type);
  int fallback = DefaultMessageBoxButton(request.type);
  int escapeAnswer = 0;
  if (std::find(buttons.begin(), buttons.end(), kIdCancel) != buttons.end())
    escapeAnswer = kIdCancel;
  else if (buttons.size() == 1 && buttons[0] == kIdOk)
    escapeAnswer = kIdOk;

  // Windows' message-box text takes no '&' mnemonics.
  std::string text;
  for (char ch : ToUtf8(request.text)) {
    if (ch == '&' || ch == '@') text += ch;
    text += ch;
  }
  std::string title = ToUtf8(request.caption);
  unsigned icon = request.type & mb::kIconMask;

  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  int tw = 0, th = 0;
  fl_measure(text.c_str(), tw, th, 0);
  if (tw > 420) {
    tw = 420;
    th = 0;
    fl_measure(text.c_str(), tw, th, 0);
  }
  const int margin = 12, buttonW = 75, buttonH = 23, gap = 6;
  int iconW = icon ? 32 + margin : 0;
  int contentW = iconW + tw;
  int buttonsW = static_cast<int>(buttons.size()) * buttonW + (static_cast<int>(buttons.size()) - 1) * gap;
  int w = std::max(contentW, buttonsW) + 2 * margin;
  int contentH = std::max(icon ? 32 : 0, th);
  int h = margin + contentH + margin + buttonH + margin;

  int answer = 0;
  Fl_Group::current(nullptr);
  MessageWindow window(w, h, escapeAnswer, answer);
  window.copy_label(title.c_str());
  if (icon) new MessageIcon(margin, margin, icon);
  // FLTK insets a left-aligned label by 3 pixels on each side.
  auto* label = new Fl_Box(margin + iconW - 3, margin + std::max(0, (contentH - th) / 2), tw + 6, th);
  label->copy_label(text.c_str());
  label->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  label->box(FL_NO_BOX);
  int x = (w - buttonsW) / 2, y = h - margin - buttonH;
  Fl_Button* initial = nullptr;
  struct Choice {
    int id;
    int* answer;
  };
  std::vector<Choice> choices(buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* b = new Fl_Button(x, y, buttonW, buttonH);
    b->copy_label(ButtonLabel(buttons[i]));
    b->color(Rgb(0xC0C0C0));
    choices[i] = Choice{buttons[i], &answer};
    b->callback([](Fl_Widget*, void* data) {
      auto* choice = static_cast<Choice*>(data);
      MessageWindow::Answer(*choice->answer, choice->id);
    }, &choices[i]);
    if (buttons[i] == fallback) initial = b;
    x += buttonW + gap;
  }
  window.end();
  window.set_modal();
  if (!tops_.empty()) {
    Fl_Double_Window* below = tops_.back()->FlWindow();
    window.position(std::max(0, below->x() + (below->w() - w) / 2), std::max(0, below->y() + (below->h() - h) / 2));
  } else {
    window.position(std::max(0, (Fl::w() - w) / 2), std::max(0, (Fl::h() - h) / 2));
  }
  window.show();
  if (initial) initial->take_focus();
  // The box's own modal run: the loop goes on (the driver link with it)
  // until a button is chosen; a quit message ends it with the default.
  bool answered = loop::MessageLoop::Current().RunUntil([&] { return answer != 0; });
  window.hide();
  Fl::flush();
  focusDirty_ = true;
  return answered ? answer : fallback;
}

// ---- open-file dialog ----

// "Text\0*.a;*.b\0" pairs as FLTK filter lines "Text (*.{a,b})" joined by
// tabs.
std::string FltkFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < filter.size()) {
    size_t end = filter.find('\0', at);
    if (end == std::string::npos) end = filter.size();
    parts.push_back(filter.substr(at, end - at));
    at = end + 1;
  }
  std::string out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::vector<std::string> patterns;
    size_t p = 0;
    const std::string& list = parts[i + 1];
    while (p <= list.size()) {
      size_t end = list.find(';', p);
      if (end == std::string::npos) end = list.size();
      std::string one = list.substr(p, end - p);
      if (!one.empty()) patterns.push_back(one);
      p = end + 1;
    }
    if (patterns.empty()) continue;
    std::string pattern;
    bool allExtensions = patterns.size() > 1 && std::all_of(patterns.begin(), patterns.end(), [](const std::string& s) {
      return s.rfind("*.", 0) == 0 && s.find_first_of("*?", 2) == std::string::npos;
    });
    if (patterns.size() == 1) {
      pattern = patterns[0] == "*.*" ? "*" : patterns[0];
    } else if (allExtensions) {
      pattern = "*.{";
      for (size_t k = 0; k < patterns.size(); ++k) pattern += (k ? "," : "") + patterns[k].substr(2);
      pattern += "}";
    } else {
      pattern = patterns[0];
    }
    std::string name = ToUtf8(parts[i]);
    for (char& ch : name)
      if (ch == '(' || ch == ')' || ch == '\t') ch = ' ';
    if (!out.empty()) out += '\t';
    out += name + " (" + pattern + ")";
  }
  return out.empty() ? "*" : out;
}

bool FltkBackend::ShowOpenFileDialog(const OpenFileRequest& request, std::string& path) {
  EnsureDialogBaseUnits();  // the dialog font is open before anything is drawn
  std::string dir = request.initialDir.empty() ? "." : ToUtf8(request.initialDir);
  std::string title = request.title.empty() ? "Öffnen" : ToUtf8(request.title);
  Fl_File_Chooser chooser(dir.c_str(), FltkFilter(request.filter).c_str(), Fl_File_Chooser::SINGLE, title.c_str());
  chooser.preview(0);
  chooser.show();
  // The chooser closes itself inside FLTK's event handling; a timer makes
  // the loop look at it.
  auto& messageLoop = loop::MessageLoop::Current();
  loop::TimerId poll = messageLoop.SetTimer(50);
  bool done = messageLoop.RunUntil([&] { return !chooser.shown(); });
  messageLoop.KillTimer(poll);
  focusDirty_ = true;
  if (!done) {
    chooser.hide();
    return false;
  }
  const char* chosen = chooser.value();
  if (!chosen || !*chosen) return false;
  std::filesystem::path file(chosen);
  if (file.extension().empty() && !request.defaultExt.empty()) {
    std::filesystem::path withExt = file;
    withExt += "." + ToUtf8(request.defaultExt);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) file = withExt;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::filesystem::path full = std::filesystem::absolute(file, ec).lexically_normal();
  std::string cp1252;
  if (ec || !text::Utf8ToCp1252(full.string(), cp1252)) {
    MessageBoxRequest box{nullptr, "Der Dateiname enth\xE4lt Zeichen, die das Programm nicht darstellen kann.", "Fehler",
                          mb::kOk | mb::kIconExclamation};
    ShowMessageBox(box);
    return false;
  }
  path = cp1252;
  return true;
}

// ---- help ----

std::string FileUrl(const std::string& utf8Path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char ch : utf8Path) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~')
      url += static_cast<char>(ch);
    else {
      url += '%';
      url += hex[ch >> 4];
      url += hex[ch & 15];
    }
  }
  return url;
}

void FltkBackend::ShowHelp(const HelpRequest& request) {
  EnsureDialogBaseUnits();  // the dialog font is open before anything is drawn
  // The HTML help sits beside the help file the program names, with the
  // extension ".html"; a context topic is the anchor of that id.
  std::filesystem::path html(ToUtf8(request.file));
  html.replace_extension(".html");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(html, ec)) {
    std::fprintf(stderr, "psdlg: no help file at %s\n", html.string().c_str());
    return;
  }
  std::string url = FileUrl(std::filesystem::absolute(html, ec).lexically_normal().string());
  if (request.command == HelpCommand::Context) url += "#" + std::to_string(request.topic);
  std::string urlCp1252;
  if (!text::Utf8ToCp1252(url, urlCp1252)) return;  // cannot happen: the URL is ASCII
  std::string error;
  if (!shell::StartProgram({"xdg-open", urlCp1252}, error))
    std::fprintf(stderr, "psdlg: cannot open the help in a browser: %s\n", error.c_str());
}

}  // namespace

// ---- shared with the views ----

std::string ToUtf8(std::string_view cp1252) { return text::Cp1252ToUtf8(cp1252); }

std::string ToLabel(std::string_view cp1252) {
  std::string out;
  for (char ch : text::Cp1252ToUtf8(cp1252)) {
    if (ch == '@') out += ch;
    out += ch;
  }
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  text::Utf8ToCp1252(utf8, out);  // a character the code page lacks ends the text there
  return out;
}

void NoteFrameDrawn(std::uint64_t serial) {
  if (shell::TraceEnabled()) {
    XSync(fl_display, False);
    shell::TraceMark(("frame " + std::to_string(serial)).c_str());
  }
  static bool noted = false;
  if (noted) return;
  const char* file = std::getenv("PSDLG_FIRST_FRAME_FILE");
  if (!file || !*file) {
    noted = true;
    return;
  }
  XSync(fl_display, False);  // the frame is on the screen, not only in the request queue
  noted = true;
  shell::TraceMark("first frame");
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (FILE* out = std::fopen(file, "w")) {
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(out);
  }
}

bool DisplayAvailable() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

std::unique_ptr<Backend> CreateBackend(std::string& error) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    error = "no display: DISPLAY is not set (a UI script runs without one: PSDLG_UI=headless, PSDLG_SCRIPT=file)";
    return nullptr;
  }
  JoinToolkit();  // a back end made before this one
  StartFontconfig();
  if (!fl_display) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
      JoinFontconfig();
      error = std::string("cannot open the display \"") + name + "\"";
      return nullptr;
    }
    shell::TraceMark("display connected");
    g_toolkitOpen.store(false);
    g_toolkit = std::thread(OpenToolkit, display);
  } else {
    OpenToolkit(nullptr);
  }
  // Dialog units are taken from the font when first needed: until then the
  // program receives its record and loads its PPD while the toolkit opens.
  DeferDialogBaseUnits(&TakeDialogFont);
  return std::make_unique<FltkBackend>();
}

}  // namespace platform::ui::fltk
