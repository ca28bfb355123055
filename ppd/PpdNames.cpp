// The name tables of the compiler and the known-font table.
#include "ppd/PpdCompiler.h"

namespace ppd {

// Each table pairs a statement word with a number and ends in an entry whose name is null but
// which still carries a value. Protocol values are single bits, so they combine without overlap:
// PJL together with TBCP gives 5.
const PpdName kProtocolNames[] = {{"PJL", 1}, {"BCP", 2}, {"TBCP", 4}, {"SIC", 8}, {nullptr, 0}};

// ISOLatin1 to WindowsANSI take 1 to 4 in listed order, None takes 0 even though it is listed
// after them, and the terminator's 5 is one past the largest value.
const PpdName kLanguageEncodingNames[] = {{"ISOLatin1", 1}, {"JIS83-RKSJ", 2}, {"MaxStandard", 3},
                                          {"WindowsANSI", 4}, {"None", 0},      {nullptr, 5}};

// Several languages share a value: the eleven from English to Swedish give 1, Japanese gives 2,
// and Chinese and Russian give 0.
const PpdName kLanguageVersionNames[] = {
    {"English", 1}, {"Danish", 1},  {"Dutch", 1},   {"Finnish", 1}, {"French", 1},
    {"German", 1},  {"Italian", 1}, {"Norwegian", 1}, {"Portuguese", 1}, {"Spanish", 1},
    {"Swedish", 1}, {"Chinese", 0}, {"Japanese", 2}, {"Russian", 0}, {nullptr, 5}};

// The values run 0 to 3 in listed order; the terminator holds 4, the count of named entries.
const PpdName kTtRasterizerNames[] = {
    {"None", 0}, {"Accept68k", 1}, {"Type42", 2}, {"TrueImage", 3}, {nullptr, 4}};

// Holds the same pairs as kBoolNames in the opposite order; both terminators hold 0.
const PpdName kTrueFalseNames[] = {{"False", 0}, {"True", 1}, {nullptr, 0}};

const PpdName kBoolNames[] = {{"True", 1}, {"False", 0}, {nullptr, 0}};

// The values run 0 to 2, and the terminator holds 3.
const PpdName kLandscapeNames[] = {{"Any", 0}, {"Plus90", 1}, {"Minus90", 2}, {nullptr, 3}};

// These values are single bits, as in the protocol table: DPS together with CMYK makes 3, and all
// four together make 15.
const PpdName kExtensionNames[] = {
    {"DPS", 1}, {"CMYK", 2}, {"Composite", 4}, {"FileSystem", 8}, {nullptr, 0}};

// Boolean maps to 0 but is listed last, and the terminator's 1 equals PickOne's value.
const PpdName kOpenUiTypeNames[] = {{"PickOne", 1}, {"PickMany", 2}, {"Boolean", 0}, {nullptr, 1}};

// Each section is its own bit, from ExitServer at 1 to AnySetup at 32; the terminator repeats
// AnySetup's 32.
const PpdName kSectionNames[] = {{"ExitServer", 1}, {"Prolog", 2},    {"DocumentSetup", 4},
                                 {"PageSetup", 8},  {"JCLSetup", 16}, {"AnySetup", 32},
                                 {nullptr, 32}};

// The five parameters are numbered 0 to 4 in listing order, and 5 closes the table.
const PpdName kCustomParamNames[] = {{"Width", 0},        {"Height", 1},      {"WidthOffset", 2},
                                     {"HeightOffset", 3}, {"Orientation", 4}, {nullptr, 5}};

// int, real and points take 0, 1 and 2, and the terminator holds 3.
const PpdName kCustomTypeNames[] = {{"int", 0}, {"real", 1}, {"points", 2}, {nullptr, 3}};

// The encodings here take 0 to 8 and the charsets in the next table take 0 to 11, both in listed
// order; each terminator holds one past its last value.
const PpdName kFontEncodingNames[] = {
    {"Standard", 0}, {"Special", 1}, {"ISOLatin1", 2}, {"Expert", 3}, {"ExpertSubset", 4},
    {"JIS", 5},      {"RKSJ", 6},    {"EUC", 7},       {"Shift-JIS", 8}, {nullptr, 9}};

const PpdName kFontCharsetNames[] = {
    {"Standard", 0}, {"OldStandard", 1}, {"Special", 2}, {"ISOLatin1", 3}, {"Expert", 4},
    {"ExpertSubset", 5}, {"JIS-83", 6}, {"JIS-78", 7}, {"83pv", 8}, {"Add", 9}, {"Ext", 10},
    {"NWP", 11}, {nullptr, 12}};

// Maps font names to ids 1 to 168. The four LubalinGraph names and Symbol each appear twice with
// the same id, so 173 named entries hold 168 distinct ids. No font uses 0, the terminator's value.
const PpdName kKnownFonts[] = {
    {"Arial", 1}, {"Arial-Bold", 2}, {"Arial-BoldOblique", 3}, {"Arial-Oblique", 4},
    {"Arial-Narrow", 5}, {"Arial-Narrow-Bold", 6}, {"Arial-Narrow-BoldOblique", 7},
    {"Arial-Narrow-Oblique", 8}, {"AvantGarde-Book", 9}, {"AvantGarde-BookOblique", 10},
    {"AvantGarde-Demi", 11}, {"AvantGarde-DemiOblique", 12}, {"Bookman-Demi", 13},
    {"Bookman-DemiItalic", 14}, {"Bookman-Light", 15}, {"Bookman-LightItalic", 16},
    {"Courier", 17}, {"Courier-Bold", 18}, {"Courier-BoldOblique", 19}, {"Courier-Oblique", 20},
    {"Garamond-Bold", 21}, {"Garamond-BoldItalic", 22}, {"Garamond-Light", 23},
    {"Garamond-LightItalic", 24}, {"Helvetica", 25}, {"Helvetica-Black", 26},
    {"Helvetica-BlackOblique", 27}, {"Helvetica-Bold", 28}, {"Helvetica-BoldOblique", 29},
    {"Helvetica-Condensed", 30}, {"Helvetica-Condensed-Bold", 31},
    {"Helvetica-Condensed-BoldObl", 32}, {"Helvetica-Condensed-Oblique", 33},
    {"Helvetica-Light", 34}, {"Helvetica-LightOblique", 35}, {"Helvetica-Narrow", 36},
    {"Helvetica-Narrow-Bold", 37}, {"Helvetica-Narrow-BoldOblique", 38},
    {"Helvetica-Narrow-Oblique", 39}, {"Helvetica-Oblique", 40}, {"Korinna-Bold", 41},
    {"Korinna-KursivBold", 42}, {"Korinna-KursivRegular", 43}, {"Korinna-Regular", 44},
    {"LubalinGraph-Book", 45}, {"LubalinGraph-BookOblique", 46}, {"LubalinGraph-Demi", 47},
    {"LubalinGraph-DemiOblique", 48}, {"NewCenturySchlbk-Bold", 49},
    {"NewCenturySchlbk-BoldItalic", 50}, {"NewCenturySchlbk-Italic", 51},
    {"NewCenturySchlbk-Roman", 52}, {"Palatino-Bold", 53}, {"Palatino-BoldItalic", 54},
    {"Palatino-Italic", 55}, {"Palatino-Roman", 56}, {"Souvenir-Demi", 57},
    {"Souvenir-DemiItalic", 58}, {"Souvenir-Light", 59}, {"Souvenir-LightItalic", 60},
    {"Symbol", 61}, {"Times-Bold", 62}, {"Times-BoldItalic", 63}, {"Times-Italic", 64},
    {"Times-Roman", 65}, {"Times-New-Roman", 66}, {"Times-New-Roman-Bold", 67},
    {"Times-New-Roman-BoldItalic", 68}, {"Times-New-Roman-Italic", 69}, {"Varitimes#Bold", 70},
    {"Varitimes#BoldItalic", 71}, {"Varitimes#Italic", 72}, {"Varitimes#Roman", 73},
    {"ZapfCalligraphic-Bold", 74}, {"ZapfCalligraphic-BoldItalic", 75},
    {"ZapfCalligraphic-Italic", 76}, {"ZapfCalligraphic-Roman", 77},
    {"ZapfChancery-MediumItalic", 78}, {"ZapfDingbats", 79}, {"AlbertusMT-Italic", 80},
    {"AlbertusMT-Light", 81}, {"AlbertusMT", 82}, {"AntiqueOlive-Bold", 83},
    {"AntiqueOlive-Compact", 84}, {"AntiqueOlive-Italic", 85}, {"AntiqueOlive-Roman", 86},
    {"Apple-Chancery", 87}, {"Bodoni-Bold", 88}, {"Bodoni-BoldItalic", 89},
    {"Bodoni-Italic", 90}, {"Bodoni-Poster", 91}, {"Bodoni-PosterCompressed", 92},
    {"Bodoni", 93}, {"Chicago", 94}, {"Clarendon-Bold", 95}, {"Clarendon-Light", 96},
    {"Clarendon", 97}, {"CooperBlack-Italic", 98}, {"CooperBlack", 99},
    {"Copperplate-ThirtyThreeBC", 100}, {"Copperplate-ThirtyTwoBC", 101},
    {"Coronet-Regular", 102}, {"Eurostile-Bold", 103}, {"Eurostile-BoldExtendedTwo", 104},
    {"Eurostile-ExtendedTwo", 105}, {"Eurostile", 106}, {"Geneva", 107},
    {"GillSans-Bold", 108}, {"GillSans-BoldCondensed", 109}, {"GillSans-BoldItalic", 110},
    {"GillSans-Condensed", 111}, {"GillSans-ExtraBold", 112}, {"GillSans-Italic", 113},
    {"GillSans-Light", 114}, {"GillSans-LightItalic", 115}, {"GillSans", 116},
    {"Goudy-Bold", 117}, {"Goudy-BoldItalic", 118}, {"Goudy-ExtraBold", 119},
    {"Goudy-Italic", 120}, {"Goudy", 121}, {"HoeflerText-Black", 122},
    {"HoeflerText-BlackItalic", 123}, {"HoeflerText-Italic", 124},
    {"HoeflerText-Ornaments", 125}, {"HoeflerText-Regular", 126}, {"JoannaMT-Bold", 127},
    {"JoannaMT-BoldItalic", 128}, {"JoannaMT-Italic", 129}, {"JoannaMT", 130},
    {"LetterGothic-Bold", 131}, {"LetterGothic-BoldSlanted", 132},
    {"LetterGothic-Slanted", 133}, {"LetterGothic", 134},
    {"LubalinGraph-Book", 45}, {"LubalinGraph-BookOblique", 46}, {"LubalinGraph-Demi", 47},
    {"LubalinGraph-DemiOblique", 48}, {"Marigold", 135}, {"Monaco", 136},
    {"MonaLisa-Recut", 137}, {"NewYork", 138}, {"Optima-Bold", 139},
    {"Optima-BoldItalic", 140}, {"Optima-Italic", 141}, {"Optima", 142}, {"Oxford", 143},
    {"StempelGaramond-Bold", 144}, {"StempelGaramond-BoldItalic", 145},
    {"StempelGaramond-Italic", 146}, {"StempelGaramond-Roman", 147}, {"Symbol", 61},
    {"Taffy", 148}, {"TimesNewRomanPS-BoldItalicMT", 149}, {"TimesNewRomanPS-BoldMT", 150},
    {"TimesNewRomanPS-ItalicMT", 151}, {"TimesNewRomanPSMT", 152}, {"Univers-Bold", 153},
    {"Univers-BoldExt", 154}, {"Univers-BoldExtObl", 155}, {"Univers-BoldOblique", 156},
    {"Univers-Condensed", 157}, {"Univers-CondensedBold", 158},
    {"Univers-CondensedBoldOblique", 159}, {"Univers-CondensedOblique", 160},
    {"Univers-Extended", 161}, {"Univers-ExtendedObl", 162}, {"Univers-Light", 163},
    {"Univers-LightOblique", 164}, {"Univers-Oblique", 165}, {"Univers", 166},
    {"Wingdings-Regular", 167}, {"ZapfChanceryCE-MediumItalic", 168}, {nullptr, 0}};
// Counts the named entries plus the terminator, so adding or removing a font without changing 173
// stops the build.
static_assert(sizeof(kKnownFonts) / sizeof(kKnownFonts[0]) == 173 + 1);

// Holds one row per main feature: its keyword, the sizeof of its option record type, and its UI
// type. ManualFeed and Collate are Boolean and the other five are PickOne. PpdFeature's default
// mainIndex, kMainCount, is one past the last row.
const MainUiEntry MainUiTable[kMainCount] = {
    {"PageSize", sizeof(PpdPageSizeOption), kUiPickOne},
    {"InputSlot", sizeof(PpdInputSlotOption), kUiPickOne},
    {"ManualFeed", sizeof(PpdOption), kUiBoolean},
    {"Duplex", sizeof(PpdOption), kUiPickOne},
    {"Collate", sizeof(PpdOption), kUiBoolean},
    {"Resolution", sizeof(PpdResolutionOption), kUiPickOne},
    {"VMOption", sizeof(PpdVmOption), kUiPickOne},
};

}  // namespace ppd
