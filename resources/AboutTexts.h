// The texts of the Info page that a packager fills in for the printer maker:
// the two web addresses (the captions of the address buttons and what the
// browser opens) and the notice lines of the product text. The values here
// are placeholders; this file is the only place that holds them.
// Windows-1252 texts.
#pragma once

namespace resources {

// The maker's web site and web shop.
inline constexpr const char* kWebSiteAddress = "http://www.example.com/";
inline constexpr const char* kWebShopAddress = "http://shop.example.com/";

// The notice lines of the product text, in the order they appear.
inline constexpr const char* kNoticeHeading = "Hinweise:";
inline constexpr const char* kMakerNotice = "Copyright \xA9 [Name des Druckerherstellers]. Alle Rechte vorbehalten.";
inline constexpr const char* kDriverFirm = "[Name der Firma, die den Treiber geschrieben hat]";
inline constexpr const char* kPlatformNotice = "Windows\xAE ist ein Warenzeichen von [Hersteller der Plattform].";

}  // namespace resources
