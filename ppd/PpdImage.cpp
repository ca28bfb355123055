// Compile loop, finalising, packing into one block, relocation, release.
#include "ppd/PpdImage.h"

#include "ppd/DoubleByteText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "ppd/PpdCompiler.h"

namespace ppd {
namespace {

using model::Text;

std::size_t LineOf(const unsigned char* view, std::size_t size, std::size_t offset) {
  if (!view) return 0;
  offset = std::min(offset, size);
  return 1 + static_cast<std::size_t>(std::count(view, view + offset, '\n'));
}

// Runs the statement loop over the reader and fills the report. The model is handed back only when
// reading reached the end of the file; every other outcome, including a reader that never opened,
// returns null.
std::unique_ptr<model::PpdDatabase> RunCompile(const char* path, PpdReader& reader, bool opened,
                                               std::unique_ptr<model::PpdDatabase> db,
                                               PpdCompileReport* report) {
  int status = kStatusAbort;
  try {
    PpdStatement st;
    if (opened) {
      do {
        status = PpdCompiler::ReadStatement(reader, st);
        if (status == kStatusDone) status = PpdCompiler::Dispatch(*db, st);
      } while (status == kStatusDone || status == kStatusBadStatement);
      reader.SyncChecksum();  // a handler may have ended the compile
    }
    if (report) {
      report->status = opened ? status : kStatusAbort;
      report->line = status == kStatusEndOfFile ? 0 : LineOf(reader.View(), reader.Size(), st.start);
      // Falls back to a message naming the path when the reader gave no error text.
      if (!opened) report->error = reader.Error().empty() ? std::string("cannot read ") + path : reader.Error();
    }
  } catch (const std::bad_alloc&) {
    status = kStatusAbort;
    if (report) {
      report->status = kStatusAbort;
      report->error = "out of memory";
      report->line = 0;
    }
  }
  reader.Close();  // the view is released at the end of the compile
  if (status != kStatusEndOfFile) return nullptr;
  return db;
}

std::unique_ptr<model::PpdDatabase> NewDatabase(const char* path) {
  auto db = std::make_unique<model::PpdDatabase>();
  // The path is stored as the file name, which PpdCache::Load later compares against to reuse an
  // image.
  db->fileName = db->Copy(path, std::strlen(path));
  return db;
}

// Writes (or only measures) the image with a running offset.
class Packer {
 public:
  // With a null target nothing is written, yet offsets advance exactly as in a writing pass. The
  // measured size therefore equals the bytes the second pass fills.
  Packer(unsigned char* target, model::PpdDatabase& db) : out_(target), db_(db) {}

  std::uint64_t Run();

 private:
  template <class T>
  T* Node(std::uint64_t at) {
    return out_ ? reinterpret_cast<T*>(out_ + at) : nullptr;
  }
  // Reserves `bytes` (rounded up to 4) and returns where they start.
  std::uint64_t Take(std::uint64_t bytes) {
    const std::uint64_t at = offset_;
    // Example: 13 bytes reserve 16. The running offset stays a multiple of 4 because it starts at
    // the 296-byte header size.
    offset_ += (bytes + 3) & ~std::uint64_t{3};
    return at;
  }
  // Packs a string; its offset, or 0 when absent.
  Offset String(const Text& t) {
    if (!t.present()) return 0;
    const std::uint64_t at = offset_;
    // Reserves room for the text and its terminator, rounded up to 4: length 3 takes 4 bytes and
    // length 4 takes 8. A present but empty text still takes 4 bytes and gets a nonzero offset.
    offset_ += (std::uint64_t{t.len} + 4) & ~std::uint64_t{3};
    if (out_) std::memcpy(out_ + at, t.s, t.len + 1);
    return static_cast<Offset>(at);
  }
  static std::int16_t OptionIndex(const model::PpdFeature* f, const Text& option,
                                  std::uint32_t hash, const model::PpdDatabase& db);

  unsigned char* out_;
  model::PpdDatabase& db_;
  // Everything is placed after the header, which sits at offset 0.
  std::uint64_t offset_ = sizeof(PpdDatabase);
};

std::int16_t Packer::OptionIndex(const model::PpdFeature* f, const Text& option,
                                 std::uint32_t hash, const model::PpdDatabase& db) {
  // A left-out name means the whole feature; a name on a feature that was not found cannot be
  // resolved.
  if (!option.present()) return kNoOption;
  if (!f) return kUnresolved;
  const model::PpdOption* o = db.FindOption(f, option.s, option.len, hash);
  // An index of 255 or more cannot be stored: 255 reads as "no option" (the
  // whole feature), which would widen a constraint. Such a name stays
  // unresolved.
  return o && o->index < kNoOption ? static_cast<std::int16_t>(o->index) : kUnresolved;
}

std::uint64_t Packer::Run() {
  model::PpdDatabase& db = db_;
  PpdDatabase* header = Node<PpdDatabase>(0);
  // The model header is copied first, so the offsets written further down overwrite its fields.
  if (header) std::memcpy(header, &db.header, sizeof *header);

  // The header's strings are placed right after it in a fixed order; their offsets are stored in
  // the header only at the end.
  const Offset fileName = String(db.fileName);
  const Offset nickName = String(db.nickName);
  const Offset password = String(db.password);
  const Offset exitServer = String(db.exitServer);
  const Offset customPageSizeCode = String(db.customPageSizeCode);
  const Offset jclBegin = String(db.jclBegin);
  const Offset jclToPsInterpreter = String(db.jclToPsInterpreter);
  const Offset jclEnd = String(db.jclEnd);

  auto findFeature = [&db](const Text& keyword, std::uint32_t hash) -> const model::PpdFeature* {
    return db.FindFeature(keyword.s, keyword.len, hash);
  };

  // Order array.
  const std::uint64_t orderAt = Take(4 + 12 * std::uint64_t{db.orderDependencies.count});
  // Entries are written in model list order; the count is narrowed to 16 bits, a limit Finalise
  // has already checked.
  if (out_) {
    auto* head = Node<PpdOrderArray>(orderAt);
    head->count = static_cast<std::uint16_t>(db.orderDependencies.count);
    head->entrySize = sizeof(PpdOrderEntry);
    auto* e = reinterpret_cast<PpdOrderEntry*>(head + 1);
    for (const model::PpdOrderDependency* d = db.orderDependencies.first; d; d = d->next, ++e) {
      const model::PpdFeature* f = findFeature(d->keyword, d->hash);
      e->feature = f ? static_cast<std::int16_t>(f->finalIndex) : kUnresolved;
      e->option = OptionIndex(f, d->option, d->option.present() ? NameHash(d->option.s) : 0, db);
      // An option name that does not resolve also marks the feature, so one check on feature tells
      // a reader the entry is unusable. A missing feature with no option name keeps option at
      // kNoOption.
      if (e->option == kUnresolved) e->feature = kUnresolved;
      e->order = d->order;
      e->section = d->section;
    }
  }

  // Constraint array: takes 12 bytes per entry, uses 8.
  const std::uint64_t constraintAt = Take(4 + 12 * std::uint64_t{db.constraints.count});
  if (out_) {
    auto* head = Node<PpdConstraintArray>(constraintAt);
    head->count = static_cast<std::uint16_t>(db.constraints.count);
    head->entrySize = sizeof(PpdConstraintEntry);
    auto* e = reinterpret_cast<PpdConstraintEntry*>(head + 1);
    for (const model::PpdConstraint* c = db.constraints.first; c; c = c->next, ++e) {
      const model::PpdFeature* f1 = findFeature(c->keyword1, c->hash);
      const model::PpdFeature* f2 = findFeature(c->keyword2, c->keyword2Hash);
      e->feature1 = f1 ? static_cast<std::int16_t>(f1->finalIndex) : kUnresolved;
      e->option1 = OptionIndex(f1, c->option1, c->option1Hash, db);
      e->feature2 = f2 ? static_cast<std::int16_t>(f2->finalIndex) : kUnresolved;
      e->option2 = OptionIndex(f2, c->option2, c->option2Hash, db);
      // Any unresolved part is recorded in feature1, so a reader can skip the entry by testing
      // that one field.
      if (e->feature1 == kUnresolved || e->option1 == kUnresolved ||
          e->feature2 == kUnresolved || e->option2 == kUnresolved)
        e->feature1 = kUnresolved;
    }
  }

  // Features with their options.
  Offset* link = header ? &header->features : nullptr;
  for (model::PpdFeature* f = db.features.first; f; f = f->next) {
    const std::uint64_t at = Take(sizeof(PpdFeature));
    // Each node's `next`, or the header's `features`, gets the offset of the node reserved after
    // it, so every link in the packed image points forward.
    if (link) *link = static_cast<Offset>(at);
    PpdFeature* node = Node<PpdFeature>(at);
    const Offset keyword = String(f->keyword);
    const Offset translation = String(f->translation);
    // A default name that matches no option, or no default at all, stores index 0, the first
    // option.
    std::uint32_t defaultIndex = 0;
    if (f->defaultOption.present()) {
      const model::PpdOption* d =
          db.FindOption(f, f->defaultOption.s, f->defaultOption.len, NameHash(f->defaultOption.s));
      if (d) defaultIndex = d->index;
    }
    if (node) {
      node->keyword = keyword;
      node->hash = f->hash;
      node->translation = translation;
      node->defaultOption = defaultIndex;
      node->optionSize = f->optionSize;
      node->mainIndex = f->mainIndex;
      node->flags = f->flags;
      node->uiType = f->uiType;
      node->groupIndex = f->groupIndex;
      node->installable = f->installable;
    }
    Offset* optionLink = node ? &node->options : nullptr;
    for (model::PpdOption* o = f->options; o; o = o->next) {
      // This rewrites the model itself, once in each pass; the second pass finds the values
      // already consistent and leaves them. Example in whole points: a 612 x 792 sheet with area
      // 0,0,0,0 fails the check and gets the whole sheet, 0,0,612,792.
      if (f->mainIndex == kMainPageSize) {
        // Make the sheet and its imageable area consistent (unsigned compares).
        if (o->paperWidth == 0 || o->paperHeight == 0) o->paperWidth = o->paperHeight = 0;
        std::uint32_t* a = o->imageableArea;
        a[2] = std::min(a[2], o->paperWidth);
        a[3] = std::min(a[3], o->paperHeight);
        if (a[0] >= a[2] || a[1] >= a[3]) {
          a[0] = a[1] = 0;
          a[2] = o->paperWidth;
          a[3] = o->paperHeight;
        }
      }
      const std::uint64_t oat = Take(f->optionSize);
      if (optionLink) *optionLink = static_cast<Offset>(oat);
      auto* onode = Node<PpdOption>(oat);
      // The option's strings follow its node and come before the next option is reserved.
      const Offset okeyword = String(o->keyword);
      const Offset otranslation = String(o->translation);
      const Offset oinvocation = String(o->invocation);
      if (onode) {
        onode->keyword = okeyword;
        onode->hash = o->hash;
        onode->translation = otranslation;
        onode->invocation = oinvocation;
      }
      // Features outside these four main kinds get only the common fields written into their
      // option nodes.
      switch (f->mainIndex) {
        case kMainPageSize: {
          const Offset region = String(o->regionInvocation);
          if (onode) {
            auto* p = static_cast<PpdPageSizeOption*>(onode);
            p->regionInvocation = region;
            p->paperWidth = o->paperWidth;
            p->paperHeight = o->paperHeight;
            std::memcpy(p->imageableArea, o->imageableArea, sizeof p->imageableArea);
          }
          break;
        }
        case kMainInputSlot:
          if (onode) static_cast<PpdInputSlotOption*>(onode)->requiresPageRegion = o->requiresPageRegion;
          break;
        case kMainResolution: {
          const Offset jcl = String(o->jclInvocation);
          const Offset set = String(o->setInvocation);
          if (onode) {
            auto* r = static_cast<PpdResolutionOption*>(onode);
            r->jclInvocation = jcl;
            r->setInvocation = set;
            r->screenAngle = o->screenAngle;
            r->screenFreq = o->screenFreq;
          }
          break;
        }
        case kMainVmOption:
          if (onode) static_cast<PpdVmOption*>(onode)->vmSize = o->vmSize;
          break;
        default:
          break;
      }
      // In the measuring pass there is no node, so linking is skipped and only offsets advance.
      optionLink = onode ? &onode->next : nullptr;
    }
    link = node ? &node->next : nullptr;
  }

  // Fonts.
  Offset* fontLink = header ? &header->fonts : nullptr;
  for (const model::PpdFont* f = db.fonts.first; f; f = f->next) {
    const std::uint64_t at = Take(sizeof(PpdFont));
    if (fontLink) *fontLink = static_cast<Offset>(at);
    auto* node = Node<PpdFont>(at);
    const Offset name = String(f->name);
    const Offset translation = String(f->translation);
    if (node) {
      node->name = name;
      node->hash = f->hash;
      node->translation = translation;
      node->encoding = f->encoding;
      node->charset = f->charset;
      node->fontId = f->fontId;
    }
    fontLink = node ? &node->next : nullptr;
  }

  // String offsets and array heads go into the header last, over the values copied from the model.
  if (header) {
    header->fileName = fileName;
    header->nickName = nickName;
    header->password = password;
    header->exitServer = exitServer;
    header->customPageSizeCode = customPageSizeCode;
    header->jclBegin = jclBegin;
    header->jclToPsInterpreter = jclToPsInterpreter;
    header->jclEnd = jclEnd;
    header->orderDependencies = static_cast<Offset>(orderAt);
    header->constraints = static_cast<Offset>(constraintAt);
  }
  // The final offset is the total image size.
  return offset_;
}

}  // namespace

std::unique_ptr<model::PpdDatabase> PpdCompiler::Compile(const char* path,
                                                         PpdCompileReport* report) {
  try {
    auto db = NewDatabase(path);
    PpdReader reader;
    // Opening also fills in the model header's checksum.
    const bool opened = reader.Open(path, &db->header.checksum);
    return RunCompile(path, reader, opened, std::move(db), report);
  } catch (const std::bad_alloc&) {
    // Running out of memory around the compile leaves no model, and the report is replaced as a
    // whole.
    if (report) *report = PpdCompileReport{kStatusAbort, 0, "out of memory"};
    return nullptr;
  }
}

std::unique_ptr<model::PpdDatabase> PpdCompiler::CompileBytes(const char* path,
                                                              const unsigned char* data,
                                                              std::size_t size,
                                                              PpdCompileReport* report) {
  try {
    auto db = NewDatabase(path);
    PpdReader reader;
    const bool opened = reader.OpenBytes(data, size, &db->header.checksum);
    return RunCompile(path, reader, opened, std::move(db), report);
  } catch (const std::bad_alloc&) {
    if (report) *report = PpdCompileReport{kStatusAbort, 0, "out of memory"};
    return nullptr;
  }
}

// Finalise calls this twice: first with null to measure, then with the allocated block.
std::uint64_t PpdCompiler::Pack(unsigned char* target, model::PpdDatabase& db) {
  return Packer(target, db).Run();
}

PpdDatabase* PpdCompiler::Finalise(std::unique_ptr<model::PpdDatabase> db,
                                   PpdCompileReport* report) {
  if (!db) return nullptr;
  auto fail = [report](const char* why) -> PpdDatabase* {
    if (report) {
      report->status = kStatusAbort;
      report->error = why;
    }
    return nullptr;
  };

  // A RequiresPageRegion All statement overrides every slot.
  if (model::PpdFeature* slots = db->mainFeatures[kMainInputSlot]) {
    if (slots->flags & (kFeatureRequiresRegionAllTrue | kFeatureRequiresRegionAllFalse)) {
      // When both All flags are set, True wins.
      const std::uint32_t v = slots->flags & kFeatureRequiresRegionAllTrue ? 1 : 0;
      for (model::PpdOption* o = slots->options; o; o = o->next) o->requiresPageRegion = v;
    }
  }

  // Ordinary features first, then installable ones, each group in file order.
  model::NodeList<model::PpdFeature> ordinary, installable;
  // Each feature is unhooked and appended to its group. It takes its position in that group as
  // groupIndex before the append, so the first installable feature gets 0.
  for (model::PpdFeature* f = db->features.first; f;) {
    model::PpdFeature* next = f->next;
    f->next = nullptr;
    model::NodeList<model::PpdFeature>& group = f->installable ? installable : ordinary;
    f->groupIndex = static_cast<std::int16_t>(group.count);
    group.Append(f);
    f = next;
  }
  const std::uint32_t total = ordinary.count + installable.count;
  // Feature and option indices are stored as int16 and the array counts as uint16, hence these
  // limits.
  if (total > 32767) return fail("too many features for the image");
  if (db->orderDependencies.count > 65535 || db->constraints.count > 65535)
    return fail("too many order or constraint statements for the image");
  if (ordinary.last) ordinary.last->next = installable.first;
  // The joined list holds ordinary features, then installable ones. Either group may be empty, and
  // with no features at all both ends are null.
  db->features.first = ordinary.first ? ordinary.first : installable.first;
  db->features.last = installable.last ? installable.last : ordinary.last;
  std::int32_t index = 0;
  for (model::PpdFeature* f = db->features.first; f; f = f->next) {
    if (f->optionCount > 32767) return fail("too many options in one feature for the image");
    // finalIndex is the position in this joined list. It is what the packed order and constraint
    // entries store, and what walks over the image's feature list count.
    f->finalIndex = index++;
  }
  db->header.featureCount = static_cast<std::uint16_t>(ordinary.count);
  db->header.installableCount = static_cast<std::uint16_t>(installable.count);

  db->header.freeVm = std::max<std::uint32_t>(db->header.freeVm, 102400);
  // Custom sizes without any maximum media size are switched off.
  if (db->header.customPageSize && db->header.maxMediaWidth == 0 && db->header.maxMediaHeight == 0)
    db->header.customPageSize = 0;

  // There are two passes: the first measures, and the zero-filled block then receives the second,
  // so padding and unused bytes read as 0.
  const std::uint64_t size = Pack(nullptr, *db);
  if (size > UINT32_MAX) return fail("image larger than 4 GB");
  auto* block = static_cast<unsigned char*>(std::calloc(1, static_cast<std::size_t>(size)));
  if (!block) return fail("out of memory");
  Pack(block, *db);
  auto* image = reinterpret_cast<PpdDatabase*>(block);
  image->imageSize = static_cast<std::uint32_t>(size);
  image->formatNumber = 3;
  // isImage stays 0 here; Build sets it to 1 before relocating. mainFeatures is cleared because
  // Relocate rebuilds it from each feature's mainIndex.
  image->isImage = 0;
  std::fill(std::begin(image->mainFeatures), std::end(image->mainFeatures), 0);
  return image;  // `db` is released here
}

namespace {

// The translations of a PPD written in a double-byte encoding, as
// Windows-1252 text (DoubleByteText.h). A translation that Windows-1252
// cannot show whole is dropped, so that the option shows as its keyword:
// texts of question marks would look alike, and the constraint walk, which
// names options by their text, would confuse them. Strings may be shared;
// each is rewritten once.
void TranslationsToWindows1252(PpdDatabase* image) {
  DoubleByte kind;
  if (image->languageEncoding == 2)
    kind = DoubleByte::ShiftJis;
  else if (image->languageEncoding == 0 || image->languageEncoding == 5)  // None, Chinese, Korean, ...
    kind = DoubleByte::Euc;
  else
    return;
  auto* base = reinterpret_cast<char*>(image);
  std::map<Offset, bool> rewritten;  // string -> a character became "?"
  // The map stops a second reference to the same offset from converting that text again. A lossy
  // result clears every reference to the string, not only the first.
  auto rewrite = [&](Offset& o) {
    if (!o) return;
    auto [it, fresh] = rewritten.emplace(o, false);
    if (fresh) it->second = DoubleByteToWindows1252(base + o, kind);
    if (it->second) o = 0;
  };
  // Only feature and option translations are rewritten; keywords, invocations and fonts are left
  // as they are.
  for (Offset at = image->features; at;) {
    auto* f = reinterpret_cast<PpdFeature*>(base + at);
    rewrite(f->translation);
    for (Offset oat = f->options; oat;) {
      auto* o = reinterpret_cast<PpdOption*>(base + oat);
      rewrite(o->translation);
      oat = o->next;
    }
    at = f->next;
  }
}

}  // namespace

PpdDatabase* PpdCompiler::Build(const char* path, PpdCompileReport* report) {
  // The order is compile, pack, check links, then convert texts, so the conversion walks the lists
  // only through links that Relocate has already bounded.
  PpdDatabase* image = Finalise(Compile(path, report), report);
  if (image) {
    image->isImage = 1;
    PpdImage::Relocate(image);
    TranslationsToWindows1252(image);
  }
  return image;
}

void PpdImage::Relocate(PpdDatabase* image) {
  if (!image) return;
  const std::uint32_t size = image->imageSize;
  // A text may start anywhere inside the image; a node must fit in it.
  auto text = [size](Offset& o) {
    if (o >= size) o = 0;
  };
  auto node = [size](Offset& o, std::uint32_t bytes) {
    // A node offset is cleared when it is past the end, when fewer than `bytes` remain, or when it
    // is not a multiple of 4.
    if (o >= size || size - o < bytes || (o & 3)) o = 0;
  };
  auto* base = reinterpret_cast<unsigned char*>(image);
  for (Offset* t : {&image->fileName, &image->nickName, &image->password, &image->exitServer,
                    &image->customPageSizeCode, &image->jclBegin, &image->jclToPsInterpreter,
                    &image->jclEnd})
    text(*t);
  node(image->orderDependencies, sizeof(PpdOrderArray));
  node(image->constraints, sizeof(PpdConstraintArray));
  if (image->orderDependencies) {
    auto* a = reinterpret_cast<PpdOrderArray*>(base + image->orderDependencies);
    // The head passed node(), so at least 4 bytes remain and the subtraction cannot wrap. A count
    // needing more entries than fit drops the whole array.
    if ((size - image->orderDependencies - 4) / sizeof(PpdOrderEntry) < a->count)
      image->orderDependencies = 0;
  }
  if (image->constraints) {
    auto* a = reinterpret_cast<PpdConstraintArray*>(base + image->constraints);
    // Example: size 1000 with constraints at 900 leaves room for (1000 - 900 - 4) / 8 = 12
    // entries, so a count of 13 drops the array.
    if ((size - image->constraints - 4) / sizeof(PpdConstraintEntry) < a->count)
      image->constraints = 0;
  }
  // Cleared so that only features reached by the checked walk below are recorded; when two
  // features share a main index, the later one wins.
  std::fill(std::begin(image->mainFeatures), std::end(image->mainFeatures), 0);

  // Every link points forward in a packed image, which keeps the walks finite.
  node(image->fonts, sizeof(PpdFont));
  for (Offset at = image->fonts; at;) {
    auto* f = reinterpret_cast<PpdFont*>(base + at);
    text(f->name);
    text(f->translation);
    node(f->next, sizeof(PpdFont));
    // A link that does not move forward ends the list, so every walk is finite even over a damaged
    // image.
    if (f->next <= at) f->next = 0;
    at = f->next;
  }
  node(image->features, sizeof(PpdFeature));
  for (Offset at = image->features; at;) {
    auto* f = reinterpret_cast<PpdFeature*>(base + at);
    text(f->keyword);
    text(f->translation);
    if (f->mainIndex < kMainCount) image->mainFeatures[f->mainIndex] = at;
    // Option nodes are checked against at least the common 24 bytes, even when optionSize is
    // smaller.
    const std::uint32_t optionSize = std::max<std::uint32_t>(f->optionSize, sizeof(PpdOption));
    node(f->options, optionSize);
    for (Offset oat = f->options; oat;) {
      auto* o = reinterpret_cast<PpdOption*>(base + oat);
      text(o->keyword);
      text(o->translation);
      text(o->invocation);
      // Subtype text fields are checked only when the node is large enough to hold them.
      if (f->mainIndex == kMainPageSize && optionSize >= sizeof(PpdPageSizeOption)) {
        text(static_cast<PpdPageSizeOption*>(o)->regionInvocation);
      } else if (f->mainIndex == kMainResolution && optionSize >= sizeof(PpdResolutionOption)) {
        text(static_cast<PpdResolutionOption*>(o)->jclInvocation);
        text(static_cast<PpdResolutionOption*>(o)->setInvocation);
      }
      node(o->next, optionSize);
      if (o->next <= oat) o->next = 0;
      oat = o->next;
    }
    node(f->next, sizeof(PpdFeature));
    if (f->next <= at) f->next = 0;
    at = f->next;
  }
}

namespace {
PpdDatabase* g_cached = nullptr;  // the one image of this process
}

void PpdImage::Free(PpdDatabase* image) {
  if (!image) return;
  // Forgetting the cached pointer keeps Load from handing out freed memory.
  if (image == g_cached) g_cached = nullptr;
  std::free(image);
}

PpdDatabase* PpdCache::Load(const char* path) {
  if (g_cached) {
    const char* cachedPath = g_cached->Text(g_cached->fileName);
    // Reuse needs an exact match with the path the image was built from; any other path frees the
    // cached image first.
    if (cachedPath && std::strcmp(cachedPath, path) == 0) return g_cached;
    Clear();
  }
  // A failed build leaves the cache empty and returns null.
  g_cached = PpdCompiler::Build(path);
  return g_cached;
}

void PpdCache::Clear() {
  PpdDatabase* image = g_cached;
  g_cached = nullptr;
  std::free(image);
}

}  // namespace ppd
