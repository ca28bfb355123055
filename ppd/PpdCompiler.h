// The PPD compiler: reads a PPD file statement by statement, builds the
// compile-time model (PpdModel.h) and packs it into the compiled image
// (PpdDatabase.h). Callers normally use PpdCache::Load; PpdCompiler::Build is
// the same without the cache, and the parsing helpers are public for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ppd/PpdDatabase.h"
#include "ppd/PpdModel.h"
#include "ppd/PpdReader.h"

namespace ppd {

// A name table row for PpdCompiler::LookupName. A table ends with a row whose
// name is null; its value is the answer when nothing matches.
struct PpdName {
  const char* name;
  std::uint16_t value;
};

// How a compile ended, for tools that explain a failure.
struct PpdCompileReport {
  int status = kStatusDone;      // last status of the compile loop (1 = success)
  std::size_t line = 0;          // line of the statement that ended the compile, 1-based
  std::string error;             // why the file could not be read, or what was too large
};

class PpdCompiler {
 public:
  // --- Whole compile ----------------------------------------------------------

  // Compiles, finalises and relocates: the image, or null on failure. Release
  // the image with PpdImage::Free. `report` (optional) tells how it ended.
  static PpdDatabase* Build(const char* path, PpdCompileReport* report = nullptr);

  // Reads the file into a compile-time database; null unless the compile loop
  // ended with end of file.
  static std::unique_ptr<model::PpdDatabase> Compile(const char* path,
                                                     PpdCompileReport* report = nullptr);

  // Same, over bytes already in memory (`path` only names the database).
  static std::unique_ptr<model::PpdDatabase> CompileBytes(const char* path,
                                                          const unsigned char* data,
                                                          std::size_t size,
                                                          PpdCompileReport* report = nullptr);

  // Finalises and packs the compile-time database into one block; the model
  // is released either way. Null when no block could be had or the database
  // holds more than the image can express. The image is not yet relocated.
  static PpdDatabase* Finalise(std::unique_ptr<model::PpdDatabase> db,
                               PpdCompileReport* report = nullptr);

  // Measures (target null) or writes the image of `db`; returns its byte size.
  static std::uint64_t Pack(unsigned char* target, model::PpdDatabase& db);

  // --- Statements -------------------------------------------------------------

  // Reads the next statement: 0, 1 (end of file), 3 (bad statement), 4 (abort).
  static int ReadStatement(PpdReader& reader, PpdStatement& st);

  // Applies one statement to the database being built.
  static int Dispatch(model::PpdDatabase& db, const PpdStatement& st);

  // --- Parsing helpers --------------------------------------------------------

  // Skips blanks, copies the next token (up to a blank or NUL) keeping at most
  // 39 bytes, NUL-terminates it and advances `cursor` past the whole token.
  // Returns the bytes kept, 0 when no token is left.
  static std::size_t NextToken(const char** cursor, char (&out)[40]);

  // Unsigned decimal at the start of `text`; "-" gives 0; no digit is status 3.
  static int ParseInteger(const char* text, std::uint32_t* out);

  // Decimal with optional fraction at the start of `text`, as 24.8 fixed point
  // rounded to the nearest unit (at most five fraction digits count); "-"
  // gives 0; no digit is status 3.
  static int ParseFixed(const char* text, std::uint32_t* out);

  // "True" 1, "False" 0; anything else stores 0 and is status 3.
  static int ParseBool(const char* text, std::uint32_t* out);

  // First entry whose name starts `text` and is followed by NUL or a blank.
  // `out` gets its value, or the end row's value when none matched.
  static bool LookupName(const PpdName* table, const char* text, std::uint16_t* out);

  // Stores a copy of `source` into `target` unless it already holds a string
  // (then nothing changes: the first statement wins). Mode 2 hex-decodes; a
  // decoding error is status 3 and leaves the target empty.
  static int StoreString(model::PpdDatabase& db, model::Text& target, const char* source,
                         std::size_t length, int mode);
  static constexpr int kStorePlain = 0;
  static constexpr int kStoreHex = 2;

  // Copies `source`, turning every pair of hex digits between '<' and '>' into
  // one byte; brackets are dropped. Anything else between brackets (blanks
  // too), an odd digit or an unclosed bracket is status 3. `out` must hold
  // `length` + 1 bytes; `outLength` gets the bytes written (NUL not counted).
  static int DecodeHexString(const char* source, std::size_t length, char* out,
                             std::size_t* outLength);

  // --- Model building ---------------------------------------------------------

  // The feature of `mainIndex` (0-6), or for kMainCount the feature named
  // `keyword` (a main feature when the name is one). Created when missing.
  static model::PpdFeature* FindOrAddFeature(model::PpdDatabase& db, unsigned mainIndex,
                                             const char* keyword, std::size_t length);

  // The option named by the statement's option keyword in the feature found
  // or created from the statement's keyword. A translation is added to an
  // option that has none. Status 3 when the translation does not decode.
  static int FindOrAddOption(model::PpdDatabase& db, const PpdStatement& st, unsigned mainIndex,
                             model::PpdOption** out);
  // Same in a feature already found (the one whose OpenUI block is open).
  static int FindOrAddOption(model::PpdDatabase& db, model::PpdFeature* f, const PpdStatement& st,
                             model::PpdOption** out);
};

// Name tables.
extern const PpdName kProtocolNames[];
extern const PpdName kLanguageEncodingNames[];
extern const PpdName kLanguageVersionNames[];
extern const PpdName kTtRasterizerNames[];
extern const PpdName kTrueFalseNames[];
extern const PpdName kLandscapeNames[];
extern const PpdName kExtensionNames[];
extern const PpdName kOpenUiTypeNames[];
extern const PpdName kSectionNames[];
extern const PpdName kCustomParamNames[];
extern const PpdName kCustomTypeNames[];
extern const PpdName kFontEncodingNames[];
extern const PpdName kFontCharsetNames[];
extern const PpdName kBoolNames[];
extern const PpdName kKnownFonts[];  // 173 rows

// The seven main features: name, option node size, initial type.
struct MainUiEntry {
  const char* name;
  std::uint32_t optionSize;
  std::int16_t uiType;
};
extern const MainUiEntry MainUiTable[kMainCount];

// The keyword table.
constexpr int kKeywordCount = 72;
using PpdHandler = int (*)(model::PpdDatabase& db, const PpdStatement& st, int row);
struct PpdKeywordEntry {
  const char* name;
  PpdHandler handler;
  std::uint16_t mainIndex;  // main feature an OpenUI of this keyword builds, 7 none
  std::uint16_t rules;      // bits 0-2 value kind, bit 3 option required, bit 4 may repeat
};
extern const PpdKeywordEntry kKeywordTable[kKeywordCount];

// Row of `keyword` in the keyword table, -1 when it is not there.
int FindKeyword(const char* keyword, std::size_t length);
// Same, with NameHash of the keyword already known.
int FindKeyword(const char* keyword, std::size_t length, std::uint32_t hash);

}  // namespace ppd
