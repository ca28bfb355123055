// The keyword table, the dispatch of statements and every statement handler.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ppd/ByteScan.h"
#include "ppd/PpdCompiler.h"

namespace ppd {
namespace {

using model::Text;

// Rule bits of a keyword row.
constexpr std::uint16_t kAnyValue = 0;       // anything, no value too
// The low three bits of a row's rules hold one of these value kinds, which ValueKindFits tests;
// the flags above them are ORed in.
constexpr std::uint16_t kQuotedOnly = 1;
constexpr std::uint16_t kQuotedOrPlain = 2;  // not a symbol
constexpr std::uint16_t kNoValueAccepted = 3;
constexpr std::uint16_t kPlainNonEmpty = 4;
// Dispatch masks a row's rules with this before ValueKindFits, so kOptionRequired and kRepeats
// never change the kind being tested.
constexpr std::uint16_t kKindMask = 7;
// Dispatch rejects a statement when having an option and this bit disagree, both ways: an option
// on a row without the bit, or none on a row with it. Rows with this bit also run on every
// statement, because Dispatch never skips them as already handled.
constexpr std::uint16_t kOptionRequired = 0x08;
// Without this bit (and without kOptionRequired), a row runs only until its handler first returns
// kStatusDone; later statements of that keyword are skipped.
constexpr std::uint16_t kRepeats = 0x10;

// Number of characters of a NUL-terminated token buffer.
inline std::size_t Len(const char* s) { return std::strlen(s); }

// A copy of the value text without a leading '*', as a C string view.
const char* SkipStar(const char* s) { return *s == '*' ? s + 1 : s; }

// True only when `word` is followed by the end of the text, a blank or a tab. For example,
// "InstallableOptions/Extras" fails because '/' follows the word.
bool StartsWithWord(const char* text, const char* word, std::size_t wordLen) {
  if (std::strncmp(text, word, wordLen) != 0) return false;
  const char after = text[wordLen];
  return after == '\0' || after == ' ' || after == '\t';
}

// --- Handler families ---------------------------------------------------------

int Ignore(model::PpdDatabase&, const PpdStatement&, int) { return kStatusDone; }

// Writes the result into a field of db.header. It always returns kStatusDone, so Dispatch marks
// the row handled after the first statement, and a later statement of that keyword is skipped.
template <std::uint32_t ppd::PpdDatabase::*Field>
int HandleBool(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint32_t v = 0;
  PpdCompiler::ParseBool(st.value, &v);  // neither True nor False stores 0 and still counts
  db.header.*Field = v;
  return kStatusDone;
}

// Stores the value into a Text field of the database itself, not the header, with the row's store
// mode. StoreString's status passes straight through, so a failed store leaves the row unhandled
// for a later retry.
template <Text model::PpdDatabase::*Field, int Mode>
int HandleString(model::PpdDatabase& db, const PpdStatement& st, int) {
  return PpdCompiler::StoreString(db, db.*Field, st.value, st.valueLen, Mode);
}

// The parse status is the handler's status. A value that does not parse therefore leaves the row
// unmarked in db.handled, and a later statement of the same keyword gets another try.
template <std::uint32_t ppd::PpdDatabase::*Field>
int HandleInteger(model::PpdDatabase& db, const PpdStatement& st, int) {
  return PpdCompiler::ParseInteger(st.value, &(db.header.*Field));
}

// Same pattern as HandleInteger, but through ParseFixed. In its units, one point is 256, as the
// adjustment in HandleImageableArea shows.
template <std::uint32_t ppd::PpdDatabase::*Field>
int HandleFixed(model::PpdDatabase& db, const PpdStatement& st, int) {
  return PpdCompiler::ParseFixed(st.value, &(db.header.*Field));
}

// Only a name found in `Table` overwrites the field; an unknown name keeps any earlier value. It
// still returns kStatusDone, so the row counts as handled.
template <std::uint16_t ppd::PpdDatabase::*Field, const PpdName* Table>
int HandleName(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint16_t v = 0;
  if (PpdCompiler::LookupName(Table, st.value, &v)) db.header.*Field = v;
  return kStatusDone;
}

int HandleLandscape(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint16_t v = 0;
  // Values of 3 or more from the table are dropped, and the field keeps its earlier value.
  if (PpdCompiler::LookupName(kLandscapeNames, st.value, &v) && v < 3)
    db.header.landscapeOrientation = v;
  return kStatusDone;
}

int HandleLanguageVersion(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint16_t v = 0;
  // Writes only while languageEncoding is still 0. A LanguageEncoding statement seen earlier
  // therefore takes precedence, but HandleName does not check the field, so a LanguageEncoding
  // seen later overwrites this.
  if (db.header.languageEncoding == 0 && PpdCompiler::LookupName(kLanguageVersionNames, st.value, &v))
    db.header.languageEncoding = v;
  return kStatusDone;
}

template <std::uint32_t ppd::PpdDatabase::*Field>
int HandleTrueFalse(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint16_t v = 0;
  PpdCompiler::LookupName(kTrueFalseNames, st.value, &v);
  // v starts at 0, so the field becomes 0 unless the lookup stores a nonzero value. Any nonzero
  // table value collapses to 1.
  db.header.*Field = v != 0 ? 1 : 0;
  return kStatusDone;
}

// ORs the table value of every token into the field. The rows using it carry kRepeats, so bits
// from separate statements accumulate as well. The 40-byte buffer fits the 39 bytes NextToken
// keeps plus a NUL.
template <std::uint16_t ppd::PpdDatabase::*Field, const PpdName* Table>
int HandleTokenList(model::PpdDatabase& db, const PpdStatement& st, int) {
  const char* cursor = st.value;
  char token[40];
  while (PpdCompiler::NextToken(&cursor, token)) {
    std::uint16_t v = 0;
    PpdCompiler::LookupName(Table, token, &v);
    // An unknown token contributes nothing, because v stays 0 unless the lookup finds it.
    db.header.*Field = static_cast<std::uint16_t>(db.header.*Field | v);
    if (Table == kExtensionNames && v == 2) db.header.colorDevice = 1;  // CMYK
  }
  return kStatusDone;
}

// All four margins must parse before anything is written. A statement with a missing or bad number
// leaves the earlier margins and hasHwMargins as they were.
int HandleHwMargins(model::PpdDatabase& db, const PpdStatement& st, int) {
  const char* cursor = st.value;
  char token[40];
  std::uint32_t m[4];
  for (std::uint32_t& v : m) {
    if (!PpdCompiler::NextToken(&cursor, token)) return kStatusBadStatement;
    if (PpdCompiler::ParseFixed(token, &v) != kStatusDone) return kStatusBadStatement;
  }
  // Copies the margins in value order into hwMargins[0..3].
  std::memcpy(db.header.hwMargins, m, sizeof m);
  db.header.hasHwMargins = 1;
  return kStatusDone;
}

// The option, not the value, is read as a boolean. An option that is not a recognized true value
// is accepted and does nothing; only a true one sets the flag and stores the value as the custom
// page code.
int HandleCustomPageSize(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint32_t on = 0;
  // The row has kOptionRequired, so Dispatch never skips it. Each statement gets here, and a later
  // true one overwrites the stored code.
  if (PpdCompiler::ParseBool(st.option, &on) != kStatusDone || on == 0) return kStatusDone;
  db.header.customPageSize = 1;
  return PpdCompiler::StoreString(db, db.customPageSizeCode, st.value, st.valueLen,
                                  PpdCompiler::kStorePlain);
}

// The option names a parameter from kCustomParamNames, and its table value indexes customParams.
// The value must give four tokens: order, type, minimum and maximum.
int HandleParamCustomPageSize(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint16_t param = 0;
  // An unknown parameter name is accepted and ignored.
  if (!PpdCompiler::LookupName(kCustomParamNames, st.option, &param)) return kStatusDone;
  const char* cursor = st.value;
  char order[40], type[40], minimum[40], maximum[40];
  if (!PpdCompiler::NextToken(&cursor, order) || !PpdCompiler::NextToken(&cursor, type) ||
      !PpdCompiler::NextToken(&cursor, minimum) || !PpdCompiler::NextToken(&cursor, maximum))
    return kStatusBadStatement;
  std::uint32_t o = 0, lo = 0, hi = 0;
  // The order must be an integer from 1 to 5; for example, 0 or 6 rejects the whole statement.
  if (PpdCompiler::ParseInteger(order, &o) != kStatusDone || o < 1 || o > 5)
    return kStatusBadStatement;
  if (PpdCompiler::ParseFixed(minimum, &lo) != kStatusDone ||
      PpdCompiler::ParseFixed(maximum, &hi) != kStatusDone)
    return kStatusBadStatement;
  std::uint16_t t = 0;
  // The numbers are validated first, so an unknown type with good numbers returns done and stores
  // nothing.
  if (!PpdCompiler::LookupName(kCustomTypeNames, type, &t)) return kStatusDone;
  // Replaces the whole slot, so a later statement for the same parameter overwrites an earlier
  // one.
  db.header.customParams[param] = PpdCustomParam{o, t, lo, hi};
  return kStatusDone;
}

// --- Features and options -------------------------------------------------------

// The value stored as an option's invocation: by the rows Collate, Duplex and
// ManualFeed, and by every option statement inside an open OpenUI block.
// An option of the feature the statement's keyword names; `open` is that
// feature when the caller already knows it (the feature of the open OpenUI
// block: such a feature is never a main one, so the lookup by name would
// find it again).
int GenericOption(model::PpdDatabase& db, const PpdStatement& st,
                  model::PpdFeature* open = nullptr) {
  // Statements reaching this through the open-block path in Dispatch skip the row checks, so this
  // is where such a statement without an option is turned away.
  if (st.optionLen == 0) return kStatusBadStatement;  // names no option
  model::PpdOption* o = nullptr;
  // With a known open feature, the option goes straight into it. Otherwise the feature is found by
  // the statement's keyword, which becomes a main feature when it matches a MainUiTable name.
  const int status = open ? PpdCompiler::FindOrAddOption(db, open, st, &o)
                          : PpdCompiler::FindOrAddOption(db, st, kMainCount, &o);
  if (status != kStatusDone) return status;
  // Hex store mode is chosen when the currently open block came from JCLOpenUI; HandleOpenUi sets
  // kFeatureJcl.
  const bool jcl = db.openUi && (db.openUi->flags & kFeatureJcl);
  return PpdCompiler::StoreString(db, o->invocation, st.value, st.valueLen,
                                  jcl ? PpdCompiler::kStoreHex : PpdCompiler::kStorePlain);
}

// The value becomes the feature's default option name, stored plain and replacing any earlier
// default.
int GenericDefault(model::PpdDatabase& db, model::PpdFeature* f, const PpdStatement& st) {
  return PpdCompiler::StoreString(db, f->defaultOption, st.value, st.valueLen,
                                  PpdCompiler::kStorePlain);
}

// Resolves the feature by keyword text through FindOrAddFeature, which creates it if neither a
// main feature nor an existing one matches.
int GenericDefault(model::PpdDatabase& db, const char* featureKeyword, std::size_t length,
                   const PpdStatement& st) {
  return GenericDefault(db, PpdCompiler::FindOrAddFeature(db, kMainCount, featureKeyword, length), st);
}

int HandleCollateDuplexManualFeed(model::PpdDatabase& db, const PpdStatement& st, int) {
  return GenericOption(db, st);
}

// Drops the 7-byte "Default" prefix. For example, "DefaultDuplex" (13 bytes) becomes "Duplex" (6
// bytes), and that text selects the feature.
int HandleDefault(model::PpdDatabase& db, const PpdStatement& st, int) {
  return GenericDefault(db, st.keyword + 7, st.keywordLen - 7, st);  // without "Default"
}

// Writes the default of the feature in the kMainResolution slot. Rows 50 and 51 are tracked
// separately, so whichever of the two statements comes later in the file sets that default last,
// if DefaultResolution resolves to the same feature.
int HandleDefaultJclResolution(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdFeature* f = PpdCompiler::FindOrAddFeature(db, kMainResolution, nullptr, 0);
  return PpdCompiler::StoreString(db, f->defaultOption, st.value, st.valueLen,
                                  PpdCompiler::kStorePlain);
}

// With a main index below kMainCount, FindOrAddFeature ignores the statement's keyword and uses
// the MainUiTable name. PageSize, PageRegion, ImageableArea and PaperDimension therefore all add
// options to one feature.
template <unsigned Main>
int OptionOf(model::PpdDatabase& db, const PpdStatement& st, model::PpdOption** o) {
  return PpdCompiler::FindOrAddOption(db, st, Main, o);
}

// A nonzero status from the option lookup is returned as is; otherwise the invocation is stored
// with mode 0.
int HandlePageSize(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdOption* o;
  int s = OptionOf<kMainPageSize>(db, st, &o);
  return s ? s : PpdCompiler::StoreString(db, o->invocation, st.value, st.valueLen, 0);
}

// Shares the option of the same name with PageSize, so "PageSize X" and "PageRegion X" fill two
// fields of one option.
int HandlePageRegion(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdOption* o;
  int s = OptionOf<kMainPageSize>(db, st, &o);
  return s ? s : PpdCompiler::StoreString(db, o->regionInvocation, st.value, st.valueLen, 0);
}

// The option is found or added before the value is checked, so a rejected value still leaves the
// option in the feature.
int HandleImageableArea(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdOption* o;
  if (int s = OptionOf<kMainPageSize>(db, st, &o)) return s;
  const char* cursor = st.value;
  char token[40];
  std::uint32_t v[4];
  for (std::uint32_t& x : v) {
    if (!PpdCompiler::NextToken(&cursor, token) ||
        PpdCompiler::ParseFixed(token, &x) != kStatusDone)
      return kStatusBadStatement;
  }
  o->imageableArea[0] = v[0] + 256;  // one point added to the lower-left corner
  o->imageableArea[1] = v[1] + 256;
  o->imageableArea[2] = v[2];
  o->imageableArea[3] = v[3];
  return kStatusDone;
}

// Width is written before the height is read. A statement whose height fails keeps the new width
// and returns bad.
int HandlePaperDimension(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdOption* o;
  if (int s = OptionOf<kMainPageSize>(db, st, &o)) return s;
  const char* cursor = st.value;
  char token[40];
  if (!PpdCompiler::NextToken(&cursor, token) ||
      PpdCompiler::ParseFixed(token, &o->paperWidth) != kStatusDone)
    return kStatusBadStatement;
  if (!PpdCompiler::NextToken(&cursor, token) ||
      PpdCompiler::ParseFixed(token, &o->paperHeight) != kStatusDone)
    return kStatusBadStatement;
  return kStatusDone;
}

// Stores the slot's invocation and marks the slot as needing a page region.
int HandleInputSlot(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdOption* o;
  if (int s = OptionOf<kMainInputSlot>(db, st, &o)) return s;
  const int s = PpdCompiler::StoreString(db, o->invocation, st.value, st.valueLen, 0);
  // Set even when the store fails. A RequiresPageRegion statement for the same slot overwrites it,
  // in either order.
  o->requiresPageRegion = 1;
  return s;
}

// "All" sets a flag on the InputSlot feature; any other option sets the value on the slot option
// of that name.
int HandleRequiresPageRegion(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint32_t v = 0;
  const int parsed = PpdCompiler::ParseBool(st.value, &v);
  // Only the "All" path rejects a value ParseBool refuses. The per-slot path stores whatever v
  // holds, 0 if ParseBool left it untouched.
  if (std::strcmp(st.option, "All") == 0) {
    if (parsed != kStatusDone) return kStatusBadStatement;
    model::PpdFeature* f = PpdCompiler::FindOrAddFeature(db, kMainInputSlot, nullptr, 0);
    // The flags are ORed, so separate "All True" and "All False" statements leave both bits set.
    f->flags |= v ? kFeatureRequiresRegionAllTrue : kFeatureRequiresRegionAllFalse;
    return kStatusDone;
  }
  model::PpdOption* o;
  if (int s = OptionOf<kMainInputSlot>(db, st, &o)) return s;
  // Overwrites the 1 that HandleInputSlot sets.
  o->requiresPageRegion = v;
  return kStatusDone;
}

// Kind 0, 1 and 2 come from the Resolution, JCLResolution and SetResolution rows. All three share
// the options of the resolution main feature by name, each filling a different invocation field.
template <std::uint16_t Kind>
int HandleResolution(model::PpdDatabase& db, const PpdStatement& st, int) {
  // Recorded before the option lookup, so it reflects the latest statement of these rows even when
  // that statement fails.
  db.header.resolutionKind = Kind;
  model::PpdOption* o;
  if (int s = OptionOf<kMainResolution>(db, st, &o)) return s;
  // Only the JCL invocation is stored in hex mode.
  switch (Kind) {
    case 0: return PpdCompiler::StoreString(db, o->invocation, st.value, st.valueLen, 0);
    case 1:
      return PpdCompiler::StoreString(db, o->jclInvocation, st.value, st.valueLen,
                                      PpdCompiler::kStoreHex);
    default: return PpdCompiler::StoreString(db, o->setInvocation, st.value, st.valueLen, 0);
  }
}

// Stores a per-resolution screen value into the resolution option of that name, creating the
// option if no Resolution statement named it yet.
template <std::uint32_t model::PpdOption::*Field>
int HandleResScreen(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdOption* o;
  if (int s = OptionOf<kMainResolution>(db, st, &o)) return s;
  return PpdCompiler::ParseFixed(st.value, &(o->*Field));
}

// Shares kMainVmOption options with VMOption. FindOrAddFeature marks that main feature
// installable.
int HandleInstalledMemory(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdOption* o;
  int s = OptionOf<kMainVmOption>(db, st, &o);
  return s ? s : PpdCompiler::StoreString(db, o->invocation, st.value, st.valueLen, 0);
}

// The integer becomes the option's vmSize; a value that does not parse returns ParseInteger's
// status.
int HandleVmOption(model::PpdDatabase& db, const PpdStatement& st, int) {
  model::PpdOption* o;
  if (int s = OptionOf<kMainVmOption>(db, st, &o)) return s;
  return PpdCompiler::ParseInteger(st.value, &o->vmSize);
}

// --- Structure statements -----------------------------------------------------

int HandleGroup(model::PpdDatabase& db, const PpdStatement& st, int row);
// These handlers use FindKeyword and so are defined after kKeywordTable; the declarations let the
// table name them.
int HandleOpenUi(model::PpdDatabase& db, const PpdStatement& st, int row);
int HandleCloseUi(model::PpdDatabase& db, const PpdStatement& st, int row);

// Reads the value as an order (fixed), a section name, a keyword with an optional '*', and an
// optional option. Every accepted statement appends a new node, and duplicates are kept.
int HandleOrderDependency(model::PpdDatabase& db, const PpdStatement& st, int) {
  const char* cursor = st.value;
  char token[40];
  std::uint32_t order = 0;
  if (!PpdCompiler::NextToken(&cursor, token) ||
      PpdCompiler::ParseFixed(token, &order) != kStatusDone)
    return kStatusBadStatement;
  // The section token must exist, but an unknown section name leaves section 0.
  if (!PpdCompiler::NextToken(&cursor, token)) return kStatusBadStatement;
  std::uint16_t section = 0;
  // section starts at 0 and changes only if the lookup writes it.
  PpdCompiler::LookupName(kSectionNames, token, &section);
  if (!PpdCompiler::NextToken(&cursor, token)) return kStatusBadStatement;
  // A lone "*" leaves an empty keyword and is rejected.
  const char* keyword = SkipStar(token);
  if (*keyword == '\0') return kStatusBadStatement;
  // The node and its copied names live in the database arena.
  auto* node = db.arena.New<model::PpdOrderDependency>();
  node->keyword = db.Copy(keyword, Len(keyword));
  node->hash = NameHash(node->keyword.s);
  if (PpdCompiler::NextToken(&cursor, token)) node->option = db.Copy(token, Len(token));
  node->order = order;
  node->section = section;
  db.orderDependencies.Append(node);
  return kStatusDone;
}

// A token of a value, read in place: at most 39 bytes are kept, as
// PpdCompiler::NextToken keeps them; `hash` is NameHash of the kept bytes.
struct Token {
  // Points into the statement's value; the token is not NUL-terminated there.
  const char* s = nullptr;
  // At most 39, even when the token in the value is longer.
  std::uint32_t len = 0;
  std::uint32_t hash = 0;
};

// Reads the next blank-separated token of a statement's value (whose padding
// allows reading a word past its NUL); a NUL ends the value.
bool ReadToken(const char*& p, Token& t) {
  while (*p == ' ' || *p == '\t') ++p;
  // Each step of the hash shifts left by one and XORs the byte, as the scalar branch shows.
  const char* const start = p;
  std::uint32_t h = 0;
  // Word path: loads eight bytes, counts those before the first blank, tab or NUL, and hashes just
  // those.
  if constexpr (scan::kWordScan) {
    for (;;) {
      const std::uint64_t w = scan::Load(p);
      // A byte below 1 is a NUL, so this detects the end of the value inside the word.
      const unsigned k = scan::BytesBefore(scan::BytesEqual(w, ' ') | scan::BytesEqual(w, '\t') |
                                           scan::BytesBelow(w, 1));
      h = scan::HashContinue(h, w, k);
      p += k;
      // k is 8 only when the word held no terminator, so the loop continues with the next word.
      if (k < 8) break;
    }
  } else {
    // Byte-at-a-time path producing the same hash when word scanning is not available.
    for (unsigned char c; (c = static_cast<unsigned char>(*p)) != '\0' && c != ' ' && c != '\t'; ++p)
      h = (h << 1) ^ c;
  }
  t.s = start;
  const std::size_t length = static_cast<std::size_t>(p - start);
  // The kept prefix's hash differs from the full token's, because every later byte shifts earlier
  // ones further left. For example, a 45-byte token gets len 39 and the hash of bytes 0 to 38.
  if (length > 39) {  // rare: hash the kept bytes again
    t.len = 39;
    h = 0;
    for (std::size_t i = 0; i < 39; ++i) h = (h << 1) ^ static_cast<unsigned char>(start[i]);
  } else {
    t.len = static_cast<std::uint32_t>(length);
  }
  t.hash = h;
  // p stays on the blank or NUL after the token, and the next call skips the blanks. It returns
  // false only when nothing but blanks remained before the NUL.
  return p != start;
}

// Cuts a statement's value into tokens as ReadToken does. A value shorter
// than 64 bytes (nearly every constraint line) is first classified sixteen
// bytes at a time into bit masks of blanks and of token ends, so each token
// then costs a few bit scans instead of a loop over its bytes.
class Tokenizer {
 public:
  // Without masks, Next falls back to ReadToken on p_.
  explicit Tokenizer(const PpdStatement& st) : base_(st.value), p_(st.value) {
#if defined(__SSE2__)
    // valueLen below 64 puts the NUL at index valueLen, at most 63, inside the four 16-byte loads
    // that cover bytes 0 to 63.
    if (scan::kWordScan && st.valueLen < 64) {
      const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), zero = _mm_setzero_si128();
      // Chunk i fills bits 16*i to 16*i+15 of each 64-bit mask.
      for (int i = 0; i < 4; ++i) {  // the value's padding makes all 64 bytes readable
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(st.value + 16 * i));
        const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(x, space), _mm_cmpeq_epi8(x, tab));
        // movemask gives one bit per byte for the 16 bytes; it is widened before shifting into its
        // quarter.
        const auto b = static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(blank)));
        const auto z = static_cast<std::uint64_t>(
            static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, zero))));
        // Blanks and NULs both end a token, but only blanks are skipped before one. Bytes past the
        // NUL are never reached, because a scan always stops at the NUL first.
        blanks_ |= b << (16 * i);
        ends_ |= (b | z) << (16 * i);
      }
      masked_ = true;
    }
#endif
  }

  // Fills `t` with the next token and reports whether one was found.
  bool Next(Token& t) {
    // Values of 64 bytes or more, or builds without SSE2, take the byte scan.
    if (!masked_) return ReadToken(p_, t);
    // The value's NUL lies inside the masks: it is no blank and ends a token,
    // so both scans find a bit.
    unsigned at = static_cast<unsigned>(p_ - base_);
    // Skips leading blanks: the zero count of the inverted blank mask from `at` is the number of
    // blanks there. For example, with "  *A" at 0, at becomes 2. `at` never passes the NUL at
    // index valueLen, below 64, so the shift stays in range.
    at += static_cast<unsigned>(std::countr_zero(~blanks_ >> at));
    // Counts bytes up to the next blank or NUL. For "*Duplex None" from 0 this gives 7.
    const auto length = static_cast<unsigned>(std::countr_zero(ends_ >> at));
    t.s = base_ + at;
    // Cut to 39 bytes to match ReadToken, with the hash computed over the kept bytes only.
    t.len = std::min(length, 39u);
    t.hash = scan::HashBytes(t.s, t.len);  // the value's padding covers the last word
    // Advances by the full length, not the cut one, so a long token is skipped whole.
    p_ = t.s + length;
    // At the NUL the length is 0, which ends the value.
    return length != 0;
  }

 private:
  const char* base_;
  const char* p_;
  bool masked_ = false;
  std::uint64_t blanks_ = 0, ends_ = 0;  // bit i: value byte i is a blank / ends a token
};

// Drops a leading '*'. The hash shifts each byte left by its distance from
// the end, so the star's share is taken out again by one XOR.
void DropStar(Token& t) {
  // An empty token, or one without a star, is left unchanged.
  if (t.len && *t.s == '*') {
    ++t.s;
    --t.len;
    // For "*AB" the hash is ('*'<<2)^('A'<<1)^'B'; after the drop len is 2, so XORing '*'<<2
    // removes the star's share. At a length of 32 or more, the star has already been shifted out
    // of the 32 bits.
    if (t.len < 32) t.hash ^= std::uint32_t{'*'} << t.len;
  }
}

int HandleUiConstraints(model::PpdDatabase& db, const PpdStatement& st, int) {
  // This is the most frequent statement of real files: tokens are read and
  // hashed in one pass, and the node and its names share one block of the
  // arena, the names copied as the one span of the value they lie in.
  Tokenizer tokens(st);
  // option1 keeps len 0 unless the second token lacks a star, and that 0 is what marks it absent
  // below.
  Token keyword1, option1, keyword2, option2;
  if (!tokens.Next(keyword1)) return kStatusBadStatement;
  DropStar(keyword1);
  if (keyword1.len == 0) return kStatusBadStatement;
  if (!tokens.Next(keyword2)) return kStatusBadStatement;
  // The second token is either option1 or, when it starts with '*', keyword2. The accepted forms
  // are "K1 [O1] *K2 [O2]".
  if (keyword2.s[0] != '*') {
    option1 = keyword2;
    if (!tokens.Next(keyword2)) return kStatusBadStatement;
  }
  DropStar(keyword2);
  if (keyword2.len == 0) return kStatusBadStatement;
  // A third or fourth token, if present, is option2; anything after it is ignored.
  const bool hasOption2 = tokens.Next(option2);
  const Token& last = hasOption2 ? option2 : keyword2;
  // Spans from keyword1's first byte to the end of the last kept token. For example, "*Duplex None
  // *InputSlot Manual" gives keyword1 at 1 (after DropStar) and option2 at 24 with len 6, so span
  // is 29.
  const std::size_t span = static_cast<std::size_t>(last.s + last.len - keyword1.s);
  // One extra byte after the span holds the NUL of the last name.
  void* block = db.arena.Allocate(sizeof(model::PpdConstraint) + span + 1);
  // The node is constructed in place at the block's start; the copied names follow it directly.
  auto* node = new (block) model::PpdConstraint();
  char* names = static_cast<char*>(block) + sizeof(model::PpdConstraint);
  std::memcpy(names, keyword1.s, span);
  auto take = [&](const Token& t) {
    model::Text text;
    text.s = names + (t.s - keyword1.s);
    text.len = t.len;
    names[t.s + t.len - keyword1.s] = '\0';  // a blank of the copy, or past a cut name
    return text;
  };
  node->keyword1 = take(keyword1);
  node->hash = keyword1.hash;
  // option1 and option2 are set only when present, so their fields keep their default-constructed
  // values otherwise.
  if (option1.len) {
    node->option1 = take(option1);
    node->option1Hash = option1.hash;
  }
  node->keyword2 = take(keyword2);
  node->keyword2Hash = keyword2.hash;
  if (hasOption2) {
    node->option2 = take(option2);
    node->option2Hash = option2.hash;
  }
  db.constraints.Append(node);
  return kStatusDone;
}

// The known-font table by name (the first row of a name wins), built once.
// An option keyword holds no blank, so the table's prefix rule comes down to
// an exact match.
bool KnownFont(const char* name, std::size_t length, std::uint16_t* id) {
  // Open-addressed table of 512 slots with linear probing; an empty name ends a probe chain.
  struct Index {
    struct Slot {
      const char* name = nullptr;
      std::uint16_t id = 0;
    };
    // Insertion needs a free slot to stop probing, so kKnownFonts must hold fewer than 512
    // distinct names.
    Slot slots[512];
    // 32-bit FNV-1a over the bytes, kept to its low 9 bits.
    static std::size_t SlotOf(const char* s, std::size_t n) {
      std::uint32_t h = 2166136261u;
      for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(s[i])) * 16777619u;
      return h & 511;
    }
    // Walks kKnownFonts until the row whose name is null.
    Index() {
      for (const PpdName* row = kKnownFonts; row->name; ++row) {
        const std::size_t n = std::strlen(row->name);
        std::size_t i = SlotOf(row->name, n);
        bool seen = false;
        // Probes the whole chain, noting whether an occupied slot already holds this name.
        for (; slots[i].name; i = (i + 1) & 511)
          if (std::strcmp(slots[i].name, row->name) == 0) seen = true;
        // A repeated name is not inserted, so the id of its first row is the one found.
        if (!seen) slots[i] = Slot{row->name, row->value};
      }
    }
  };
  // Built on first use and shared afterward; local static initialization in C++ is done once, even
  // with concurrent callers.
  static const Index index;
  // A match needs the slot's name to have exactly `length` bytes. Otherwise probing continues to
  // the next slot until an empty one means a miss.
  for (std::size_t i = Index::SlotOf(name, length); index.slots[i].name; i = (i + 1) & 511) {
    if (std::strncmp(index.slots[i].name, name, length) == 0 && index.slots[i].name[length] == '\0') {
      *id = index.slots[i].id;
      return true;
    }
  }
  *id = 0;
  return false;
}

// Only fonts in the known table are recorded. The row requires an option, so every statement runs
// this.
int HandleFont(model::PpdDatabase& db, const PpdStatement& st, int) {
  std::uint16_t fontId = 0;
  // Unknown fonts are accepted and dropped.
  if (!KnownFont(st.option, st.optionLen, &fontId)) return kStatusDone;
  const char* cursor = st.value;
  char token[40];
  std::uint16_t encoding = 0, charset = 0;
  if (PpdCompiler::NextToken(&cursor, token)) PpdCompiler::LookupName(kFontEncodingNames, token, &encoding);
  // The charset is read only for encoding values below 9; otherwise charset stays 0.
  if (encoding < 9) {
    // Stops after the second double quote or at the NUL, leaving the cursor just past the quoted
    // text.
    for (int quotes = 0; quotes < 2 && *cursor; ++cursor)  // past the version string
      if (*cursor == '"') ++quotes;
    if (PpdCompiler::NextToken(&cursor, token)) PpdCompiler::LookupName(kFontCharsetNames, token, &charset);
  }
  // A font already listed under this name keeps its first statement; later ones return done
  // unchanged.
  const std::uint32_t hash = NameHash(st.option);
  for (const model::PpdFont* f = db.fonts.first; f; f = f->next)
    if (f->hash == hash && std::strcmp(f->name.s, st.option) == 0) return kStatusDone;
  auto* font = db.arena.New<model::PpdFont>();
  font->name = db.CopyName(st.option, st.optionLen);
  font->hash = hash;
  font->encoding = encoding;
  font->charset = charset;
  font->fontId = fontId;
  db.fonts.Append(font);
  // The translation is stored in hex mode, after the font is already in the list, so a failed
  // store still leaves the font there.
  if (st.translationLen)
    return PpdCompiler::StoreString(db, font->translation, st.translation, st.translationLen,
                                    PpdCompiler::kStoreHex);
  return kStatusDone;
}

using D = ppd::PpdDatabase;

}  // namespace

// clang-format off
const PpdKeywordEntry kKeywordTable[kKeywordCount] = {
  /*  0 */ {"Include", Ignore, 7, kQuotedOrPlain | kRepeats},
  /*  1 */ {"ColorDevice", HandleBool<&D::colorDevice>, 7, kPlainNonEmpty},
  /*  2 */ {"EmailNotify", HandleBool<&D::emailNotify>, 7, kPlainNonEmpty},
  /*  3 */ {"JogDevice", HandleBool<&D::jogDevice>, 7, kPlainNonEmpty},
  /*  4 */ {"Overlay", HandleBool<&D::overlay>, 7, kPlainNonEmpty},
  /*  5 */ {"MultiOverlay", HandleBool<&D::multiOverlay>, 7, kPlainNonEmpty},
  /*  6 */ {"NUP", HandleBool<&D::nup>, 7, kPlainNonEmpty},
  /*  7 */ {"Booklet", HandleBool<&D::booklet>, 7, kPlainNonEmpty},
  /*  8 */ {"DoesPrintQuality", HandleBool<&D::doesPrintQuality>, 7, kPlainNonEmpty},
  /*  9 */ {"Reprint", HandleBool<&D::reprint>, 7, kPlainNonEmpty},
  /* 10 */ {"MiserDevice", HandleBool<&D::miserDevice>, 7, kPlainNonEmpty},
  /* 11 */ {"Protocols", HandleTokenList<&D::protocols, kProtocolNames>, 7, kPlainNonEmpty | kRepeats},
  /* 12 */ {"NickName", HandleString<&model::PpdDatabase::nickName, PpdCompiler::kStoreHex>, 7, kQuotedOrPlain},
  /* 13 */ {"LanguageLevel", HandleInteger<&D::languageLevel>, 7, kQuotedOrPlain},
  /* 14 */ {"LanguageEncoding", HandleName<&D::languageEncoding, kLanguageEncodingNames>, 7, kPlainNonEmpty},
  /* 15 */ {"LanguageVersion", HandleLanguageVersion, 7, kPlainNonEmpty},
  /* 16 */ {"TTRasterizer", HandleName<&D::ttRasterizer, kTtRasterizerNames>, 7, kPlainNonEmpty},
  /* 17 */ {"TrueImageDevice", HandleTrueFalse<&D::trueImageDevice>, 7, kPlainNonEmpty},
  /* 18 */ {"AcceptsTrueType", HandleTrueFalse<&D::acceptsTrueType>, 7, kPlainNonEmpty},
  /* 19 */ {"ExitServer", HandleString<&model::PpdDatabase::exitServer, PpdCompiler::kStorePlain>, 7, kQuotedOnly},
  /* 20 */ {"Password", HandleString<&model::PpdDatabase::password, PpdCompiler::kStorePlain>, 7, kQuotedOnly},
  /* 21 */ {"SuggestedJobTimeout", HandleInteger<&D::suggestedJobTimeout>, 7, kQuotedOrPlain},
  /* 22 */ {"SuggestedWaitTimeout", HandleInteger<&D::suggestedWaitTimeout>, 7, kQuotedOrPlain},
  /* 23 */ {"PrintPSError", HandleBool<&D::printPsError>, 7, kPlainNonEmpty},
  /* 24 */ {"JCLBegin", HandleString<&model::PpdDatabase::jclBegin, PpdCompiler::kStoreHex>, 7, kQuotedOrPlain},
  /* 25 */ {"JCLToPSInterpreter", HandleString<&model::PpdDatabase::jclToPsInterpreter, PpdCompiler::kStoreHex>, 7, kQuotedOrPlain},
  /* 26 */ {"JCLEnd", HandleString<&model::PpdDatabase::jclEnd, PpdCompiler::kStoreHex>, 7, kQuotedOrPlain},
  /* 27 */ {"LandscapeOrientation", HandleLandscape, 7, kPlainNonEmpty},
  /* 28 */ {"Font", HandleFont, 7, kPlainNonEmpty | kOptionRequired},
  /* 29 */ {"CustomPageSize", HandleCustomPageSize, 7, kQuotedOnly | kOptionRequired},
  /* 30 */ {"ParamCustomPageSize", HandleParamCustomPageSize, 7, kPlainNonEmpty | kOptionRequired},
  /* 31 */ {"MaxMediaWidth", HandleFixed<&D::maxMediaWidth>, 7, kQuotedOrPlain},
  /* 32 */ {"MaxMediaHeight", HandleFixed<&D::maxMediaHeight>, 7, kQuotedOrPlain},
  /* 33 */ {"HWMargins", HandleHwMargins, 7, kPlainNonEmpty},
  /* 34 */ {"PageSize", HandlePageSize, 0, kQuotedOnly | kOptionRequired},
  /* 35 */ {"DefaultPageSize", HandleDefault, 7, kPlainNonEmpty},
  /* 36 */ {"PageRegion", HandlePageRegion, 0, kQuotedOnly | kOptionRequired},
  /* 37 */ {"ImageableArea", HandleImageableArea, 0, kQuotedOnly | kOptionRequired},
  /* 38 */ {"PaperDimension", HandlePaperDimension, 0, kQuotedOnly | kOptionRequired},
  /* 39 */ {"InputSlot", HandleInputSlot, 1, kQuotedOnly | kOptionRequired},
  /* 40 */ {"DefaultInputSlot", HandleDefault, 7, kPlainNonEmpty},
  /* 41 */ {"RequiresPageRegion", HandleRequiresPageRegion, 1, kPlainNonEmpty | kOptionRequired},
  /* 42 */ {"Collate", HandleCollateDuplexManualFeed, 7, kQuotedOnly | kOptionRequired},
  /* 43 */ {"DefaultCollate", HandleDefault, 7, kPlainNonEmpty},
  /* 44 */ {"Duplex", HandleCollateDuplexManualFeed, 7, kQuotedOnly | kOptionRequired},
  /* 45 */ {"DefaultDuplex", HandleDefault, 7, kPlainNonEmpty},
  /* 46 */ {"ManualFeed", HandleCollateDuplexManualFeed, 7, kQuotedOnly | kOptionRequired},
  /* 47 */ {"DefaultManualFeed", HandleDefault, 7, kPlainNonEmpty},
  /* 48 */ {"Resolution", HandleResolution<0>, 5, kQuotedOnly | kOptionRequired},
  /* 49 */ {"JCLResolution", HandleResolution<1>, 5, kQuotedOrPlain | kOptionRequired},
  /* 50 */ {"DefaultResolution", HandleDefault, 7, kPlainNonEmpty},
  /* 51 */ {"DefaultJCLResolution", HandleDefaultJclResolution, 7, kPlainNonEmpty},
  /* 52 */ {"SetResolution", HandleResolution<2>, 5, kQuotedOnly | kOptionRequired},
  /* 53 */ {"ScreenAngle", HandleFixed<&D::screenAngle>, 7, kQuotedOrPlain},
  /* 54 */ {"ScreenFreq", HandleFixed<&D::screenFreq>, 7, kQuotedOrPlain},
  /* 55 */ {"ResScreenAngle", HandleResScreen<&model::PpdOption::screenAngle>, 7, kQuotedOrPlain | kOptionRequired},
  /* 56 */ {"ResScreenFreq", HandleResScreen<&model::PpdOption::screenFreq>, 7, kQuotedOrPlain | kOptionRequired},
  /* 57 */ {"FreeVM", HandleInteger<&D::freeVm>, 7, kQuotedOrPlain},
  /* 58 */ {"InstalledMemory", HandleInstalledMemory, 6, kQuotedOnly | kOptionRequired},
  /* 59 */ {"DefaultInstalledMemory", HandleDefault, 7, kPlainNonEmpty},
  /* 60 */ {"VMOption", HandleVmOption, 6, kQuotedOrPlain | kOptionRequired},
  /* 61 */ {"OpenGroup", HandleGroup, 7, kPlainNonEmpty | kRepeats},
  /* 62 */ {"CloseGroup", HandleGroup, 7, kPlainNonEmpty | kRepeats},
  /* 63 */ {"OpenUI", HandleOpenUi, 7, kPlainNonEmpty | kOptionRequired},
  /* 64 */ {"CloseUI", HandleCloseUi, 7, kPlainNonEmpty | kRepeats},
  /* 65 */ {"JCLOpenUI", HandleOpenUi, 7, kPlainNonEmpty | kOptionRequired},
  /* 66 */ {"JCLCloseUI", HandleCloseUi, 7, kPlainNonEmpty | kRepeats},
  /* 67 */ {"OrderDependency", HandleOrderDependency, 7, kPlainNonEmpty | kRepeats},
  /* 68 */ {"UIConstraints", HandleUiConstraints, 7, kPlainNonEmpty | kRepeats},
  /* 69 */ {"Extensions", HandleTokenList<&D::extensions, kExtensionNames>, 7, kPlainNonEmpty | kRepeats},
  /* 70 */ {"End", Ignore, 7, kAnyValue | kRepeats},
  /* 71 */ {"JCLRes", Ignore, 7, kQuotedOrPlain | kOptionRequired},
};
// clang-format on

namespace {

// Keyword lookup: 127 slots of (hash, row), 72 marking an empty slot.
struct KeywordHash {
  // One probe slot per keyword row.
  struct Slot {
    // NameHash of the row's name, compared before any bytes are.
    std::uint32_t hash;
    std::uint16_t row;
    std::uint16_t length;
  };
  // 127 slots for 72 rows always leave an empty slot, which ends a failed lookup.
  Slot slots[127];
  KeywordHash() {
    // Row kKeywordCount marks an empty slot.
    for (Slot& s : slots) s = Slot{0, kKeywordCount, 0};
    for (int row = 0; row < kKeywordCount; ++row) {
      const std::uint32_t h = NameHash(kKeywordTable[row].name);
      // Linear probing from hash mod 127, the same start FindKeyword uses.
      std::uint32_t i = h % 127;
      while (slots[i].row != kKeywordCount) i = (i + 1) % 127;
      slots[i] = Slot{h, static_cast<std::uint16_t>(row),
                      static_cast<std::uint16_t>(Len(kKeywordTable[row].name))};
    }
  }
};

// Built on first call, with the thread safety C++ gives local statics.
const KeywordHash& Keywords() {
  static const KeywordHash table;  // built once per process
  return table;
}

// Serves both OpenGroup (row 61) and CloseGroup (row 62), told apart by row. Only the
// InstallableOptions group changes state.
int HandleGroup(model::PpdDatabase& db, const PpdStatement& st, int row) {
  static constexpr char kGroup[] = "InstallableOptions";
  // Other groups are accepted and ignored.
  if (!StartsWithWord(st.value, kGroup, sizeof kGroup - 1)) return kStatusDone;
  const bool open = row == 61;
  // Opening while already inside, or closing while outside, is rejected. For example, a second
  // OpenGroup InstallableOptions finds the flag 1, equal to open, and fails.
  if ((db.header.inInstallableGroup != 0) == open) return kStatusBadStatement;
  db.header.inInstallableGroup = open ? 1 : 0;
  return kStatusDone;
}

// Opens a block only for a feature outside MainUiTable. While it is open, Dispatch turns
// statements named after it into its options and default.
int HandleOpenUi(model::PpdDatabase& db, const PpdStatement& st, int row) {
  // Cleared first, so any early return leaves no block open and later statements go through the
  // table.
  db.openUi = nullptr;
  const char* keyword = SkipStar(st.option);
  const std::size_t length = Len(keyword);
  if (length == 0) return kStatusBadStatement;
  unsigned main = kMainCount;
  // A keyword that names a table row takes that row's main index; one not in the table stays
  // kMainCount for now.
  const int known = FindKeyword(keyword, length);
  if (known >= 0) {
    main = kKeywordTable[known].mainIndex;
    if (main == kMainCount) return kStatusDone;  // a table keyword without a main feature
  }
  // kUiPickOne stays unless the value names a known UI type.
  std::uint16_t type = kUiPickOne;
  PpdCompiler::LookupName(kOpenUiTypeNames, st.value, &type);
  // A keyword that is not in the table can still match a MainUiTable name here and yield a main
  // feature.
  model::PpdFeature* f = PpdCompiler::FindOrAddFeature(db, main, keyword, length);
  f->uiType = static_cast<std::int16_t>(type);
  int status = kStatusDone;
  if (st.translationLen)
    status = PpdCompiler::StoreString(db, f->translation, st.translation, st.translationLen,
                                      PpdCompiler::kStoreHex);
  // Main features never become the open block; their options reach them through their own rows.
  if (f->mainIndex == kMainCount) {
    db.openUi = f;
    // Row 65 is JCLOpenUI; the flag makes GenericOption store the block's invocations in hex mode.
    if (row == 65) f->flags |= kFeatureJcl;
  }
  return status;
}

// Closes the open block when the value names its feature; otherwise it only checks that the name
// is known.
int HandleCloseUi(model::PpdDatabase& db, const PpdStatement& st, int) {
  // Trailing blanks and tabs are trimmed before the name is compared.
  std::size_t length = st.valueLen;
  while (length && (st.value[length - 1] == ' ' || st.value[length - 1] == '\t')) --length;
  const char* keyword = st.value;
  // One leading '*' is dropped.
  if (length && *keyword == '*') {
    ++keyword;
    --length;
  }
  // An empty value, or a lone "*", is rejected.
  if (length == 0) return kStatusBadStatement;
  // The value must start with the open keyword followed by the end or a blank. For example, with
  // "Finishing" open, "*Finishing" matches and closes the block.
  if (db.openUi && length >= db.openUi->keyword.len &&
      std::memcmp(keyword, db.openUi->keyword.s, db.openUi->keyword.len) == 0) {
    const char after = length > db.openUi->keyword.len ? keyword[db.openUi->keyword.len] : '\0';
    if (after == '\0' || after == ' ' || after == '\t') {
      db.openUi = nullptr;
      return kStatusDone;
    }
  }
  // A name that is not the open block is accepted only if it names a table row.
  return FindKeyword(keyword, length) >= 0 ? kStatusDone : kStatusBadStatement;
}

// Tests the value type against a row's kind.
bool ValueKindFits(std::uint16_t kind, const PpdStatement& st) {
  switch (kind) {
    case kAnyValue: return true;
    case kQuotedOnly: return st.valueType == PpdStatement::kQuoted;
    case kQuotedOrPlain:
      return st.valueType == PpdStatement::kQuoted || st.valueType == PpdStatement::kPlain;
    case kPlainNonEmpty: return st.valueType == PpdStatement::kPlain && st.valueLen > 0;
    // Kinds without a case, kNoValueAccepted among them, fit no statement.
    default: return false;
  }
}

}  // namespace

// `hash` must be the shift-XOR hash of exactly `length` bytes, as the other overload computes. The
// result is the row index, or -1.
int FindKeyword(const char* keyword, std::size_t length, std::uint32_t hash) {
  const KeywordHash& table = Keywords();
  // The probe stops at an empty slot (a miss) or after 127 probes; each slot is checked by hash,
  // then length, then bytes.
  for (std::uint32_t i = hash % 127, probes = 0; probes < 127; i = (i + 1) % 127, ++probes) {
    const KeywordHash::Slot& s = table.slots[i];
    // Insertion filled slots contiguously from each start, so an empty slot means the keyword is
    // absent.
    if (s.row == kKeywordCount) return -1;
    if (s.hash == hash && s.length == length &&
        std::memcmp(kKeywordTable[s.row].name, keyword, length) == 0)
      return s.row;
  }
  return -1;
}

// Computes the hash for callers without a precomputed one, such as HandleOpenUi and HandleCloseUi.
int FindKeyword(const char* keyword, std::size_t length) {
  std::uint32_t h = 0;
  for (std::size_t i = 0; i < length; ++i) h = (h << 1) ^ static_cast<unsigned char>(keyword[i]);
  return FindKeyword(keyword, length, h);
}

// Returns the feature for a main index or keyword, creating and registering it when none exists
// yet.
model::PpdFeature* PpdCompiler::FindOrAddFeature(model::PpdDatabase& db, unsigned mainIndex,
                                                 const char* keyword, std::size_t length) {
  // A known main index returns the cached feature or takes MainUiTable's name, ignoring the
  // caller's keyword.
  if (mainIndex < kMainCount) {
    if (db.mainFeatures[mainIndex]) return db.mainFeatures[mainIndex];
    keyword = MainUiTable[mainIndex].name;
    length = Len(keyword);
  } else {
    // An exact MainUiTable name turns an unindexed keyword into that main feature.
    for (unsigned i = 0; i < kMainCount; ++i) {
      if (std::strncmp(MainUiTable[i].name, keyword, length) == 0 &&
          MainUiTable[i].name[length] == '\0') {
        mainIndex = i;
        if (db.mainFeatures[i]) return db.mainFeatures[i];
        keyword = MainUiTable[i].name;
        break;
      }
    }
  }
  // The hash is recomputed over the final keyword text.
  std::uint32_t hash = 0;
  for (std::size_t i = 0; i < length; ++i) hash = (hash << 1) ^ static_cast<unsigned char>(keyword[i]);
  // Non-main features are found by name, so repeated keywords share one feature.
  if (model::PpdFeature* f = db.FindFeature(keyword, length, hash)) return f;

  // The keyword is copied into the arena, so the caller's buffer need not outlive the call.
  auto* f = db.arena.New<model::PpdFeature>();
  f->keyword = db.Copy(keyword, length);
  f->hash = hash;
  // Main features take option size and UI type from MainUiTable; only the VM option one is
  // installable.
  if (mainIndex < kMainCount) {
    f->mainIndex = static_cast<std::uint16_t>(mainIndex);
    f->optionSize = MainUiTable[mainIndex].optionSize;
    f->uiType = MainUiTable[mainIndex].uiType;
    f->installable = mainIndex == kMainVmOption ? 1 : 0;
    db.mainFeatures[mainIndex] = f;
  } else {
    f->mainIndex = kMainCount;
    f->optionSize = sizeof(ppd::PpdOption);
    f->uiType = kUiPickOne;
    // Installable when created inside an InstallableOptions group; statements after the group do
    // not change it.
    f->installable = db.header.inInstallableGroup ? 1 : 0;
  }
  // Main features are both cached in mainFeatures and added to the feature list.
  db.AddFeature(f);
  return f;
}

// Resolves the feature, then the option in it.
int PpdCompiler::FindOrAddOption(model::PpdDatabase& db, const PpdStatement& st,
                                 unsigned mainIndex, model::PpdOption** out) {
  return FindOrAddOption(db, FindOrAddFeature(db, mainIndex, st.keyword, st.keywordLen), st, out);
}

// Finds an option by name in `f` or appends a new one, storing any translation the statement
// carries.
int PpdCompiler::FindOrAddOption(model::PpdDatabase& db, model::PpdFeature* f,
                                 const PpdStatement& st, model::PpdOption** out) {
  const std::uint32_t hash = NameHash(st.option);
  // The option name is hashed once and used for both lookup and a new node.
  model::PpdOption* o = db.FindOption(f, st.option, st.optionLen, hash);
  *out = nullptr;
  // An existing option keeps its first translation; a later one is stored only if none is present
  // yet.
  if (o) {
    *out = o;
    // *out is already set, so callers get the option even when this store fails.
    if (st.translationLen && !o->translation.present())
      return StoreString(db, o->translation, st.translation, st.translationLen, kStoreHex);
    return kStatusDone;
  }
  // New options are appended via AddOption and own an arena copy of their name.
  o = db.arena.New<model::PpdOption>();
  o->keyword = db.Copy(st.option, st.optionLen);
  o->hash = hash;
  db.AddOption(f, o);
  *out = o;
  if (st.translationLen)
    return StoreString(db, o->translation, st.translation, st.translationLen, kStoreHex);
  return kStatusDone;
}

// Routes one statement: first to an open OpenUI block, otherwise to its keyword-table row after
// the row's rules are checked.
int PpdCompiler::Dispatch(model::PpdDatabase& db, const PpdStatement& st) {
  if (st.keyword[0] == '?') return kStatusDone;  // a query
  // Inside an open block, the block's keyword becomes an option and "Default" plus that keyword
  // sets its default; both skip the table and its rules. For example, with "Finishing" open (9
  // bytes), "DefaultFinishing" has length 16, which is 9 + 7.
  if (model::PpdFeature* open = db.openUi) {
    if (st.keywordLen == open->keyword.len && std::memcmp(st.keyword, open->keyword.s, st.keywordLen) == 0)
      return GenericOption(db, st, open);
    if (st.keywordLen == open->keyword.len + 7 && std::memcmp(st.keyword, "Default", 7) == 0 &&
        std::memcmp(st.keyword + 7, open->keyword.s, open->keyword.len) == 0)
      return GenericDefault(db, open, st);
  }
  // Uses the hash the statement carries, so no rehash happens here.
  const int row = FindKeyword(st.keyword, st.keywordLen, st.keywordHash);
  if (row < 0) return kStatusDone;
  const PpdKeywordEntry& entry = kKeywordTable[row];
  const bool optionRequired = (entry.rules & kOptionRequired) != 0;
  // Presence of an option must match the row's kOptionRequired bit.
  if (optionRequired != (st.optionLen != 0)) return kStatusBadStatement;
  if (!ValueKindFits(entry.rules & kKindMask, st)) return kStatusBadStatement;
  // Rows that neither repeat nor need an option run once. For example, a second NickName is
  // skipped, and the first one stays.
  if (db.handled[row] && !optionRequired && !(entry.rules & kRepeats)) return kStatusDone;
  const int status = entry.handler(db, st, row);
  // Only success marks the row, so a failed statement does not block a later one.
  if (status == kStatusDone) db.handled[row] = true;
  return status;
}

}  // namespace ppd
