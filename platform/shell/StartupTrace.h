// Marks on the way from a program's start to its first frame, and of every
// frame after it, for finding where the time goes. With PSDLG_TRACE_FILE set, each mark appends one line
// "<wall-clock ns> <program> <what>" to that file (psdriver and psdlg may
// share one file: each line is written in one piece); without it a mark
// costs one look at a cached flag.
#pragma once

namespace platform::shell {

void TraceMark(const char* what);
// Whether marks are written (PSDLG_TRACE_FILE is set).
bool TraceEnabled();

}  // namespace platform::shell
