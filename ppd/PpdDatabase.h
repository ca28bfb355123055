// The compiled PPD database: one position-independent block (the "image").
//
// Every link inside the image (texts, list heads, a node's `next`) is a 32-bit
// byte offset from the start of the image, 0 meaning none. The header sits at
// offset 0, so the header's own address is the base that resolves offsets;
// the queries below and the small helpers on each node do that. The layout
// is fixed: a 296-byte header, 44-byte features, option nodes of 24, 28, 40
// or 52 bytes, 28-byte fonts, then the order and constraint arrays.
//
// Numbers taken from the PPD are 24.8 fixed point ("fixed": value x 256).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ppd {

using Offset = std::uint32_t;  // byte offset from the start of the image; 0 = none

// Index of the seven main features in `PpdDatabase::mainFeatures`.
enum MainIndex : std::uint16_t {
  kMainPageSize = 0,
  kMainInputSlot = 1,
  kMainManualFeed = 2,
  kMainDuplex = 3,
  kMainCollate = 4,
  kMainResolution = 5,
  kMainVmOption = 6,
  kMainCount = 7,   // also "an ordinary feature"
};

// Feature flag bits.
constexpr std::uint8_t kFeatureRequiresRegionAllTrue = 0x01;   // RequiresPageRegion All: True
constexpr std::uint8_t kFeatureRequiresRegionAllFalse = 0x02;  // RequiresPageRegion All: False
constexpr std::uint8_t kFeatureJcl = 0x04;                     // opened by JCLOpenUI

// User-interface types of a feature.
constexpr std::int16_t kUiBoolean = 0;
constexpr std::int16_t kUiPickOne = 1;
constexpr std::int16_t kUiPickMany = 2;

struct PpdDatabase;

// Every option node starts with these 24 bytes.
struct PpdOption {
  std::uint32_t reserved;     // +0  type word of the node; 0 in the image
  Offset next;                // +4  following option of the feature
  Offset keyword;             // +8  option keyword
  std::uint32_t hash;         // +12 hash of the keyword (h = h*2 ^ byte)
  Offset translation;         // +16 text shown to the user (hex-decoded)
  Offset invocation;          // +20 PostScript or JCL code
};
static_assert(sizeof(PpdOption) == 24);

// Options of the PageSize feature.
struct PpdPageSizeOption : PpdOption {
  Offset regionInvocation;        // +24 PageRegion code
  std::uint32_t paperWidth;       // +28 fixed, points
  std::uint32_t paperHeight;      // +32 fixed, points
  std::uint32_t imageableArea[4]; // +36 fixed: lower-left x, y (one point added), upper-right x, y
};
static_assert(sizeof(PpdPageSizeOption) == 52);

// Options of the InputSlot feature.
struct PpdInputSlotOption : PpdOption {
  std::uint32_t requiresPageRegion;  // +24 0/1
};
static_assert(sizeof(PpdInputSlotOption) == 28);

// Options of the Resolution feature.
struct PpdResolutionOption : PpdOption {
  Offset jclInvocation;       // +24 JCLResolution code (hex-decoded)
  Offset setInvocation;       // +28 SetResolution code
  std::uint32_t screenAngle;  // +32 fixed, degrees
  std::uint32_t screenFreq;   // +36 fixed, lines per inch
};
static_assert(sizeof(PpdResolutionOption) == 40);

// Options of the VMOption feature (installed memory).
struct PpdVmOption : PpdOption {
  std::uint32_t vmSize;  // +24 bytes of virtual memory
};
static_assert(sizeof(PpdVmOption) == 28);

struct PpdFeature {
  std::uint32_t reserved;       // +0  type word of the node; 0 in the image
  Offset next;                  // +4  following feature
  Offset keyword;               // +8  feature keyword without "*"
  std::uint32_t hash;           // +12 hash of the keyword
  Offset translation;           // +16 from OpenUI
  std::uint32_t defaultOption;  // +20 index of the default option in `options`
  std::uint32_t optionSize;     // +24 bytes of each option node (24, 28, 40, 52)
  std::uint16_t mainIndex;      // +28 0-6 main feature, 7 ordinary
  std::uint8_t flags;           // +30 kFeature* bits
  std::uint8_t pad;             // +31
  std::int16_t uiType;          // +32 kUiBoolean, kUiPickOne, kUiPickMany
  std::int16_t groupIndex;      // +34 position among ordinary or installable features
  std::uint32_t installable;    // +36 1 for an installable option
  Offset options;               // +40 first option
};
static_assert(sizeof(PpdFeature) == 44);

struct PpdFont {
  std::uint32_t reserved;     // +0  type word of the node; 0 in the image
  Offset next;                // +4  following font
  Offset name;                // +8  PostScript font name
  std::uint32_t hash;         // +12 hash of the name
  Offset translation;         // +16 text shown to the user
  std::uint16_t encoding;     // +20 Standard 0 ... Shift-JIS 8, 9 unknown
  std::uint16_t charset;      // +22 Standard 0 ... NWP 11, 12 unknown
  std::uint16_t fontId;       // +24 number in the known-font table
  std::uint16_t pad;          // +26
};
static_assert(sizeof(PpdFont) == 28);

// Head of the order array; `count` entries follow.
struct PpdOrderArray {
  std::uint16_t count;      // +0 entries
  std::uint16_t entrySize;  // +2 12
};
struct PpdOrderEntry {
  std::int16_t feature;    // +0 feature index, -1 when a name was not found
  std::int16_t option;     // +2 option index, 255 for no option
  std::uint32_t order;     // +4 fixed
  std::uint16_t section;   // +8 ExitServer 1, Prolog 2, DocumentSetup 4, PageSetup 8, JCLSetup 16, AnySetup 32
  std::uint16_t pad;       // +10
};
static_assert(sizeof(PpdOrderEntry) == 12);

// Head of the constraint array; `count` entries follow. Option 1 of feature 1
// (any option when 255) cannot be combined with option 2 of feature 2.
struct PpdConstraintArray {
  std::uint16_t count;      // +0 entries
  std::uint16_t entrySize;  // +2 8
};
struct PpdConstraintEntry {
  std::int16_t feature1;  // +0 -1 when any name of the entry was not found
  std::int16_t option1;   // +2 255 for no option
  std::int16_t feature2;  // +4
  std::int16_t option2;   // +6 255 for no option
};
static_assert(sizeof(PpdConstraintEntry) == 8);

constexpr std::int16_t kNoOption = 255;     // option index of "no option named"
constexpr std::int16_t kUnresolved = -1;    // index of a name that was not found

// Limits of a custom page size parameter (Width, Height, WidthOffset,
// HeightOffset, Orientation).
struct PpdCustomParam {
  std::uint32_t order;    // 1-5, 0 when not declared
  std::uint32_t type;     // int 0, real 1, points 2
  std::uint32_t minimum;  // fixed
  std::uint32_t maximum;  // fixed
};

// The header of the image, at offset 0.
struct PpdDatabase {
  std::uint32_t imageSize;            // +0   total bytes of the image
  Offset fileName;                    // +4   PPD path as given to the compiler
  Offset nickName;                    // +8
  std::uint16_t formatNumber;         // +12  3
  std::uint16_t checksum;             // +14  CRC-16/XMODEM of the file
  std::uint16_t protocols;            // +16  PJL 1, BCP 2, TBCP 4, SIC 8
  std::uint16_t landscapeOrientation; // +18  Any 0, Plus90 1, Minus90 2
  std::uint16_t ttRasterizer;         // +20  None 0, Accept68k 1, Type42 2, TrueImage 3
  std::uint16_t languageEncoding;     // +22  None 0, ISOLatin1 1, JIS83-RKSJ 2, MaxStandard 3, WindowsANSI 4
  std::uint32_t freeVm;               // +24  bytes, at least 102400
  std::uint32_t languageLevel;        // +28  default 1
  Offset password;                    // +32
  Offset exitServer;                  // +36
  std::uint32_t suggestedJobTimeout;  // +40  seconds, default 0
  std::uint32_t suggestedWaitTimeout; // +44  seconds, default 240
  std::uint32_t colorDevice;          // +48  0/1
  std::uint32_t emailNotify;          // +52
  std::uint32_t printPsError;         // +56
  std::uint32_t overlay;              // +60
  std::uint32_t jogDevice;            // +64
  std::uint32_t multiOverlay;         // +68
  std::uint32_t nup;                  // +72
  std::uint32_t booklet;              // +76
  std::uint32_t miserDevice;          // +80
  std::uint32_t doesPrintQuality;     // +84
  std::uint32_t reprint;              // +88
  std::uint32_t acceptsTrueType;      // +92
  std::uint32_t trueImageDevice;      // +96
  std::uint32_t inInstallableGroup;   // +100 compile state: inside the InstallableOptions group
  std::uint32_t isImage;              // +104 1 for a compiled image
  std::uint32_t customPageSize;       // +108 1 when custom page sizes are supported
  std::uint32_t hasHwMargins;         // +112 1 when HWMargins was given
  std::uint32_t hwMargins[4];         // +116 left, bottom, right, top (fixed)
  Offset customPageSizeCode;          // +132 CustomPageSize invocation
  PpdCustomParam customParams[5];     // +136 Width, Height, WidthOffset, HeightOffset, Orientation
  std::uint32_t maxMediaWidth;        // +216 fixed
  std::uint32_t maxMediaHeight;       // +220 fixed
  std::uint16_t extensions;           // +224 DPS 1, CMYK 2, Composite 4, FileSystem 8
  std::uint16_t resolutionKind;       // +226 last seen: Resolution 0, JCLResolution 1, SetResolution 2
  std::uint32_t screenAngle;          // +228 fixed, default 45 degrees
  std::uint32_t screenFreq;           // +232 fixed, default 60 lines per inch
  Offset jclBegin;                    // +236
  Offset jclEnd;                      // +240
  Offset jclToPsInterpreter;          // +244
  std::uint16_t featureCount;         // +248 ordinary features
  std::uint16_t installableCount;     // +250 installable features
  Offset features;                    // +252 first feature
  Offset mainFeatures[kMainCount];    // +256 feature of each main index, 0 when absent
  Offset fonts;                       // +284 first font
  Offset orderDependencies;           // +288 PpdOrderArray
  Offset constraints;                 // +292 PpdConstraintArray

  // --- Resolving offsets (the image's base is `this`) -----------------------
  const char* Text(Offset offset) const {
    return offset ? reinterpret_cast<const char*>(this) + offset : nullptr;
  }
  template <class T>
  const T* At(Offset offset) const {
    return offset ? reinterpret_cast<const T*>(reinterpret_cast<const char*>(this) + offset)
                  : nullptr;
  }
  const PpdFeature* NextFeature(const PpdFeature* f) const { return At<PpdFeature>(f->next); }
  const PpdOption* NextOption(const PpdOption* o) const { return At<PpdOption>(o->next); }
  const PpdFont* NextFont(const PpdFont* f) const { return At<PpdFont>(f->next); }
  const PpdOption* FirstOption(const PpdFeature* f) const { return At<PpdOption>(f->options); }
  const PpdFeature* MainFeature(MainIndex index) const {
    return index < kMainCount ? At<PpdFeature>(mainFeatures[index]) : nullptr;
  }
  const PpdFont* FirstFont() const { return At<PpdFont>(fonts); }
  const PpdOrderArray* OrderArray() const { return At<PpdOrderArray>(orderDependencies); }
  const PpdOrderEntry* OrderEntries() const;
  const PpdConstraintArray* ConstraintArray() const { return At<PpdConstraintArray>(constraints); }
  const PpdConstraintEntry* ConstraintEntries() const;

  // --- Queries ----------------------------------------------------------------
  // Compares are exact and case-sensitive.

  // The first feature of the list (ordinary features first, then installable ones).
  const PpdFeature* FirstFeature() const { return At<PpdFeature>(features); }

  // The feature with that keyword, or null.
  const PpdFeature* FindFeature(const char* keyword) const;

  // True when a feature with that keyword exists; `first` gets its first
  // option (null for an empty option list). `first` is untouched otherwise.
  bool FindOptions(const char* keyword, const PpdOption** first) const;

  // The first installable feature; the other installable ones follow it.
  const PpdFeature* FirstInstallableFeature() const;

  // The option at the feature's default index, null when the list is shorter.
  const PpdOption* DefaultOption(const PpdFeature* feature) const;

  // What lists show for an option and what the constraint walk names it
  // by: its translation, or its keyword when it has none (many real PPDs
  // leave translations out). Null without a keyword.
  const char* ShownText(const PpdOption* option) const;

  // Positions of the feature `keyword` in the feature list and of its option
  // whose translation is `optionText`. Both outputs start at -1; true only
  // when both were found.
  bool IndexOf(const char* keyword, const char* optionText, int* featureIndex,
               int* optionIndex) const;

  // Keyword of the feature at `featureIndex` and translation of its option at
  // `optionIndex`. False when either index is -1 or the feature index is past
  // the list. When the option index matches no option, `optionText` is left
  // unchanged and the result is true.
  bool NameAt(int featureIndex, int optionIndex, const char** keyword,
              const char** optionText) const;

  // Walks the constraints against one choice (keyword, option ShownText).
  // Set *cursor to 0 before the first call; each call that returns true gives
  // the other choice of one constraint entry: its keyword, and its option's
  // ShownText or null when the entry covers the whole keyword. There is one
  // walk position per process: walks never nest, and cursor 0 restarts it.
  bool NextConstraint(const char* keyword, const char* optionText, const char** outKeyword,
                      const char** outOptionText, int* cursor) const;
};
static_assert(sizeof(PpdDatabase) == 296);
static_assert(offsetof(PpdDatabase, customParams) == 136);
static_assert(offsetof(PpdDatabase, maxMediaWidth) == 216);
static_assert(offsetof(PpdDatabase, featureCount) == 248);
static_assert(offsetof(PpdDatabase, mainFeatures) == 256);
static_assert(offsetof(PpdDatabase, constraints) == 292);

// The hash every by-name lookup compares first: h = (h * 2) xor byte.
inline std::uint32_t NameHash(const char* text) {
  std::uint32_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    h = (h << 1) ^ *p;
  return h;
}

}  // namespace ppd
