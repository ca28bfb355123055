// Queries on the compiled image.
#include "ppd/PpdDatabase.h"

#include <cstring>

namespace ppd {
namespace {

// Compares the stored hashes first and runs strcmp only when they agree; a name whose offset is 0
// never matches, because Text gives null for it.
bool SameName(const PpdDatabase& db, Offset name, std::uint32_t nameHash, const char* text,
              std::uint32_t textHash) {
  if (nameHash != textHash) return false;
  const char* s = db.Text(name);
  return s && std::strcmp(s, text) == 0;
}

// The one constraint walk of the process.
struct ConstraintWalk {
  const PpdDatabase* image = nullptr;  // image the walk runs over, null before the first walk
  std::uint32_t position = 0;          // next entry to read
};
// Carries NextConstraint's position from one call to the next; `image` lets a call with a nonzero
// cursor refuse any image other than the one the walk was started on.
ConstraintWalk g_walk;

}  // namespace

// The entries start right after the 4-byte array head, hence `a + 1`; the result is null when the
// image has no order array.
const PpdOrderEntry* PpdDatabase::OrderEntries() const {
  const PpdOrderArray* a = OrderArray();
  return a ? reinterpret_cast<const PpdOrderEntry*>(a + 1) : nullptr;
}

const PpdConstraintEntry* PpdDatabase::ConstraintEntries() const {
  const PpdConstraintArray* a = ConstraintArray();
  return a ? reinterpret_cast<const PpdConstraintEntry*>(a + 1) : nullptr;
}

// Walks the whole list, ordinary and installable features alike, hashing the keyword once and
// checking each node's stored hash before any string compare.
const PpdFeature* PpdDatabase::FindFeature(const char* keyword) const {
  if (!keyword) return nullptr;
  const std::uint32_t h = NameHash(keyword);
  for (const PpdFeature* f = FirstFeature(); f; f = NextFeature(f))
    if (SameName(*this, f->keyword, f->hash, keyword, h)) return f;
  return nullptr;
}

bool PpdDatabase::FindOptions(const char* keyword, const PpdOption** first) const {
  const PpdFeature* f = FindFeature(keyword);
  if (!f) return false;
  *first = FirstOption(f);
  return true;
}

const PpdFeature* PpdDatabase::FirstInstallableFeature() const {
  for (const PpdFeature* f = FirstFeature(); f; f = NextFeature(f))
    if (f->installable) return f;
  return nullptr;
}

// Steps `defaultOption` times along the list, so index 0 gives the first option and a feature
// without options gives null.
const PpdOption* PpdDatabase::DefaultOption(const PpdFeature* feature) const {
  if (!feature) return nullptr;
  const PpdOption* o = FirstOption(feature);
  for (std::uint32_t i = 0; o && i < feature->defaultOption; ++i) o = NextOption(o);
  return o;
}

bool PpdDatabase::IndexOf(const char* keyword, const char* optionText, int* featureIndex,
                          int* optionIndex) const {
  *featureIndex = -1;
  *optionIndex = -1;
  if (!keyword || !optionText) return false;
  const std::uint32_t h = NameHash(keyword);
  int fi = 0;
  for (const PpdFeature* f = FirstFeature(); f; f = NextFeature(f), ++fi) {
    if (!SameName(*this, f->keyword, f->hash, keyword, h)) continue;
    *featureIndex = fi;
    int oi = 0;
    // Options are matched by ShownText, so when an option has a translation, its keyword no longer
    // matches. The first feature with the keyword ends the search even when none of its options
    // match, leaving featureIndex set and optionIndex at -1.
    for (const PpdOption* o = FirstOption(f); o; o = NextOption(o), ++oi) {
      const char* t = ShownText(o);
      if (t && std::strcmp(t, optionText) == 0) {
        *optionIndex = oi;
        return true;
      }
    }
    return false;
  }
  return false;
}

bool PpdDatabase::NameAt(int featureIndex, int optionIndex, const char** keyword,
                         const char** optionText) const {
  if (featureIndex < 0 || optionIndex == -1) return false;
  const PpdFeature* f = FirstFeature();
  for (int i = 0; f && i < featureIndex; ++i) f = NextFeature(f);
  if (!f) return false;
  *keyword = Text(f->keyword);
  if (optionIndex < 0) return true;
  const PpdOption* o = FirstOption(f);
  for (int i = 0; o && i < optionIndex; ++i) o = NextOption(o);
  // If the walk runs off the list, for example index 255 on a feature with fewer options,
  // optionText keeps what the caller put there. NextConstraint nulls it first for this reason.
  if (o) *optionText = ShownText(o);
  return true;
}

const char* PpdDatabase::ShownText(const PpdOption* option) const {
  if (!option) return nullptr;
  const char* translation = Text(option->translation);
  // An empty translation counts as missing, so the keyword is shown instead.
  return translation && *translation ? translation : Text(option->keyword);
}

bool PpdDatabase::NextConstraint(const char* keyword, const char* optionText,
                                 const char** outKeyword, const char** outOptionText,
                                 int* cursor) const {
  const PpdConstraintArray* array = ConstraintArray();
  // Cursor 0 rebinds the shared walk to this image and rewinds it, even when an earlier walk is
  // unfinished.
  if (*cursor == 0) {
    g_walk.image = this;
    g_walk.position = 0;
    if (!array || array->count == 0) return false;
  } else if (g_walk.image != this) {
    return false;  // no walk over this image was started
  }
  ++*cursor;
  if (!array || g_walk.position >= array->count) return false;
  int fi, oi;
  // The choice is resolved again on every call; an unknown keyword or option ends the walk with
  // false.
  if (!IndexOf(keyword, optionText, &fi, &oi)) return false;
  const PpdConstraintEntry* entries = ConstraintEntries();
  // Only entries whose second choice is exactly this feature and option are reported. Example with
  // resolved first choices and entries (f2,o2) = (3,1), (2,0), (3,1) for a choice at 3,1: the
  // first call returns entry 0 and leaves position 1, the second skips entry 1 and returns entry
  // 2, and the third returns false.
  while (g_walk.position < array->count) {
    const PpdConstraintEntry& e = entries[g_walk.position++];
    if (e.feature2 != fi || e.option2 != oi) continue;
    // An entry with a name that named nothing is passed over, so that it does
    // not hide the entries after it.
    if (e.feature1 == kUnresolved || e.option1 == kUnresolved) continue;
    *outOptionText = nullptr;  // stays null for an entry that covers the whole keyword
    return NameAt(e.feature1, e.option1, outKeyword, outOptionText);
  }
  return false;
}

}  // namespace ppd
