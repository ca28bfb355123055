// Compiles real-world PPD files (the folder named by PSDLG_PPD_CORPUS) and
// checks every image for consistency. Built twice: over the whole folder, and
// over an evenly spread sample of a few hundred files for the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ppd/PpdCompiler.h"
#include "ppd/PpdDump.h"
#include "ppd/PpdImage.h"

#ifndef PSDLG_CORPUS_SAMPLE
#define PSDLG_CORPUS_SAMPLE 0  // files to take; 0 = all
#endif
#if PSDLG_CORPUS_SAMPLE > 0
// A sampled build reports under its own suite name, so its results stay apart from the full run.
#define PPD_CORPUS_SUITE PpdCorpusSample
#else
#define PPD_CORPUS_SUITE PpdCorpus
#endif

namespace fs = std::filesystem;
using namespace ppd;

namespace {

// Returns the .ppd files under the folder, sorted so a sample picks the same files on every run.
// The extension test is exact, so ".PPD" files are skipped. A directory error ends the walk with
// the files found so far. On an empty result, why says what was missing.
std::vector<fs::path> CorpusFiles(std::string* why) {
  const char* dir = std::getenv("PSDLG_PPD_CORPUS");
  if (!dir || !*dir) {
    *why = "PSDLG_PPD_CORPUS is not set (./test.sh sets it and unpacks the corpus)";
    return {};
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    *why = std::string("PSDLG_PPD_CORPUS=") + dir + " is not a folder";
    return {};
  }
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".ppd") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) *why = std::string("no .ppd files under ") + dir;
  if (PSDLG_CORPUS_SAMPLE > 0 && files.size() > static_cast<std::size_t>(PSDLG_CORPUS_SAMPLE + 0)) {
    std::vector<fs::path> sample;
    // The sample spreads evenly across the sorted list. For example, 1000 files with a sample of
    // 300 give a step of 3.33 and indices 0, 3, 6, 10, … 996. Since i * step < size, every index
    // stays in range.
    const double step = static_cast<double>(files.size()) / std::max(PSDLG_CORPUS_SAMPLE, 1);
    for (int i = 0; i < PSDLG_CORPUS_SAMPLE; ++i) sample.push_back(files[static_cast<std::size_t>(i * step)]);
    files.swap(sample);
  }
  return files;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::error_code ec;
  // Sizes the buffer from file_size and returns empty if that fails. Resizing to gcount() trims
  // the buffer when the read delivers fewer bytes, for example 0 when the file cannot be opened.
  std::string bytes(static_cast<std::size_t>(fs::file_size(p, ec)), '\0');
  if (ec) return {};
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Everything a page could reach must lie inside the image and agree with the
// header; returns a description of the first fault, "" when none.
std::string CheckImage(const PpdDatabase& db, const std::string& bytes) {
  // The image is one block starting at the header. inside() requires a range to start after the
  // header and end within imageSize.
  const char* base = reinterpret_cast<const char*>(&db);
  const char* end = base + db.imageSize;
  auto inside = [&](const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    return c >= base + sizeof(PpdDatabase) && c + n <= end;
  };
  // Offset 0 means "no text". Any other text must start inside the image and find its NUL before
  // the end of the image.
  auto textOk = [&](Offset o) {
    if (!o) return true;
    const char* t = db.Text(o);
    return inside(t, 1) && std::memchr(t, '\0', static_cast<std::size_t>(end - t)) != nullptr;
  };
  if (db.isImage != 1 || db.formatNumber != 3) return "header marks";
  // The checksum is computed over the source file's bytes, not over the image.
  if (db.checksum != Crc16(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
    return "checksum differs from the CRC-16 of the file";
  if (db.freeVm < 102400) return "freeVm below its floor";
  for (Offset t : {db.fileName, db.nickName, db.password, db.exitServer, db.customPageSizeCode,
                   db.jclBegin, db.jclEnd, db.jclToPsInterpreter})
    if (!textOk(t)) return "header text outside the image";
  // Ordinary features must all come before the installable ones. Installable group indices restart
  // at 0: with 5 ordinary features, the installables at count 5 and 6 must have indices 0 and 1.
  int count = 0, ordinary = 0;
  bool installableSeen = false;
  const PpdFeature* mains[kMainCount] = {};
  for (const PpdFeature* f = db.FirstFeature(); f; f = db.NextFeature(f), ++count) {
    if (!inside(f, sizeof *f) || !textOk(f->keyword) || !f->keyword || !textOk(f->translation))
      return "feature outside the image";
    if (f->installable) {
      if (f->groupIndex != count - ordinary) return "installable group index";
      installableSeen = true;
    } else {
      if (installableSeen) return "ordinary feature after an installable one";
      if (f->groupIndex != ordinary) return "ordinary group index";
      ++ordinary;
    }
    // Records where each main feature appears, to compare with MainFeature() below.
    if (f->mainIndex < kMainCount) mains[f->mainIndex] = f;
    int options = 0;
    for (const PpdOption* o = db.FirstOption(f); o; o = db.NextOption(o), ++options) {
      // Each option is checked against the size its feature gives in optionSize, since option
      // records differ in size between features.
      if (!inside(o, f->optionSize) || !textOk(o->keyword) || !textOk(o->translation) ||
          !textOk(o->invocation))
        return "option outside the image";
      if (f->mainIndex == kMainPageSize) {
        auto* p = static_cast<const PpdPageSizeOption*>(o);
        const std::uint32_t* a = p->imageableArea;
        // The right and top edges (a[2], a[3]) may not pass the paper size. An empty area is
        // accepted only when it starts at 0,0: {0,0,0,0} passes, {10,10,5,5} fails.
        if (a[2] > p->paperWidth || a[3] > p->paperHeight) return "imageable area beyond the sheet";
        if ((a[0] >= a[2] || a[1] >= a[3]) && !(a[0] == 0 && a[1] == 0))
          return "empty imageable area not widened";
      }
    }
    // A default of 0 is accepted even when the feature has no options.
    if (f->defaultOption != 0 && static_cast<int>(f->defaultOption) >= options)
      return "default index past the options";
  }
  if (count != db.featureCount + db.installableCount || ordinary != db.featureCount)
    return "feature counts";
  for (int i = 0; i < kMainCount; ++i)
    if (db.MainFeature(static_cast<MainIndex>(i)) != mains[i]) return "mainFeatures";
  if (const PpdConstraintArray* a = db.ConstraintArray()) {
    // The array is a 4-byte header followed by 8 bytes per entry. Entries whose feature1 is
    // kUnresolved skip the index check.
    if (!inside(a, 4 + 8u * a->count)) return "constraint array outside the image";
    const PpdConstraintEntry* e = db.ConstraintEntries();
    for (unsigned i = 0; i < a->count; ++i)
      if (e[i].feature1 != kUnresolved && (e[i].feature1 >= count || e[i].feature2 < 0 || e[i].feature2 >= count))
        return "constraint entry index";
  } else {
    return "no constraint array";
  }
  for (const PpdFont* f = db.FirstFont(); f; f = db.NextFont(f))
    if (!inside(f, sizeof *f) || !textOk(f->name) || !f->name || !textOk(f->translation))
      return "font outside the image";
  return "";
}

}  // namespace

// Each file must either compile into an image that passes CheckImage and can be dumped, or fail
// with kStatusAbort. Failures are counted by status and message for the summary printed at the
// end.
TEST(PPD_CORPUS_SUITE, EveryFileCompilesOrFailsWithAnAllowedStatus) {
  std::string why;
  const std::vector<fs::path> files = CorpusFiles(&why);
  if (files.empty()) GTEST_SKIP() << why;

  std::size_t compiled = 0, bytes = 0, imageBytes = 0;
  std::map<std::string, int> failures;
  for (const fs::path& path : files) {
    // Adds the file's path to every failure reported in this iteration.
    SCOPED_TRACE(path.string());
    const std::string content = ReadAll(path);
    bytes += content.size();
    PpdCompileReport report;
    PpdDatabase* db = PpdCompiler::Build(path.c_str(), &report);
    if (!db) {
      // A file may only fail by aborting (a name longer than its buffer).
      EXPECT_EQ(report.status, kStatusAbort) << report.error;
      ++failures["status " + std::to_string(report.status) + " " + report.error];
      continue;
    }
    ++compiled;
    imageBytes += db->imageSize;
    const std::string fault = CheckImage(*db, content);
    EXPECT_EQ(fault, "");
    EXPECT_FALSE(DumpDatabase(*db).empty());
    // Each image is released with PpdImage::Free after it has been checked.
    PpdImage::Free(db);
  }
  std::printf("corpus: %zu files, %zu compiled, %.1f MB, images %.1f%% of the file size\n",
              files.size(), compiled, bytes / 1e6, bytes ? 100.0 * imageBytes / bytes : 0.0);
  for (const auto& [what, n] : failures) std::printf("  failed: %d x %s\n", n, what.c_str());
  // Integer arithmetic: with 305 files, 305 * 9 / 10 = 274, so at least 275 files must compile.
  EXPECT_GT(compiled, files.size() * 9 / 10) << "most real files must compile";
}
