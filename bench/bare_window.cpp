// The toolkit's own cost to a first frame, the yardstick for psdlg's start:
// one FLTK window, shown, and the program ends on its first frame after
// writing the time that frame reached the X server to PSDLG_FIRST_FRAME_FILE
// (as psdlg's back end does). Started by bench_fltk_first_frame.
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace {

class BareWindow final : public Fl_Window {
 public:
  BareWindow() : Fl_Window(400, 300, "bare") {}
  void flush() override {
    Fl_Window::flush();
    XSync(fl_display, False);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (const char* file = std::getenv("PSDLG_FIRST_FRAME_FILE")) {
      if (FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(out);
      }
    }
    std::exit(0);
  }
};

}  // namespace

int main() {
  if (const char* trace = std::getenv("PSDLG_TRACE_FILE")) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (FILE* out = std::fopen(trace, "a")) {
      std::fprintf(out, "%lld bench_bare_window start\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fclose(out);
    }
  }
  BareWindow window;
  window.end();
  window.show();
  return Fl::run();
}
