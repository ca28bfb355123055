// Record codes and list texts the Paper page and its dialogs share.
#pragma once

#include "model/CodeTables.h"

namespace paper {

constexpr int kCustomPaperSize = model::kCustomPaperSizeCode;  // paperSize: the custom paper size
constexpr int kMatchPaperSize = 7;     // tray code: the printer takes the tray that holds the paper size
constexpr const char* kMatchPaperSizeText = "Papiergr\xF6\xDF" "e anpassen";

}  // namespace paper
