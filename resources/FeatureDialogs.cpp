// Templates of the features page and of its dialogs (graphics, halftone,
// colour options, colour matching, profile manager, PostScript, document).
#include "resources/DialogsInternal.h"
#include "resources/ids/ColorOptions.h"
#include "resources/ids/Crd.h"
#include "resources/ids/DocumentOptions.h"
#include "resources/ids/Features.h"
#include "resources/ids/GraphicsOptions.h"
#include "resources/ids/Halftone.h"
#include "resources/ids/Icc.h"
#include "resources/ids/PostScript.h"
#include "resources/ids/ProfileManager.h"

namespace resources::detail {
namespace {

// Row fields: id, kind, caption, x, y, cx, cy, styles, text limit, buddy, image.
constexpr ControlTemplate kFeaturesControls[] = {
    {kNone, K::GroupBox, "Aufl\xF6sung (DPI)", 7, 7, 276, 50, 0},
    {ids::features::kResolution, K::DropDownList, nullptr, 15, 22, 150, 80, s::kSorted},
    {ids::features::kGraphicsOptions, K::PushButton, "Grafikoptionen", 180, 21, 95, 14, 0},
    {ids::features::kColorSetGroup, K::GroupBox, "Schnelle Farbkonfiguration", 7, 64, 276, 50, 0},
    {ids::features::kColorSet, K::DropDownList, nullptr, 15, 79, 150, 80, s::kSorted},
    {ids::features::kColorOptions, K::PushButton, "Farboptionen", 180, 78, 95, 14, 0},
    {ids::features::kPostScriptOptions, K::PushButton, "PostScript-Optionen", 7, 124, 100, 14, 0},
    {ids::features::kDocumentOptions, K::PushButton, "Dokument-Optionen", 113, 124, 100, 14, 0},
};

// The four rotation radios sit 47 units apart (x 15, 62, 109, 156). kGroup on kRotate0 opens their
// group, and kGroup on the margins frame opens the next, so the two margin radios never join the
// rotation set. That frame and both margin radios are hidden but kept, so their ids still exist.
// OK, Abbrechen and Hilfe stand at x 7, 84 and 161, each 60 wide with 17-unit gaps, so 161 + 60 =
// 221 is the right edge of the frames at 7 + 214.
constexpr ControlTemplate kGraphicsOptionsControls[] = {
    {kNone, K::GroupBox, "Standard-Halbtonverfahren", 7, 7, 214, 50, 0},
    {ids::graphics_options::kDefaultHalftone, K::DropDownList, nullptr, 15, 20, 198, 80, s::kSorted},
    {ids::graphics_options::kHalftoneButton, K::PushButton, "Seitenelement-Halbtonverfahren", 15, 37, 198, 14, 0},
    {kNone, K::GroupBox, "Erweiterungen", 7, 62, 214, 52, 0},
    {kNone, K::Static, "Druckqualit\xE4t:", 15, 76, 60, 8, 0},
    {ids::graphics_options::kPrintQuality, K::DropDownList, nullptr, 80, 74, 133, 80, s::kSorted},
    {ids::graphics_options::kTonerSaver, K::CheckBox, "Toner-Sparmodus", 15, 94, 120, 10, 0},
    {kNone, K::GroupBox, "Darstellung", 7, 119, 214, 40, 0},
    {ids::graphics_options::kNegative, K::CheckBox, "Negativ (bild)", 15, 131, 120, 10, 0},
    {ids::graphics_options::kMirror, K::CheckBox, "Spiegelverkehrt", 15, 144, 120, 10, 0},
    {kNone, K::GroupBox, "Drehung", 7, 164, 214, 30, 0},
    {ids::graphics_options::kRotate0, K::RadioButton, "&0\xB0", 15, 177, 45, 10, s::kGroup},
    {ids::graphics_options::kRotate90, K::RadioButton, "&90\xB0", 62, 177, 45, 10, 0},
    {ids::graphics_options::kRotate180, K::RadioButton, "&180\xB0", 109, 177, 45, 10, 0},
    {ids::graphics_options::kRotate270, K::RadioButton, "&270\xB0", 156, 177, 45, 10, 0},
    {kNone, K::GroupBox, "R\xE4nder des druckbaren Bereiches", 7, 199, 214, 30, s::kGroup | s::kHidden},
    {ids::graphics_options::kStandardMargins, K::RadioButton, "Standard", 15, 212, 80, 10, s::kGroup | s::kHidden},
    {ids::graphics_options::kNoMargins, K::RadioButton, "Kein", 100, 212, 80, 10, s::kHidden},
    {1, K::PushButton, "OK", 7, 252, 60, 14, s::kGroup | s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 84, 252, 60, 14, 0},
    {ids::graphics_options::kHelp, K::PushButton, "Hilfe", 161, 252, 60, 14, 0},
};

// Three sorted lists, for images, text and graphics, each sit in their own 30-high frame, and the
// frames start 35 apart at y 7, 42 and 77. The button row at 113 leaves 6 units under the last
// frame, which ends at 107. The buttons at x 7, 80 and 153 are 60 wide and end at 213 = 7 + 206.
constexpr ControlTemplate kHalftoneControls[] = {
    {kNone, K::GroupBox, "Bilder", 7, 7, 206, 30, 0},
    {ids::halftone::kImages, K::DropDownList, nullptr, 15, 18, 190, 80, s::kSorted},
    {kNone, K::GroupBox, "Text", 7, 42, 206, 30, 0},
    {ids::halftone::kText, K::DropDownList, nullptr, 15, 53, 190, 60, s::kSorted},
    {kNone, K::GroupBox, "Grafik", 7, 77, 206, 30, 0},
    {ids::halftone::kGraphics, K::DropDownList, nullptr, 15, 88, 190, 40, s::kSorted},
    {1, K::PushButton, "OK", 7, 113, 60, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 80, 113, 60, 14, 0},
    {ids::halftone::kHelp, K::PushButton, "Hilfe", 153, 113, 60, 14, 0},
};

// Ten status lines with ids are statics whose template caption is a single digit. They are stacked
// 11 units apart from y 19 to 118, so the last ends at 126, inside the frame that ends at 132. The
// quick-set list is a DropDownCombo, unlike the DropDownList rows elsewhere in this file. Each
// Konfigurieren button sits 2 units above its check box so their centres line up: 212 + 14 / 2 =
// 219 = 214 + 10 / 2, and likewise 239 for the CRD pair. The closing buttons end at 172 + 60 = 232
// = 7 + 225.
constexpr ControlTemplate kColorOptionsControls[] = {
    {kNone, K::GroupBox, "Aktuellen Farbeinstellungen", 7, 7, 225, 125, 0},
    {ids::color_options::kIccLine, K::Static, "0", 15, 19, 209, 8, 0},
    {ids::color_options::kRgbLine, K::Static, "1", 15, 30, 209, 8, 0},
    {ids::color_options::kSimulationLine, K::Static, "2", 15, 41, 209, 8, 0},
    {ids::color_options::kDestinationLine, K::Static, "3", 15, 52, 209, 8, 0},
    {ids::color_options::kCrdLine, K::Static, "4", 15, 63, 209, 8, 0},
    {ids::color_options::kDefaultCrdLine, K::Static, "5", 15, 74, 209, 8, 0},
    {ids::color_options::kImageCrdLine, K::Static, "6", 15, 85, 209, 8, 0},
    {ids::color_options::kTextCrdLine, K::Static, "7", 15, 96, 209, 8, 0},
    {ids::color_options::kGraphicsCrdLine, K::Static, "8", 15, 107, 209, 8, 0},
    {ids::color_options::kColorSpaceLine, K::Static, "9", 15, 118, 209, 8, 0},
    {kNone, K::GroupBox, "Schnelle Farbkonfiguration", 7, 137, 225, 50, 0},
    {ids::color_options::kSetList, K::DropDownCombo, nullptr, 15, 150, 209, 70, s::kSorted},
    {ids::color_options::kSave, K::PushButton, "Speichern", 15, 168, 65, 14, 0},
    {ids::color_options::kDelete, K::PushButton, "L\xF6schen", 87, 168, 65, 14, 0},
    {ids::color_options::kStandard, K::PushButton, "Standard", 159, 168, 65, 14, 0},
    {ids::color_options::kSeparations, K::CheckBox, "Farbausz\xFCge", 7, 196, 140, 10, 0},
    {ids::color_options::kIccMatching, K::CheckBox, "Interne ICC Farbanpassung", 7, 214, 140, 10, 0},
    {ids::color_options::kConfigureIcc, K::PushButton, "Konfigurieren", 162, 212, 70, 14, 0},
    {ids::color_options::kCrdMatching, K::CheckBox, "CRD Farbanpassung ", 7, 234, 140, 10, 0},
    {ids::color_options::kConfigureCrd, K::PushButton, "Konfigurieren", 162, 232, 70, 14, 0},
    {1, K::PushButton, "OK", 7, 273, 60, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 89, 273, 60, 14, 0},
    {ids::color_options::kHelp, K::PushButton, "Hilfe", 172, 273, 60, 14, 0},
};

// Four lists sit in 30-high frames at y 7, 40, 73 and 106, 33 apart. The colour-space frame is 50
// high to fit the Laden button below its list. The closing buttons are 58 wide, not 60, at 7, 73
// and 139 with 8-unit gaps, and end at 197 = 7 + 190.
constexpr ControlTemplate kCrdControls[] = {
    {kNone, K::GroupBox, "Job-Standard", 7, 7, 190, 30, 0},
    {ids::crd::kDefaultCrdList, K::DropDownList, nullptr, 15, 18, 174, 80, s::kSorted},
    {kNone, K::GroupBox, "Bilder", 7, 40, 190, 30, 0},
    {ids::crd::kImageCrdList, K::DropDownList, nullptr, 15, 51, 174, 80, s::kSorted},
    {kNone, K::GroupBox, "Text", 7, 73, 190, 30, 0},
    {ids::crd::kTextCrdList, K::DropDownList, nullptr, 15, 84, 174, 80, s::kSorted},
    {kNone, K::GroupBox, "Grafik", 7, 106, 190, 30, 0},
    {ids::crd::kGraphicsCrdList, K::DropDownList, nullptr, 15, 117, 174, 80, s::kSorted},
    {kNone, K::GroupBox, "CRD Farbraums", 7, 139, 190, 50, 0},
    {ids::crd::kColorSpaceList, K::DropDownList, nullptr, 15, 150, 174, 60, s::kSorted},
    {ids::crd::kLoad, K::PushButton, "Laden angepa\xDFter Farbraum", 15, 169, 174, 14, 0},
    {1, K::PushButton, "OK", 7, 216, 58, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 73, 216, 58, 14, 0},
    {ids::crd::kHelp, K::PushButton, "Hilfe", 139, 216, 58, 14, 0},
};

// Three rows, for RGB source, simulation and destination, have frames 37 apart at y 7, 44 and 81.
// Each holds a 120-wide list and a manage button at x 141, whose right edge 141 + 75 = 216 stays
// inside the frame edge at 223. The download button spans the full 216-unit frame width. The
// closing buttons end at 163 + 60 = 223.
constexpr ControlTemplate kIccControls[] = {
    {kNone, K::GroupBox, "RGB Quelle", 7, 7, 216, 32, 0},
    {ids::icc::kRgbList, K::DropDownList, nullptr, 15, 19, 120, 80, s::kSorted},
    {ids::icc::kRgbManage, K::PushButton, "Profile Verwalten", 141, 18, 75, 14, 0},
    {kNone, K::GroupBox, "Simulation", 7, 44, 216, 32, 0},
    {ids::icc::kSimulationList, K::DropDownList, nullptr, 15, 56, 120, 80, s::kSorted},
    {ids::icc::kSimulationManage, K::PushButton, "Profile Verwalten", 141, 55, 75, 14, 0},
    {kNone, K::GroupBox, "Ziel", 7, 81, 216, 32, 0},
    {ids::icc::kDestinationList, K::DropDownList, nullptr, 15, 93, 120, 80, s::kSorted},
    {ids::icc::kDestinationManage, K::PushButton, "Profile Verwalten", 141, 92, 75, 14, 0},
    {ids::icc::kDownloadManager, K::PushButton, "HALVOR-KVX Download Manager", 7, 122, 216, 14, 0},
    {1, K::PushButton, "OK", 7, 195, 60, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 85, 195, 60, 14, 0},
    {ids::icc::kHelp, K::PushButton, "Hilfe", 163, 195, 60, 14, 0},
};

// Unlike the other dialogs in this file, it has no id-2 row: the only closing button is id 1,
// captioned Fertig, beside Hilfe at 160 + 60 = 220 = 7 + 213. The description combo takes up to 64
// characters and the file edit takes 12, the same limit as the overlay file edits.
constexpr ControlTemplate kProfileManagerControls[] = {
    {kNone, K::GroupBox, "Druckprofil(e) definieren", 7, 7, 213, 80, 0},
    {kNone, K::Static, "Beschreibung", 15, 20, 120, 8, 0},
    {ids::profile_manager::kDescription, K::DropDownCombo, nullptr, 15, 30, 120, 60, s::kSorted, 64},
    {kNone, K::Static, "Geladene Dateinamen", 15, 50, 120, 8, 0},
    {ids::profile_manager::kFile, K::Edit, nullptr, 15, 60, 120, 12, 0, 12},
    {ids::profile_manager::kAdd, K::PushButton, "Hinzuf\xFCgen", 145, 29, 65, 14, 0},
    {ids::profile_manager::kDelete, K::PushButton, "L\xF6schen", 145, 49, 65, 14, 0},
    {1, K::PushButton, "Fertig", 7, 99, 60, 14, s::kDefaultButton},
    {ids::profile_manager::kHelp, K::PushButton, "Hilfe", 160, 99, 60, 14, 0},
};

// The structuring-convention and application-PostScript boxes start disabled. The page-method
// label and its list are hidden, and that list uses a bare numeric id instead of a name from the
// ids header. The header path edit allows 256 characters. The timeout edit is digits-only and has
// no limit field, so its row stops at styles. The two EOD lists lack kSorted, unlike the lists of
// the other dialogs here. The closing buttons end at 152 + 60 = 212 = 7 + 205.
constexpr ControlTemplate kPostScriptControls[] = {
    {kNone, K::GroupBox, "PostScript-Optionen", 7, 7, 205, 58, 0},
    {ids::postscript::kDsc, K::CheckBox, "Adobe Document Structuring Convention", 15, 19, 190, 10, s::kDisabled},
    {ids::postscript::kAppPostScript, K::CheckBox, "Erlaubt der Applikation, PostScript auszugeben", 15, 33, 196, 10,
     s::kDisabled},
    {ids::postscript::kPsErrors, K::CheckBox, "PostScript Fehlerinformation Drucken", 15, 47, 190, 10, 0},
    {kNone, K::Static, "Seitenemethode", 15, 70, 60, 8, s::kHidden},
    {1323, K::DropDownList, nullptr, 80, 68, 125, 60, s::kHidden},
    {kNone, K::GroupBox, "Externe PostScript Kopfzeile", 7, 86, 205, 55, 0},
    {ids::postscript::kUseHeader, K::CheckBox, "Externe Kopfzeile benutzen", 15, 98, 190, 10, 0},
    {ids::postscript::kHeaderPath, K::Edit, nullptr, 15, 115, 130, 12, 0, 256},
    {ids::postscript::kBrowse, K::PushButton, "Durchsuchen", 150, 114, 55, 14, 0},
    {kNone, K::GroupBox, "Auftragsende Optionen", 7, 146, 205, 80, 0},
    {kNone, K::Static, "EOD-Modus", 15, 160, 60, 8, 0},
    {ids::postscript::kEodMode, K::DropDownList, nullptr, 80, 158, 125, 60, 0},
    {kNone, K::Static, "EOD-Position", 15, 178, 60, 8, 0},
    {ids::postscript::kEodPosition, K::DropDownList, nullptr, 80, 176, 125, 40, 0},
    {kNone, K::Static, "Job Zeitlimit", 15, 196, 60, 8, 0},
    {ids::postscript::kTimeout, K::Edit, nullptr, 80, 194, 40, 12, s::kDigitsOnly},
    {kNone, K::Static, "Sekunden", 125, 196, 50, 8, 0},
    {1, K::PushButton, "OK", 7, 232, 60, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 80, 232, 60, 14, 0},
    {ids::postscript::kHelp, K::PushButton, "Hilfe", 152, 232, 60, 14, 0},
};

// The two frames without captions are titled by a check box laid over their top edge:
// kProofAndPrint at y 75 over the frame at 76, and kEmailNotify at 144 over the frame at 145, both
// at x 13. The proof caption is two literals because f and e are hex digits and would otherwise
// extend the escape before them. Copies and scaling are digits-only with a limit of 3, so they
// hold at most 999. The keep-until label and both date-time pickers are hidden. kGroup on the
// copies frame closes the collated radio group.
constexpr ControlTemplate kDocumentOptionsControls[] = {
    {kNone, K::GroupBox, "Sortierte Ausgabe ", 7, 7, 224, 28, 0},
    {ids::document_options::kCollated, K::RadioButton, "Sortiert", 15, 19, 80, 10, s::kGroup},
    {ids::document_options::kUncollated, K::RadioButton, "Unsortiert", 110, 19, 80, 10, 0},
    {kNone, K::GroupBox, "Kopien / Skalierung", 7, 40, 224, 30, s::kGroup},
    {kNone, K::Static, "Kopien:", 15, 53, 30, 8, 0},
    {ids::document_options::kCopies, K::Edit, nullptr, 48, 51, 30, 12, s::kDigitsOnly, 3},
    {ids::document_options::kCopiesSpin, K::UpDown, nullptr, 78, 51, 10, 12, 0, 0, 1342},
    {kNone, K::Static, "Skalierung:", 110, 53, 44, 8, 0},
    {ids::document_options::kScaling, K::Edit, nullptr, 156, 51, 30, 12, s::kDigitsOnly, 3},
    {kNone, K::Static, "%", 189, 53, 10, 8, 0},
    {kNone, K::GroupBox, nullptr, 7, 76, 224, 62, 0},
    {ids::document_options::kProofAndPrint, K::CheckBox,
     "Pr\xFC"
     "fen-dann-Drucken",
     13, 75, 100, 10, 0},
    {kNone, K::Static, "Dateiname:", 15, 92, 45, 8, 0},
    {ids::document_options::kProofFileName, K::Edit, nullptr, 62, 90, 160, 12, 0, 63},
    {kNone, K::Static, "Auf Platte speichern bis: ", 15, 110, 90, 8, s::kHidden},
    {ids::document_options::kKeepUntilDate, K::DateTimePicker, nullptr, 107, 108, 55, 12, s::kHidden},
    {ids::document_options::kKeepUntilTime, K::DateTimePicker, nullptr, 166, 108, 55, 12, s::kHidden},
    {kNone, K::GroupBox, nullptr, 7, 145, 224, 36, 0},
    {ids::document_options::kEmailNotify, K::CheckBox, "Email Benachrichtigung", 13, 144, 100, 10, 0},
    {kNone, K::Static, "Email Adresse", 15, 162, 53, 8, 0},
    {ids::document_options::kEmailAddress, K::Edit, nullptr, 70, 160, 153, 12, 0, 63},
    {1, K::PushButton, "OK", 7, 208, 60, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 89, 208, 60, 14, 0},
    {ids::document_options::kHelp, K::PushButton, "Hilfe", 171, 208, 60, 14, 0},
};

}  // namespace

// The first field must equal the matching constant of Dialogs.h, here 105 = kFeaturesPage, because
// FindDialog matches on it and Dialog aborts when no template matches. The two numbers after the
// caption give the size: 290 leaves 7 units to the right of the frames, which end at 283.
const DialogTemplate kFeatures = {105, "Funktionen", 290, 239, kFeaturesControls};
// The width is 228 = 221 + 7, and the height 273 = 252 + 14 + 7, measured below the button row.
const DialogTemplate kGraphicsOptions = {111, "Grafikoptionen", 228, 273, kGraphicsOptionsControls};
const DialogTemplate kHalftone = {119, "Konfigurieren Halbton", 220, 134, kHalftoneControls};
// The same 7-unit margins apply: 239 = 232 + 7 and 294 = 273 + 14 + 7.
const DialogTemplate kColorOptions = {112, "Farboptionen", 239, 294, kColorOptionsControls};
const DialogTemplate kCrd = {116, "Konfigurieren CRD Farbanpassung ", 204, 237, kCrdControls};
const DialogTemplate kIcc = {117, "Konfigurieren ICC Farbanpassung ", 230, 216, kIccControls};
const DialogTemplate kProfileManager = {118, "Profile Verwalten", 227, 120, kProfileManagerControls};
const DialogTemplate kPostScript = {113, "PostScript", 219, 253, kPostScriptControls};
// The size is 238 = 231 + 7 wide and 229 = 208 + 14 + 7 high.
const DialogTemplate kDocumentOptions = {114, "Dokument-Optionen", 238, 229, kDocumentOptionsControls};

}  // namespace resources::detail
