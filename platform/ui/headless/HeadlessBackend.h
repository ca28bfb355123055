// The headless back end: nothing is drawn. A UI script plays the user: each
// time the innermost modal window (dialog or property sheet) waits for input,
// the next command acts on it or checks what it shows. Message boxes, the
// open-file dialog and help requests are recorded; message boxes take the
// answers the script gave (else their default button), open-file dialogs
// the paths it gave (else they are cancelled).
//
// A failed check or an impossible action stops the script: the failure is
// kept as "script:LINE: expected ...; saw ..." and every window still open is
// ended with Cancel, innermost first (the sheet last). A script that ends
// while a window is open fails too, and so does a sheet or dialog run that
// ends while commands are left.
//
// In a test:
//   HeadlessBackend ui("click 1000\nexpect 1000 checked\nok\n");
//   ASSERT_TRUE(ui.Parsed()) << ui.FailureMessage();
//   MyDialog dialog;
//   EXPECT_EQ(dialog.DoModal(), kIdOk);
//   EXPECT_FALSE(ui.Failed()) << ui.FailureMessage();
//
// In psdlg: HeadlessBackend::FromEnvironment() (PSDLG_UI, PSDLG_SCRIPT), run
// the sheet, then exit with status 3 when Failed().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/headless/Script.h"

namespace platform::ui::headless {

// psdlg's exit status when its UI script failed.
constexpr int kScriptFailedExitStatus = 3;

struct MessageBoxRecord {
  std::string text;     // Windows-1252
  std::string caption;  // Windows-1252
  unsigned type = 0;    // mb:: flags
  int answer = 0;       // the button id returned
};

class HeadlessBackend final : public Backend {
 public:
  // Parses the script and installs the back end (window back end and the
  // loop's waiter) for the calling thread. A parse error is a failure: the
  // first window that opens is cancelled at once.
  explicit HeadlessBackend(std::string_view scriptText);
  ~HeadlessBackend() override;  // uninstalls
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // For psdlg: when PSDLG_UI is unset or "headless", a back end with the
  // script of the file PSDLG_SCRIPT (no script: an empty one). Failures are
  // also written to standard error. nullptr when PSDLG_UI names another
  // back end. An unreadable script file is a failure of line 0.
  static std::unique_ptr<HeadlessBackend> FromEnvironment();

  // Writes failures to standard error when they happen.
  void SetReportToStderr(bool report) { reportToStderr_ = report; }

  bool Parsed() const { return parsed_; }
  bool Failed() const { return failed_; }
  const std::string& FailureMessage() const { return failure_; }
  // Whether every command has run.
  bool AtEnd() const { return next_ >= script_.commands.size(); }

  const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
  const std::vector<HelpRequest>& HelpRequests() const { return helpRequests_; }
  const std::vector<OpenFileRequest>& OpenFileRequests() const { return openFileRequests_; }

  // Backend
  void ModalStarted(Window& window) override;
  void ModalEnded(Window& window) override;
  int ShowMessageBox(const MessageBoxRequest& request) override;
  bool ShowOpenFileDialog(const OpenFileRequest& request, std::string& path) override;
  void ShowHelp(const HelpRequest& request) override;

  // Used by the loop's waiter: whether the innermost modal window waits for
  // the script, and running one step (one command, or cancelling a window
  // after a failure).
  bool WantsStep() const;
  void PostStep();
  void RunStep();

  // Records a failure (the first one counts).
  void Fail(int line, std::string expected, std::string seen);

 private:
  struct Answer {
    int line;
    std::string word;  // yes, no, ok, cancel
  };
  struct FileAnswer {
    int line;
    std::string path;  // Windows-1252
  };

  void Execute(const ScriptCommand& cmd, Window& front);
  void Expect(const ScriptCommand& cmd, Window& front);
  void ExpectControl(const ScriptCommand& cmd, Window& front);
  void CheckLeftovers(int line);

  Script script_;
  size_t next_ = 0;
  bool parsed_ = false;
  bool failed_ = false;
  bool reportToStderr_ = false;
  std::string failure_;
  bool stepPosted_ = false;
  std::uint64_t generation_ = 0;  // tells this back end's posted steps apart
  std::vector<Answer> answers_;
  std::vector<FileAnswer> files_;
  std::vector<MessageBoxRecord> messageBoxes_;
  std::vector<HelpRequest> helpRequests_;
  std::vector<OpenFileRequest> openFileRequests_;
};

}  // namespace platform::ui::headless
