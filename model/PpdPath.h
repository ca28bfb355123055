// Where the printer's PPD file lies: beside the driver data file that the
// record names.
#pragma once

#include <string>
#include <string_view>

namespace model {

// The PPD path of a driver data file path: at most its first 99 characters
// (the record's field may be filled to the last of its 100 bytes, without a
// terminating zero), the last three of them replaced by "ppd"; "" for a
// text shorter than three characters.
std::string PpdPathFor(std::string_view driverFilePath);

}  // namespace model
