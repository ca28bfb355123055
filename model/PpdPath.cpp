/*
 * Derives the PPD path by swapping the driver file's last three characters, so PRN.DAT becomes
 * PRN.ppd.
 */
#include "model/PpdPath.h"

namespace model {

std::string PpdPathFor(std::string_view driverFilePath) {
  constexpr std::size_t kMaxDriverFilePath = 99;
  driverFilePath = driverFilePath.substr(0, kMaxDriverFilePath);
  if (driverFilePath.size() < 3) return {};
  std::string path(driverFilePath);
  path.replace(path.size() - 3, 3, "ppd");
  return path;
}

}  // namespace model
