// The little of a PPD file that printer registration needs: the model, the
// paper sizes with their dimensions, the default paper, the resolution and
// whether the printer prints in colour. The full compiler lives in ppd/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace psdriver {

struct PpdPaper {
  std::string keyword;           // PageSize option keyword ("A4")
  bool hasDimension = false;     // a PaperDimension statement was found
  double widthPoints = 0;        // from PaperDimension
  double heightPoints = 0;
};

struct PpdSummary {
  std::string modelName;          // *ModelName, Windows-1252
  std::string nickName;           // *NickName
  std::string defaultPageSize;    // *DefaultPageSize keyword
  std::string defaultResolution;  // *DefaultResolution value ("600dpi")
  bool colorDevice = false;       // *ColorDevice: True
  std::vector<PpdPaper> papers;   // PageSize options in file order
};

// Reads the statements above from PPD text. Returns false with `error` when
// the text is not a PPD (no *PPD-Adobe header).
bool ReadPpdSummary(std::string_view text, PpdSummary& out, std::string& error);

// Tenths of a millimetre from PostScript points, rounded.
int PointsToTenthMm(double points);

// The dots per inch of a resolution value ("600dpi", "1200x600dpi"); 0 when
// it names none.
int ResolutionDpi(std::string_view value);

}  // namespace psdriver
