// Life of a compiled image: relocation, release, and the one-image cache the
// program loads its PPD through.
#pragma once

#include "ppd/PpdDatabase.h"

namespace ppd {

class PpdImage {
 public:
  // Checks every offset of a freshly packed image: one that points past the
  // image becomes 0 (none). Fills `mainFeatures` from the feature list.
  static void Relocate(PpdDatabase* image);

  // Releases an image as one block (null is fine). When it is the image the
  // cache holds, the cache forgets it.
  static void Free(PpdDatabase* image);
};

class PpdCache {
 public:
  // The compiled image of the PPD at `path`, or null when it does not
  // compile. One image is kept per process: the same path again returns it
  // after one string compare; another path frees it and compiles anew.
  // The image stays valid until the next Load of another path, Clear, or
  // PpdImage::Free.
  static PpdDatabase* Load(const char* path);

  // Frees the cached image.
  static void Clear();
};

}  // namespace ppd
