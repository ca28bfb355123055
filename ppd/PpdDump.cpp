/*
 * Renders a packed image as deterministic text by reading it directly through the PpdDatabase
 * accessors. Header fields come first, then each feature followed by its options, then the
 * constraint and order arrays, then the fonts. Small writers each append one name=value line to a
 * shared output string, and Fixed turns 24.8 values into short decimals. Constraint and order
 * entries hold only indices, so a Names table built in one pass over the feature list turns them
 * back into keywords. That table gives "?" for an index that names nothing and "-" for no option.
 */
#include "ppd/PpdDump.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/text/Cp1252.h"

namespace ppd {
namespace {

// Escapes first and converts afterwards: the escapes are plain ASCII, so only bytes 0x80 and above
// are left for the Windows-1252 to UTF-8 step. A null text yields an empty pair of quotes.
void Quoted(std::string& out, const char* text) {
  out += '"';
  if (text) {
    std::string escaped;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
      if (*p == '"' || *p == '\\') {
        escaped += '\\';
        escaped += static_cast<char>(*p);
      } else if (*p < 0x20 || *p == 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", *p);
        escaped += hex;
      } else {
        escaped += static_cast<char>(*p);
      }
    }
    out += platform::text::Cp1252ToUtf8(escaped);
  }
  out += '"';
}

// 24.8 fixed point as a decimal number, without trailing zeros.
std::string Fixed(std::uint32_t v) {
  char buf[32];
  // The fraction byte is scaled to five decimals with rounding. For 0x180 the integer part is 1
  // and the fraction is (128*100000+128)/256 = 50000, which prints "1.50000" and is trimmed to
  // "1.5". The largest fraction, 255, gives 99609, so the rounding never carries into the integer
  // part.
  std::snprintf(buf, sizeof buf, "%u.%05u", v >> 8, static_cast<unsigned>(((v & 0xFF) * 100000u + 128) / 256));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

const char* SectionName(std::uint16_t section) {
  switch (section) {
    case 1: return "ExitServer";
    case 2: return "Prolog";
    case 4: return "DocumentSetup";
    case 8: return "PageSetup";
    case 16: return "JCLSetup";
    // 32, and every value not listed above, prints as AnySetup.
    default: return "AnySetup";
  }
}

void Field(std::string& out, const char* name, std::uint64_t value) {
  out += name;
  out += '=';
  out += std::to_string(value);
  out += '\n';
}
void FixedField(std::string& out, const char* name, std::uint32_t value) {
  out += name;
  out += '=';
  out += Fixed(value);
  out += '\n';
}
void TextField(std::string& out, const char* name, const char* text) {
  out += name;
  out += '=';
  // A missing text prints as a bare '-' and an empty one as "", so the two stay distinct.
  if (text)
    Quoted(out, text);
  else
    out += '-';
  out += '\n';
}

// Feature and option keywords by index, collected in one walk over the
// lists, so that constraints and order entries are named in constant time
// each (a walk per entry made a dump take features x constraints).
class Names {
 public:
  // Positions in features_ and options_ follow the image's list order, which is the order the
  // packed feature indices count in. Entry indices can therefore be looked up directly.
  explicit Names(const PpdDatabase& db) {
    for (const PpdFeature* f = db.FirstFeature(); f; f = db.NextFeature(f)) {
      const char* k = db.Text(f->keyword);
      features_.push_back(k ? k : "?");
      std::vector<std::string> options;
      for (const PpdOption* o = db.FirstOption(f); o; o = db.NextOption(o)) {
        const char* ok = db.Text(o->keyword);
        options.push_back(ok ? ok : "?");
      }
      options_.push_back(std::move(options));
    }
  }
  // Feature keyword, or "?" when the index names none.
  const std::string& Feature(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < features_.size() ? features_[index] : unknown_;
  }
  // Option keyword, "-" for no option, "?" when the index names none.
  const std::string& Option(int feature, int option) const {
    // kNoOption is checked before the feature, so it prints "-" even when the feature index is
    // unresolved.
    if (option == kNoOption) return none_;
    if (feature < 0 || static_cast<std::size_t>(feature) >= options_.size() || option < 0) return unknown_;
    const std::vector<std::string>& list = options_[feature];
    return static_cast<std::size_t>(option) < list.size() ? list[option] : unknown_;
  }

 private:
  std::vector<std::string> features_;
  std::vector<std::vector<std::string>> options_;
  const std::string unknown_ = "?";
  const std::string none_ = "-";
};

}  // namespace

std::string DumpDatabase(const PpdDatabase& db) {
  std::string out;
  Field(out, "imageSize", db.imageSize);
  TextField(out, "fileName", db.Text(db.fileName));
  TextField(out, "nickName", db.Text(db.nickName));
  Field(out, "formatNumber", db.formatNumber);
  {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", db.checksum);
    out += "checksum=";
    out += buf;
    out += '\n';
  }
  Field(out, "protocols", db.protocols);
  Field(out, "landscapeOrientation", db.landscapeOrientation);
  Field(out, "ttRasterizer", db.ttRasterizer);
  Field(out, "languageEncoding", db.languageEncoding);
  Field(out, "freeVm", db.freeVm);
  Field(out, "languageLevel", db.languageLevel);
  TextField(out, "password", db.Text(db.password));
  TextField(out, "exitServer", db.Text(db.exitServer));
  Field(out, "suggestedJobTimeout", db.suggestedJobTimeout);
  Field(out, "suggestedWaitTimeout", db.suggestedWaitTimeout);
  Field(out, "colorDevice", db.colorDevice);
  Field(out, "emailNotify", db.emailNotify);
  Field(out, "printPsError", db.printPsError);
  Field(out, "overlay", db.overlay);
  Field(out, "jogDevice", db.jogDevice);
  Field(out, "multiOverlay", db.multiOverlay);
  Field(out, "nup", db.nup);
  Field(out, "booklet", db.booklet);
  Field(out, "miserDevice", db.miserDevice);
  Field(out, "doesPrintQuality", db.doesPrintQuality);
  Field(out, "reprint", db.reprint);
  Field(out, "acceptsTrueType", db.acceptsTrueType);
  Field(out, "trueImageDevice", db.trueImageDevice);
  Field(out, "inInstallableGroup", db.inInstallableGroup);
  Field(out, "isImage", db.isImage);
  Field(out, "customPageSize", db.customPageSize);
  Field(out, "hasHwMargins", db.hasHwMargins);
  // The four margins share one line, in left, bottom, right, top order.
  out += "hwMargins=" + Fixed(db.hwMargins[0]) + " " + Fixed(db.hwMargins[1]) + " " +
         Fixed(db.hwMargins[2]) + " " + Fixed(db.hwMargins[3]) + "\n";
  TextField(out, "customPageSizeCode", db.Text(db.customPageSizeCode));
  static const char* const kParams[5] = {"Width", "Height", "WidthOffset", "HeightOffset",
                                         "Orientation"};
  // Each custom parameter prints its order and type as integers, then its limits as decimals.
  for (int i = 0; i < 5; ++i) {
    const PpdCustomParam& p = db.customParams[i];
    out += std::string("customParam") + kParams[i] + "=" + std::to_string(p.order) + " " +
           std::to_string(p.type) + " " + Fixed(p.minimum) + " " + Fixed(p.maximum) + "\n";
  }
  FixedField(out, "maxMediaWidth", db.maxMediaWidth);
  FixedField(out, "maxMediaHeight", db.maxMediaHeight);
  Field(out, "extensions", db.extensions);
  Field(out, "resolutionKind", db.resolutionKind);
  FixedField(out, "screenAngle", db.screenAngle);
  FixedField(out, "screenFreq", db.screenFreq);
  TextField(out, "jclBegin", db.Text(db.jclBegin));
  TextField(out, "jclEnd", db.Text(db.jclEnd));
  TextField(out, "jclToPsInterpreter", db.Text(db.jclToPsInterpreter));
  Field(out, "featureCount", db.featureCount);
  Field(out, "installableCount", db.installableCount);

  for (const PpdFeature* f = db.FirstFeature(); f; f = db.NextFeature(f)) {
    // The default is shown by option keyword, not by translation; a default index past the end of
    // the list prints "-".
    const PpdOption* d = db.DefaultOption(f);
    const char* dk = d ? db.Text(d->keyword) : nullptr;
    out += "feature ";
    out += db.Text(f->keyword) ? db.Text(f->keyword) : "?";
    out += " ui=" + std::to_string(f->uiType) + " installable=" + std::to_string(f->installable) +
           " group=" + std::to_string(f->groupIndex) + " default=" + (dk ? dk : "-") + " ";
    Quoted(out, db.Text(f->translation));
    out += '\n';
    for (const PpdOption* o = db.FirstOption(f); o; o = db.NextOption(o)) {
      out += "option ";
      out += db.Text(o->keyword) ? db.Text(o->keyword) : "?";
      out += ' ';
      Quoted(out, db.Text(o->translation));
      out += '\n';
    }
  }
  const Names names(db);
  if (const PpdConstraintArray* a = db.ConstraintArray()) {
    const PpdConstraintEntry* e = db.ConstraintEntries();
    for (unsigned i = 0; i < a->count; ++i, ++e) {
      // Packing marks an entry with any unresolved name through feature1 alone. Such a line shows
      // the first choice as "? ?" and the second choice from its own indices, with "?" where they
      // do not resolve.
      if (e->feature1 == kUnresolved) {
        out += "constraint ? ? " + names.Feature(e->feature2) + " " +
               names.Option(e->feature2, e->option2) + "\n";
        continue;
      }
      out += "constraint " + names.Feature(e->feature1) + " " +
             names.Option(e->feature1, e->option1) + " " + names.Feature(e->feature2) + " " +
             names.Option(e->feature2, e->option2) + "\n";
    }
  }
  if (const PpdOrderArray* a = db.OrderArray()) {
    const PpdOrderEntry* e = db.OrderEntries();
    for (unsigned i = 0; i < a->count; ++i, ++e) {
      out += "order " + Fixed(e->order) + " " + SectionName(e->section) + " " +
             (e->feature == kUnresolved ? std::string("?") : names.Feature(e->feature)) + " " +
             (e->feature == kUnresolved && e->option != kNoOption ? std::string("?")
                                                                   : names.Option(e->feature, e->option)) +
             "\n";
    }
  }
  // Fonts are listed last, by name, with their numeric encoding, charset and id.
  for (const PpdFont* f = db.FirstFont(); f; f = db.NextFont(f)) {
    out += "font ";
    out += db.Text(f->name) ? db.Text(f->name) : "?";
    out += " enc=" + std::to_string(f->encoding) + " charset=" + std::to_string(f->charset) +
           " id=" + std::to_string(f->fontId) + "\n";
  }
  return out;
}

}  // namespace ppd
