/*
 * Provides the helpers behind the real-window tests: a lazily started Xvfb server shared by the
 * whole test program, child programs spawned without a shell, and screenshots measured with
 * ImageMagick. SharedDisplay builds one Server on its first call and exports DISPLAY, so every
 * later Run, Xdotool or Screenshot child talks to that server. Screenshot chains three children:
 * xwd grabs the window, convert turns it into a PNG, and a second convert prints its width,
 * height, colour count and dark share. PxX and PxY make sure the FLTK back end has measured its
 * base units once before converting dialog units, which ClickAt uses to turn dialog-unit positions
 * into root coordinates.
 */
#include "x11/X11Support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/ui/Ui.h"
#include "platform/ui/fltk/FltkBackend.h"

extern char** environ;

namespace x11_test {
namespace {

// Builds the null-terminated argv that spawn calls need; the pointers borrow from the strings in
// `args`, so `args` must outlive the spawn.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Starts Xvfb with -displayfd: the server picks a free display number
// itself and writes it to `numberFd`, so test programs running at the same
// time never share or fight over a number. Xvfb ends with the test program
// even when it dies (a watchdog abort), and its chatter stays out of the
// test's output.
int StartServer(int numberFd) {
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The parent's pid was taken before fork so the child can see whether it was already orphaned
  // before the death signal was armed; no SIGTERM would ever arrive then, so it exits at once.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  // Only stdout and stderr go to /dev/null; the pipe descriptor named by -displayfd stays open
  // across exec, since pipe() was called without close-on-exec.
  int devnull = open("/dev/null", O_RDWR);
  if (devnull >= 0) {
    dup2(devnull, 1);
    dup2(devnull, 2);
  }
  std::string fd = std::to_string(numberFd);
  // -noreset keeps the server from resetting each time its last client disconnects, which happens
  // between the short-lived child programs; -nolisten tcp keeps it on local connections.
  execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
         nullptr);
  _exit(127);
}

class Server {
 public:
  Server() {
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "no pipe for Xvfb";
      return;
    }
    pid_ = StartServer(fds[1]);
    // The parent closes its write end so that read returns EOF once Xvfb exits or closes its copy,
    // instead of blocking.
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      why_ = "Xvfb could not be started";
      return;
    }
    // The number arrives once the server listens; EOF means it failed.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Stops at a newline, at EOF or after 20 seconds; the 100 ms poll timeout lets the loop keep
    // checking the deadline.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[32];
      ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, n);
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    // Anything but digits after trimming, such as an empty or partial read, counts as failure; the
    // child is killed and reaped so no zombie is left.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      why_ = "Xvfb did not start (is the package xvfb installed?)";
      kill(pid_, SIGTERM);
      Reap(pid_);
      pid_ = -1;
      return;
    }
    display_ = ":" + number;
    // Overwrites DISPLAY for this process, so FLTK and every child later spawned with `environ`
    // use this server.
    setenv("DISPLAY", display_.c_str(), 1);
  }
  // The server is not stopped here: FLTK still holds its connection while
  // static objects go, and a lost connection ends the program with an
  // error. It gets SIGTERM when this process ends (PR_SET_PDEATHSIG).
  ~Server() = default;
  const std::string& Name() const { return display_; }
  const std::string& Why() const { return why_; }

 private:
  int pid_ = -1;
  std::string display_;
  std::string why_;
};

}  // namespace

const std::string& SharedDisplay(std::string* why) {
  // A function-local static: the server is started on the first call only, and later calls return
  // the same name or reason.
  static Server server;
  if (why) *why = server.Why();
  return server.Name();
}

int Start(const std::vector<std::string>& args) {
  auto argv = Argv(args);
  pid_t pid = -1;
  // No file actions, so the child shares this process's standard output and error.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int Reap(int pid) {
  int status = 0;
  // Retries a wait interrupted by a signal; a program ended by a signal reports -1, like one that
  // could not be waited for.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Run(const std::vector<std::string>& args, std::string* out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  auto argv = Argv(args);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  close(pipeFds[0]);
  if (rc != 0) return -1;
  if (out) *out = text;
  return Reap(pid);
}

unsigned long FrontXid() {
  // Flushes FLTK's pending drawing, and XSync waits until the server has handled it, so a
  // screenshot taken next sees the finished window.
  Fl::flush();
  if (fl_display) XSync(fl_display, False);
  Fl_Window* w = Fl::first_window();
  return w ? fl_xid(w) : 0;
}

bool FltkHoldsDisplay() { return fl_display != nullptr; }

std::string ScreenshotDir() {
  std::string dir = std::string(PSDLG_BINARY_DIR) + "/x11-screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

Shot Screenshot(unsigned long windowId, const std::string& name) {
  Shot shot;
  std::string base = ScreenshotDir() + "/" + name;
  std::string xwd = base + ".xwd";
  shot.png = base + ".png";
  if (Run({"xwd", "-silent", "-id", std::to_string(windowId), "-out", xwd}) != 0) {
    shot.error = "xwd failed (package x11-apps)";
    return shot;
  }
  int rc = Run({"convert", xwd, shot.png});
  std::error_code ec;
  std::filesystem::remove(xwd, ec);
  if (rc != 0) {
    shot.error = "convert failed (package imagemagick)";
    return shot;
  }
  std::string info;
  // One call prints width, height and distinct colour count of the image, then converts it to
  // gray, thresholds it at 50% and prints one minus the mean, the share of black pixels; e.g. a
  // mean of 0.99 gives a dark share of 0.01.
  if (Run({"convert", shot.png, "-format", "%w %h %k ", "-write", "info:",
           "-colorspace", "Gray", "-threshold", "50%", "-format", "%[fx:1-mean]", "info:"}, &info) != 0) {
    shot.error = "convert could not measure " + shot.png;
    return shot;
  }
  std::istringstream in(info);
  in >> shot.width >> shot.height >> shot.colours >> shot.dark;
  // The stream fails when any of the four values is missing or not a number.
  shot.ok = static_cast<bool>(in);
  if (!shot.ok) shot.error = "unreadable measurements: " + info;
  return shot;
}

double ColourShare(const std::string& png, const std::string& hex) {
  std::string out;
  // Pixels not of `hex` turn black and those of it white, so the gray mean is the matching share;
  // a mean of 0.25 means a quarter of the pixels.
  if (Run({"convert", png, "-fill", "black", "+opaque", hex, "-fill", "white", "-opaque", hex, "-colorspace", "Gray",
           "-format", "%[fx:mean]", "info:"}, &out) != 0)
    return -1;
  try {
    return std::stod(out);
  } catch (...) {
    return -1;
  }
}

namespace {
void MeasureBaseUnits() {
  // Runs once per process; a back end is created only when FLTK holds no display yet and the
  // shared server exists, otherwise nothing is created here.
  static const bool measured = [] {
    if (!FltkHoldsDisplay() && !SharedDisplay().empty()) {
      std::string error;
      platform::ui::fltk::CreateBackend(error);  // sets the base units; the back end itself is not needed
    }
    return true;
  }();
  (void)measured;
}
}  // namespace

int PxX(int du) {
  MeasureBaseUnits();
  // `du` is converted as the left edge of a rectangle, and only that converted left value is used;
  // PxY does the same with the top edge.
  return platform::ui::DialogUnitsToPixels(du, 0, 0, 0).left;
}

int PxY(int du) {
  MeasureBaseUnits();
  return platform::ui::DialogUnitsToPixels(0, du, 0, 0).top;
}

int Xdotool(std::vector<std::string> args, std::string* out) {
  args.insert(args.begin(), "xdotool");
  return Run(args, out);
}

XWindow FindWindow(const std::string& pattern) {
  XWindow w;
  std::string ids;
  // --sync makes xdotool wait until a matching visible window exists; only the first listed id is
  // kept.
  if (Xdotool({"search", "--sync", "--onlyvisible", "--name", pattern}, &ids) != 0) return w;
  w.id = ids.substr(0, ids.find('\n'));
  std::string geometry;
  if (w.id.empty() || Xdotool({"getwindowgeometry", "--shell", w.id}, &geometry) != 0) return w;
  for (std::istringstream lines(geometry); std::getline(lines, geometry);) {
    // Reads the X= and Y= lines of the --shell output; rfind at position 0 is a prefix test.
    if (geometry.rfind("X=", 0) == 0) w.x = std::stoi(geometry.substr(2));
    if (geometry.rfind("Y=", 0) == 0) w.y = std::stoi(geometry.substr(2));
  }
  return w;
}

std::vector<std::string> ClickAt(const XWindow& w, int xdu, int ydu, int dx, int dy, const char* pause) {
  // Root position is the client origin plus the dialog units in pixels plus a pixel offset that
  // places the click inside the control.
  return {"mousemove", "--sync", std::to_string(w.x + PxX(xdu) + dx), std::to_string(w.y + PxY(ydu) + dy),
          "click", "1", "sleep", pause};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    // A missing file sets `ec`, so success needs both a non-zero size and no error.
    if (std::filesystem::file_size(path, ec) > 0 && !ec) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace x11_test
