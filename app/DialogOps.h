// Small operations several pages and dialogs share: the digit check of a
// typed number, the 8.3 file-name check, and starting the maker's download
// program. They keep no state.
#pragma once

#include <string_view>

namespace platform::ui {
class Window;
}

namespace app {

// The title of the program's own message boxes.
const char* ProgramTitle();

// Judges the characters of a number typed into a dialog; the caller checks
// the range. Mode 1: digits, with one leading "+" or "-" when more follows.
// Mode 2: digits, a leading "+" when more follows, and one "." anywhere.
// Any other mode accepts every character. The empty text is refused
// silently; any other refusal shows "Ungültiger Eintrag, Zeichen sind keine
// Ziffern" (OK button, the program's title) first.
bool ValidateDigits(std::string_view text, int mode);

// The 8.3 rule of the printer's file system. The base is the text after the
// last "\", the extension the text after the last "." (none: empty). Valid
// when the extension has at most 3 characters and the base is at most 9
// longer than the extension (the dot counts to the base). "" is valid.
bool IsDosFileName(std::string_view text);

// Starts the maker's download program: the command registered under App
// Paths "HKProfDl.exe" with `argument` appended (" 0", " 1" or " 2"), else
// the program registered under "KVXProDw.exe" without arguments. When
// neither is registered or neither can be started, shows the task-modal
// message "HALVOR-KVX Download Manager kann nicht gestartet werden." under
// "Fehler". Returns whether a program was started.
bool LaunchDownloadManager(std::string_view argument);

// Tells the user that a typed number lies outside low..high: the task-modal
// message "Der Wert ist außerhalb des Bereichs zwischen LOW und HIGH" under
// the program's title, owned by `owner` when one is given.
void ShowRangeMessage(int low, int high, platform::ui::Window* owner = nullptr);

}  // namespace app
