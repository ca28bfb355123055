// The print queues of a CUPS server through libcups.
#include <cups/cups.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spooler/Spooler.h"

namespace platform::spooler {
namespace {

// libcups is loaded when a queue is first used, not when the program
// starts: loading it (with the TLS, Kerberos and D-Bus libraries behind it)
// costs every start of psdriver some 20 ms, and most commands never talk to
// a print server.
#define PSDLG_CUPS_FUNCTIONS(X)                                                                              \
  X(cupsAddDest) X(cupsAddOption) X(cupsDoFileRequest) X(cupsDoRequest) X(cupsEncodeOptions2)                \
  X(cupsEncryption) X(cupsFreeDests) X(cupsFreeOptions) X(cupsGetDest) X(cupsGetDests2) X(cupsGetFd)         \
  X(cupsGetNamedDest) X(cupsGetOption) X(cupsLastError) X(cupsLastErrorString) X(cupsRemoveOption)           \
  X(cupsServer) X(cupsSetDests2) X(cupsTempFd) X(cupsUser) X(httpAssembleURIf) X(httpClose) X(httpConnect2)  \
  X(httpStatus) X(ippAddOutOfBand) X(ippAddString) X(ippAttributeString) X(ippDelete) X(ippFirstAttribute)   \
  X(ippGetInteger) X(ippGetName) X(ippGetValueTag) X(ippNewRequest) X(ippNextAttribute) X(ippPort)

struct CupsLibrary {
#define PSDLG_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  PSDLG_CUPS_FUNCTIONS(PSDLG_CUPS_POINTER)
#undef PSDLG_CUPS_POINTER
  std::string error;  // why it could not be loaded; empty when it was
};

constexpr const char* kCupsLibrary = "libcups.so.2";

const CupsLibrary& Cups() {
  static const CupsLibrary library = [] {
    CupsLibrary lib;
    void* handle = dlopen(kCupsLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      lib.error = std::string("cannot load ") + kCupsLibrary + (why ? std::string(" (") + why + ")" : "");
      return lib;
    }
#define PSDLG_CUPS_RESOLVE(name)                                                    \
  if (lib.error.empty()) {                                                          \
    lib.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));           \
    if (!lib.name) lib.error = std::string(kCupsLibrary) + " lacks " + #name;       \
  }
    PSDLG_CUPS_FUNCTIONS(PSDLG_CUPS_RESOLVE)
#undef PSDLG_CUPS_RESOLVE
    return lib;  // the library stays loaded for the rest of the run
  }();
  return library;
}


struct HttpCloser {
  void operator()(http_t* http) const { Cups().httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

std::string ServerName() {
  const char* server = Cups().cupsServer();
  return server ? server : "(none)";
}

// A connection to the server the system names; null with `result` set.
Http Connect(Result& result) {
  if (!Cups().error.empty()) {
    result = {Status::NoServer, "no CUPS: " + Cups().error};
    return nullptr;
  }
  Http http(Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(), 1, 10000, nullptr));
  if (!http) {
    result = {Status::NoServer, "cannot reach the CUPS server " + ServerName()};
  }
  return http;
}

Result FromIppError(const std::string& what) {
  ipp_status_t status = Cups().cupsLastError();
  const char* reason = Cups().cupsLastErrorString() ? Cups().cupsLastErrorString() : "unknown error";
  std::string text = what + ": " + reason;
  switch (status) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return {Status::NotAllowed, what + ": the server does not allow it (" + reason + ")"};
    case IPP_STATUS_ERROR_NOT_FOUND:
      return {Status::NoSuchQueue, text};
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return {Status::NoServer, text};
    default:
      return {Status::Failed, text};
  }
}

// Checks that `queue` exists on the server and hands out its destination
// (with the user's own options merged in by libcups).
cups_dest_t* NamedQueue(http_t* http, const std::string& queue, Result& result) {
  cups_dest_t* dest = Cups().cupsGetNamedDest(http, queue.c_str(), nullptr);
  if (!dest) {
    ipp_status_t status = Cups().cupsLastError();
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
      result = {Status::NoServer, "cannot reach the CUPS server " + ServerName()};
    else
      result = {Status::NoSuchQueue, "the CUPS server " + ServerName() + " has no queue named " + queue};
  }
  return dest;
}

// A connection to the server once `queue` is known there; null with
// `result` set when the server cannot be reached or has no such queue.
Http ConnectToQueue(const std::string& queue, Result& result) {
  Http http = Connect(result);
  if (!http) return http;
  cups_dest_t* probe = NamedQueue(http.get(), queue, result);
  if (!probe) return nullptr;
  Cups().cupsFreeDests(1, probe);
  return http;
}

// The resource path of a queue's PPD file on the server. It goes out as it
// stands: libcups escapes the request line itself, so a name with "%" or
// non-ASCII characters must not be escaped here as well.
std::string PpdResource(const std::string& queue) { return "/printers/" + queue + ".ppd"; }

Result FetchPpdOver(http_t* http, const std::string& queue, const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return {Status::Failed, "cannot write " + path + ": " + std::strerror(errno)};
  http_status_t status = Cups().cupsGetFd(http, PpdResource(queue).c_str(), fd);
  ::close(fd);
  if (status == HTTP_STATUS_OK) return {};
  ::unlink(path.c_str());
  if (status == HTTP_STATUS_NOT_FOUND)
    return {Status::NoPpd, "the queue " + queue + " has no PPD file (a raw or driverless queue)"};
  if (status == HTTP_STATUS_UNAUTHORIZED || status == HTTP_STATUS_FORBIDDEN)
    return {Status::NotAllowed, "the CUPS server refused to hand out the PPD file of " + queue};
  return {Status::Failed, "fetching the PPD file of " + queue + " failed: " + Cups().httpStatus(status)};
}

// The PPD text with the "*DefaultKEY:" lines of the given options replaced.
// Keys without a default line get none added (the PPD declares no default).
std::string RewriteDefaults(const std::string& ppd, const std::map<std::string, std::string>& defaults) {
  std::istringstream in(ppd);
  std::string out, line;
  while (std::getline(in, line)) {
    bool hadCr = !line.empty() && line.back() == '\r';
    if (hadCr) line.pop_back();
    if (line.rfind("*Default", 0) == 0) {
      std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string key = line.substr(8, colon - 8);
        auto it = defaults.find(key);
        // The page region, imageable area and paper dimension of the
        // default page follow the default page size (a custom size has no
        // entries of its own there: they stay).
        if (it == defaults.end() && (key == "PageRegion" || key == "ImageableArea" || key == "PaperDimension")) {
          it = defaults.find("PageSize");
          if (it != defaults.end() && it->second.rfind("Custom.", 0) == 0) it = defaults.end();
        }
        if (it != defaults.end()) line = "*Default" + key + ": " + it->second;
      }
    }
    out += line;
    if (hadCr) out += '\r';
    out += '\n';
  }
  return out;
}

std::string PrinterUri(const std::string& queue) {
  char uri[1024];
  Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   queue.c_str());
  return uri;
}

// One add-modify-printer request: job-template defaults set and deleted,
// and the PPD file sent along when `ppdPath` names one.
Result ModifyPrinter(http_t* http, const std::string& queue, const std::vector<std::pair<std::string, std::string>>& set,
                     const std::vector<std::string>& deleted, const std::string& ppdPath, const std::string& what) {
  ipp_t* request = Cups().ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
  std::string uri = PrinterUri(queue);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, Cups().cupsUser());
  cups_option_t* encoded = nullptr;
  int encodedCount = 0;
  for (const auto& [name, value] : set)
    encodedCount = Cups().cupsAddOption(name.c_str(), value.c_str(), encodedCount, &encoded);
  if (encodedCount > 0) Cups().cupsEncodeOptions2(request, encodedCount, encoded, IPP_TAG_PRINTER);
  Cups().cupsFreeOptions(encodedCount, encoded);
  for (const std::string& name : deleted) Cups().ippAddOutOfBand(request, IPP_TAG_PRINTER, IPP_TAG_DELETEATTR, name.c_str());
  ipp_t* response = Cups().cupsDoFileRequest(http, request, "/admin/", ppdPath.empty() ? nullptr : ppdPath.c_str());
  Cups().ippDelete(response);
  if (Cups().cupsLastError() > IPP_STATUS_OK_CONFLICTING) return FromIppError(what);
  return {};
}

// Whether a line of the PPD text starts with `prefix`.
bool HasLineStartingWith(const std::string& ppd, std::string_view prefix) {
  for (std::size_t pos = 0; pos < ppd.size();) {
    if (ppd.compare(pos, prefix.size(), prefix) == 0) return true;
    std::size_t eol = ppd.find_first_of("\r\n", pos);
    if (eol == std::string::npos) break;
    pos = eol + 1;
  }
  return false;
}

// The PPD text with `line` added at its end (once) or every copy of it
// removed; every other byte stays as it was.
std::string WithLine(const std::string& ppd, const std::string& line, bool present) {
  std::string out;
  bool found = false;
  std::size_t pos = 0;
  while (pos < ppd.size()) {
    std::size_t eol = ppd.find('\n', pos);
    std::size_t next = eol == std::string::npos ? ppd.size() : eol + 1;
    std::string_view text(ppd.data() + pos, (eol == std::string::npos ? ppd.size() : eol) - pos);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text == line) {
      found = true;
      if (!present) {
        pos = next;
        continue;
      }
    }
    out.append(ppd, pos, next - pos);
    pos = next;
  }
  if (present && !found) {
    const char* newline = ppd.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    if (!out.empty() && out.back() != '\n') out += newline;
    out += line + newline;
  }
  return out;
}

}  // namespace

Result ListQueues(std::vector<Queue>& queues) {
  queues.clear();
  Result result;
  Http http = Connect(result);
  if (!http) return result;
  cups_dest_t* dests = nullptr;
  int count = Cups().cupsGetDests2(http.get(), &dests);
  if (count == 0 && Cups().cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    Result failed = FromIppError("listing the queues of " + ServerName());
    Cups().cupsFreeDests(count, dests);
    return failed;
  }
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance) continue;  // instances are the user's option sets, not queues
    Queue q;
    q.name = dests[i].name;
    if (const char* model = Cups().cupsGetOption("printer-make-and-model", dests[i].num_options, dests[i].options))
      q.makeAndModel = model;
    q.isDefault = dests[i].is_default != 0;
    queues.push_back(std::move(q));
  }
  Cups().cupsFreeDests(count, dests);
  return {};
}

Result FetchPpd(const std::string& queue, const std::string& path) {
  Result result;
  Http http = ConnectToQueue(queue, result);
  if (!http) return result;
  return FetchPpdOver(http.get(), queue, path);
}

Result QueueDefaults(const std::string& queue, Options& options) {
  options.clear();
  Result result;
  Http http = Connect(result);
  if (!http) return result;
  cups_dest_t* dest = NamedQueue(http.get(), queue, result);
  if (!dest) return result;
  for (int i = 0; i < dest->num_options; ++i) options.emplace_back(dest->options[i].name, dest->options[i].value);
  Cups().cupsFreeDests(1, dest);
  return {};
}

Result ServerDefaults(const std::string& queue, Options& options) {
  options.clear();
  Result result;
  Http http = ConnectToQueue(queue, result);
  if (!http) return result;
  ipp_t* request = Cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  std::string uri = PrinterUri(queue);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, Cups().cupsUser());
  ipp_t* response = Cups().cupsDoRequest(http.get(), request, "/");
  if (!response || Cups().cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    Cups().ippDelete(response);
    return FromIppError("reading the defaults of " + queue);
  }
  // Each "NAME-default" attribute is the default of job option NAME;
  // enumerations go by number, as job options name them.
  for (ipp_attribute_t* a = Cups().ippFirstAttribute(response); a; a = Cups().ippNextAttribute(response)) {
    const char* name = Cups().ippGetName(a);
    std::string_view n = name ? name : "";
    constexpr std::string_view kSuffix = "-default";
    if (n.size() <= kSuffix.size() || n.substr(n.size() - kSuffix.size()) != kSuffix) continue;
    if (Cups().ippGetValueTag(a) == IPP_TAG_NOVALUE || Cups().ippGetValueTag(a) == IPP_TAG_BEGIN_COLLECTION) continue;
    std::string value;
    if (Cups().ippGetValueTag(a) == IPP_TAG_ENUM || Cups().ippGetValueTag(a) == IPP_TAG_INTEGER) {
      value = std::to_string(Cups().ippGetInteger(a, 0));
    } else {
      char text[2048];
      Cups().ippAttributeString(a, text, sizeof text);
      value = text;
    }
    options.emplace_back(std::string(n.substr(0, n.size() - kSuffix.size())), value);
  }
  Cups().ippDelete(response);
  return {};
}

Result StoreUserDefaults(const std::string& queue, const Options& options, const std::vector<std::string>& removed) {
  Result result;
  Http http = ConnectToQueue(queue, result);
  if (!http) return result;

  // The user's options file holds every destination's options: read them
  // all, change this queue's, write them all back.
  cups_dest_t* dests = nullptr;
  int count = Cups().cupsGetDests2(http.get(), &dests);
  cups_dest_t* dest = Cups().cupsGetDest(queue.c_str(), nullptr, count, dests);
  if (!dest && options.empty()) {  // nothing to add, and nothing there to remove
    Cups().cupsFreeDests(count, dests);
    return {};
  }
  if (!dest) {
    count = Cups().cupsAddDest(queue.c_str(), nullptr, count, &dests);
    dest = Cups().cupsGetDest(queue.c_str(), nullptr, count, dests);
  }
  for (const std::string& name : removed)
    dest->num_options = Cups().cupsRemoveOption(name.c_str(), dest->num_options, &dest->options);
  for (const auto& [name, value] : options)
    dest->num_options = Cups().cupsAddOption(name.c_str(), value.c_str(), dest->num_options, &dest->options);
  int saved = Cups().cupsSetDests2(http.get(), count, dests);
  Cups().cupsFreeDests(count, dests);
  if (saved != 0) return {Status::Failed, "cannot save the user's options file for " + queue};
  return {};
}

Result StoreServerDefaults(const std::string& queue, const Options& options,
                           const std::vector<std::string>& ppdKeywords, const std::vector<std::string>& removed) {
  Result result;
  Http http = ConnectToQueue(queue, result);
  if (!http) return result;

  std::map<std::string, std::string> ppdDefaults;
  std::vector<std::pair<std::string, std::string>> jobDefaults;
  std::string sides;
  auto isPpdKeyword = [&](const std::string& name) {
    for (const auto& k : ppdKeywords)
      if (k == name) return true;
    return false;
  };
  for (const auto& [name, value] : options) {
    if (isPpdKeyword(name))
      ppdDefaults[name] = value;
    else if (name == "sides")
      sides = value;
    else
      jobDefaults.emplace_back(name + "-default", value);
  }

  // The server keeps PPD defaults in the queue's PPD file: fetch it, rewrite
  // the default lines, and send it back with the request. A queue whose PPD
  // has a Duplex feature derives its sides default from the PPD's Duplex
  // default, so sides goes there too.
  char tempPath[1024] = "";
  if (!ppdDefaults.empty() || !sides.empty()) {
    int fd = Cups().cupsTempFd(tempPath, sizeof tempPath);
    if (fd < 0) return {Status::Failed, "cannot create a temporary file for the PPD of " + queue};
    ::close(fd);
    Result fetched = FetchPpdOver(http.get(), queue, tempPath);
    std::string text;
    if (fetched.Ok()) {
      std::ifstream in(tempPath, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (!ppdDefaults.empty() || fetched.status != Status::NoPpd) {
      ::unlink(tempPath);
      return fetched;
    }
    if (!sides.empty()) {
      if (text.find("*DefaultDuplex:") != std::string::npos) {
        ppdDefaults["Duplex"] = sides == "two-sided-long-edge"    ? "DuplexNoTumble"
                                : sides == "two-sided-short-edge" ? "DuplexTumble"
                                                                  : "None";
      } else {
        jobDefaults.emplace_back("sides-default", sides);
      }
    }
    if (ppdDefaults.empty()) {
      ::unlink(tempPath);
      *tempPath = 0;
    } else {
      std::ofstream(tempPath, std::ios::binary | std::ios::trunc) << RewriteDefaults(text, ppdDefaults);
    }
  }

  std::vector<std::string> deleted;
  for (const std::string& name : removed) deleted.push_back(name + "-default");
  Result sent = ModifyPrinter(http.get(), queue, jobDefaults, deleted, tempPath, "changing the defaults of " + queue);
  if (*tempPath) ::unlink(tempPath);
  return sent;
}

Result SetPpdLine(const std::string& queue, const std::string& line, bool present, bool& changed) {
  changed = false;
  Result result;
  Http http = ConnectToQueue(queue, result);
  if (!http) return result;

  char tempPath[1024] = "";
  int fd = Cups().cupsTempFd(tempPath, sizeof tempPath);
  if (fd < 0) return {Status::Failed, "cannot create a temporary file for the PPD of " + queue};
  ::close(fd);
  Result fetched = FetchPpdOver(http.get(), queue, tempPath);
  if (!fetched.Ok()) {
    ::unlink(tempPath);
    return fetched;
  }
  std::string text;
  {
    std::ifstream in(tempPath, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // CUPS passes over every *cupsFilter line of a PPD that has *cupsFilter2
  // lines: a filter added that way would silently never run.
  if (present && line.rfind("*cupsFilter:", 0) == 0 && HasLineStartingWith(text, "*cupsFilter2:")) {
    ::unlink(tempPath);
    return {Status::Failed, "the PPD of " + queue + " lists its filters as *cupsFilter2 lines, and CUPS passes over " +
                                "a *cupsFilter line beside them: the filter cannot be added to this queue"};
  }
  std::string rewritten = WithLine(text, line, present);
  if (rewritten == text) {
    ::unlink(tempPath);
    return {};
  }
  {
    std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
    out << rewritten;
    if (!out.flush()) {
      ::unlink(tempPath);
      return {Status::Failed, "cannot write a temporary copy of the PPD of " + queue};
    }
  }
  Result sent = ModifyPrinter(http.get(), queue, {}, {}, tempPath, "changing the PPD of " + queue);
  ::unlink(tempPath);
  if (!sent.Ok()) return sent;
  changed = true;
  return {};
}

}  // namespace platform::spooler
