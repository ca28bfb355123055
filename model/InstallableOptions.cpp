/*
 * Maps a PPD keyword to its row in kInstallableOptions by exact comparison; a null keyword finds
 * none.
 */
#include "model/InstallableOptions.h"

#include <cstring>
#include <iterator>

namespace model {

int InstallableIndex(const char* keyword) {
  for (std::size_t i = 0; i < std::size(kInstallableOptions); ++i)
    if (keyword && std::strcmp(kInstallableOptions[i].keyword, keyword) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace model
