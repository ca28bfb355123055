// Remembers which font file fontconfig chose for a face request, so that a
// short-lived program (wmrender runs once per job) need not load and parse
// the whole fontconfig configuration every time. Internal to this folder.
//
// The cache is one text file, ${XDG_CACHE_HOME:-$HOME/.cache}/psdlg/face-matches,
// or $PSDLG_FACE_CACHE ("off" turns it off). An entry is used only while
// the configuration and font folders and fontconfig's own caches are no
// newer than the cache file, and while the chosen file keeps its size and
// time; otherwise fontconfig decides again and the entry is replaced.
#pragma once

#include <optional>
#include <string>

namespace platform::gdi {

struct FaceChoice {
  std::string file;    // font file
  int index = 0;       // face index in the file
  std::string family;  // family name (UTF-8)
  int weight = 0;      // fontconfig weight of the face
  int slant = 0;       // fontconfig slant of the face
};

// `key` names the request (family, weight, slant, TrueType-only).
std::optional<FaceChoice> LookupFaceChoice(const std::string& key);
void StoreFaceChoice(const std::string& key, const FaceChoice& choice);

// The cache file in use; empty when caching is off.
std::string FaceCachePath();

}  // namespace platform::gdi
