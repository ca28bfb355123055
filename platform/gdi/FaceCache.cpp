/*
 * Keeps a tab-separated text file that maps face-request keys to the font file chosen for them. A
 * lookup returns an entry only when the cache file is strictly newer than every font source place
 * and the chosen file still has its recorded time and size. A store keeps the old entries only
 * while they are still fresh, adds or replaces one key, then writes the whole map beside the cache
 * and renames it over. Both find the file through FaceCachePath.
 */
#include "platform/gdi/FaceCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace platform::gdi {
namespace {

namespace fs = std::filesystem;

// The first line must equal this exactly, or ReadCache returns no entries.
constexpr const char* kHeader = "psdlg face matches 1";

// The variable's value when set and non-empty, else HOME joined with the fallback: HOME=/home/u
// and ".cache" give "/home/u/.cache". Empty when neither is set.
std::string HomeBased(const char* env, const std::string& fallback) {
  if (const char* v = std::getenv(env); v && *v) return v;
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/" + fallback : std::string();
}

// Modification time in nanoseconds, 0 when missing.
int64_t MTime(const std::string& path, int64_t* size = nullptr) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return 0;
  if (size) *size = static_cast<int64_t>(st.st_size);
  // Seconds times 1e9 plus nanoseconds: 2 s and 5 ns give 2000000005.
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The newest change among the places whose changes can alter a match:
// configuration files and folders, font folders, fontconfig's caches.
int64_t NewestSource() {
  std::vector<std::string> places = {"/etc/fonts", "/etc/fonts/fonts.conf", "/etc/fonts/conf.d",
                                     "/usr/share/fonts", "/usr/local/share/fonts", "/var/cache/fontconfig"};
  std::string config = HomeBased("XDG_CONFIG_HOME", ".config");
  if (!config.empty()) {
    places.push_back(config + "/fontconfig");
    places.push_back(config + "/fontconfig/fonts.conf");
    places.push_back(config + "/fontconfig/conf.d");
  }
  std::string data = HomeBased("XDG_DATA_HOME", ".local/share");
  if (!data.empty()) places.push_back(data + "/fonts");
  std::string cache = HomeBased("XDG_CACHE_HOME", ".cache");
  if (!cache.empty()) places.push_back(cache + "/fontconfig");
  if (const char* home = std::getenv("HOME"); home && *home) places.push_back(std::string(home) + "/.fonts");
  if (const char* file = std::getenv("FONTCONFIG_FILE"); file && *file) places.push_back(file);
  int64_t newest = 0;
  // A missing place gives 0, so it never raises the newest time.
  for (const std::string& p : places) newest = std::max(newest, MTime(p));
  return newest;
}

struct Entry {
  FaceChoice choice;
  int64_t fileTime = 0;
  int64_t fileSize = 0;
};

// Fields are tab-separated; keys and paths never hold tabs or newlines
// (requests with them are not cached).
std::map<std::string, Entry> ReadCache(const std::string& path) {
  std::map<std::string, Entry> entries;
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return entries;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) f.push_back(field);
    // The eight fields are key, file, index, family, weight, slant, time and size; a line with any
    // other count is skipped.
    if (f.size() != 8) continue;
    try {
      Entry e;
      e.choice.file = f[1];
      e.choice.index = std::stoi(f[2]);
      e.choice.family = f[3];
      e.choice.weight = std::stoi(f[4]);
      e.choice.slant = std::stoi(f[5]);
      e.fileTime = std::stoll(f[6]);
      e.fileSize = std::stoll(f[7]);
      // A later line with the same key replaces the earlier one.
      entries[f[0]] = e;
    } catch (...) {
      continue;  // a damaged line is dropped
    }
  }
  return entries;
}

// Tabs and line breaks would split fields and lines that ReadCache reads as one.
bool Clean(const std::string& s) { return s.find_first_of("\t\n\r") == std::string::npos; }

}  // namespace

std::string FaceCachePath() {
  // Any set value, even an empty one, wins over the XDG path; "off" gives the empty path that
  // turns caching off.
  if (const char* v = std::getenv("PSDLG_FACE_CACHE"); v) {
    std::string s = v;
    return s == "off" ? std::string() : s;
  }
  std::string cache = HomeBased("XDG_CACHE_HOME", ".cache");
  return cache.empty() ? std::string() : cache + "/psdlg/face-matches";
}

std::optional<FaceChoice> LookupFaceChoice(const std::string& key) {
  std::string path = FaceCachePath();
  if (path.empty() || !Clean(key)) return std::nullopt;
  int64_t cacheTime = MTime(path);
  // An equal time also counts as stale, and a missing cache file (time 0) always fails.
  if (cacheTime == 0 || NewestSource() >= cacheTime) return std::nullopt;
  std::map<std::string, Entry> entries = ReadCache(path);
  auto it = entries.find(key);
  if (it == entries.end()) return std::nullopt;
  int64_t size = -1;
  // A font file that is gone gives time 0 and leaves size at -1, so it never matches.
  if (MTime(it->second.choice.file, &size) != it->second.fileTime || size != it->second.fileSize)
    return std::nullopt;
  return it->second.choice;
}

void StoreFaceChoice(const std::string& key, const FaceChoice& choice) {
  std::string path = FaceCachePath();
  if (path.empty() || !Clean(key) || !Clean(choice.file) || !Clean(choice.family)) return;
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Entries written before a change of the sources are dropped with it.
  std::map<std::string, Entry> entries;
  int64_t cacheTime = MTime(path);
  // Stale entries are dropped, so the file is rewritten with only this one.
  if (cacheTime != 0 && NewestSource() < cacheTime) entries = ReadCache(path);
  Entry e;
  e.choice = choice;
  e.fileTime = MTime(choice.file, &e.fileSize);
  // A choice whose file cannot be stat'ed is not stored.
  if (e.fileTime == 0) return;
  entries[key] = e;
  // Written beside and renamed over, so readers see the old or the new file.
  std::random_device rd;
  // The random suffix keeps two writers from sharing one temporary name.
  std::string temp = path + ".tmp" + std::to_string(rd());
  {
    std::ofstream out(temp, std::ios::trunc);
    out << kHeader << "\n";
    for (const auto& [k, v] : entries)
      out << k << '\t' << v.choice.file << '\t' << v.choice.index << '\t' << v.choice.family << '\t'
          << v.choice.weight << '\t' << v.choice.slant << '\t' << v.fileTime << '\t' << v.fileSize << "\n";
    // On a failed write the temporary file is removed and the old cache stays.
    if (!out) {
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, path, ec);
  // If the rename fails, the old cache stays and the temporary file is removed.
  if (ec) fs::remove(temp, ec);
}

}  // namespace platform::gdi
