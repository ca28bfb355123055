// Compiles arbitrary bytes as a PPD file and runs every query over the image.
// Any crash, sanitizer report or broken invariant is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ppd/PpdCompiler.h"
#include "ppd/PpdDump.h"
#include "ppd/PpdImage.h"

using namespace ppd;

namespace {

// Aborting makes libFuzzer record the input as a crash.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Every listed feature must be found again by its keyword and have an option list. Every option
// with a translation that IndexOf locates must map back through NameAt to the same keyword. The
// constraint walk stops after 70000 steps so that a cursor that never ends cannot hang the run.
// DefaultOption and the final calls only look for crashes, and their results are ignored.
void Exercise(const PpdDatabase& db) {
  const std::string text = DumpDatabase(db);
  Check(!text.empty());
  int featureIndex = 0;
  for (const PpdFeature* f = db.FirstFeature(); f; f = db.NextFeature(f), ++featureIndex) {
    const char* keyword = db.Text(f->keyword);
    Check(keyword != nullptr);
    Check(db.FindFeature(keyword) != nullptr);
    const PpdOption* first = nullptr;
    Check(db.FindOptions(keyword, &first));
    db.DefaultOption(f);
    for (const PpdOption* o = first; o; o = db.NextOption(o)) {
      const char* translation = db.Text(o->translation);
      if (!translation) continue;
      int fi, oi;
      if (db.IndexOf(keyword, translation, &fi, &oi)) {
        const char* k = nullptr;
        const char* t = nullptr;
        Check(db.NameAt(fi, oi, &k, &t));
        Check(k && std::strcmp(k, keyword) == 0);
      }
      int cursor = 0;
      const char* otherKeyword;
      const char* otherOption;
      for (int guard = 0; guard < 70000 &&
                          db.NextConstraint(keyword, translation, &otherKeyword, &otherOption, &cursor);
           ++guard) {
        Check(otherKeyword != nullptr);
      }
    }
  }
  db.FirstInstallableFeature();
  const char* k = nullptr;
  const char* t = nullptr;
  // featureIndex now equals the feature count, one past the last feature; together with -1 this
  // tests both ends of the range.
  db.NameAt(featureIndex, 0, &k, &t);
  db.NameAt(-1, 0, &k, &t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PpdCompileReport report;
  auto model = PpdCompiler::CompileBytes("fuzz.ppd", data, size, &report);
  if (!model) {
    // Any compile failure is allowed except one reported as kStatusEndOfFile.
    Check(report.status != kStatusEndOfFile);
    return 0;
  }
  // The compiled header must carry the CRC-16 of exactly the input bytes.
  Check(model->header.checksum == Crc16(data, size));
  PpdDatabase* image = PpdCompiler::Finalise(std::move(model), &report);
  if (!image) return 0;
  image->isImage = 1;
  PpdImage::Relocate(image);
  Exercise(*image);
  PpdImage::Free(image);
  return 0;
}
