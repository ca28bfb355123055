// Lowest layer of the PPD compiler: the file as a stream of bytes, with the
// CRC-16/XMODEM checksum of every byte handed out kept on the fly, and the
// character classes the statement reader works with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file/MappedFile.h"

namespace ppd {

// Compiler status codes.
enum PpdStatus : int {
  kStatusDone = 0,          // next statement
  kStatusEndOfFile = 1,     // compile ends successfully
  kStatusBadStatement = 3,  // statement skipped, compile goes on
  kStatusAbort = 4,         // out of memory or an over-long keyword, option or translation
};

// Character class flags, one byte per character.
enum CharClass : std::uint8_t {
  kClassText = 0x01,         // tab, LF, CR, space, 0x21-0x7E
  kClassKeyword = 0x02,      // 0x21-0x7E except ':'
  kClassOption = 0x04,       // 0x21-0x7E except ':' and '/'
  kClassTranslation = 0x08,  // tab, space, 0x21-0x7E except ':', 0x80-0xFF
  kClassBlank = 0x10,        // tab, space
  kClassLineEnd = 0x20,      // LF, CR
  kClassHexLetter = 0x40,    // A-F, a-f
  kClassDigit = 0x80,        // 0-9
};
extern const std::uint8_t kCharClass[256];

// Table of the CRC-16 polynomial 0x1021, not reflected.
extern const std::uint16_t kCrc16Table[256];

inline std::uint16_t Crc16Update(std::uint16_t crc, std::uint8_t byte) {
  return static_cast<std::uint16_t>(kCrc16Table[(crc >> 8) ^ byte] ^ (crc << 8));
}

// Continues the CRC-16/XMODEM `crc` over a buffer. Same result as
// Crc16Update byte after byte, eight bytes per step.
std::uint16_t Crc16(const unsigned char* data, std::size_t size, std::uint16_t crc = 0);

class PpdReader {
 public:
  // Maps the whole file read-only. `checksum` receives the running checksum
  // (started at 0). False when the file cannot be opened, sized or mapped
  // (an empty file cannot be mapped); Error() then tells why.
  bool Open(const char* path, std::uint16_t* checksum);

  // Reads bytes the caller keeps alive instead of a file; an empty buffer
  // fails as an empty file does.
  bool OpenBytes(const unsigned char* data, std::size_t size, std::uint16_t* checksum);

  // Releases the view; the reader is unusable afterwards.
  void Close();

  // Hands out the next byte: kStatusDone, or kStatusEndOfFile when none is left.
  int Next(std::uint8_t& byte) {
    if (crcFrom_ != cursor_) SyncChecksum();
    if (cursor_ == end_) return kStatusEndOfFile;
    byte = *cursor_++;
    crc_ = Crc16Update(crc_, byte);
    *checksum_ = crc_;
    crcFrom_ = cursor_;
    return kStatusDone;
  }

  // The statement reader hands bytes out in runs and may leave the checksum
  // of the latest ones pending, to fold them in long blocks; this brings the
  // checksum up to every byte handed out. The statement reader does it itself
  // whenever it ends the file or the compile.
  void SyncChecksum() {
    crc_ = Crc16(crcFrom_, static_cast<std::size_t>(cursor_ - crcFrom_), crc_);
    crcFrom_ = cursor_;
    *checksum_ = crc_;
  }

  const unsigned char* View() const { return view_; }
  std::size_t Size() const { return static_cast<std::size_t>(end_ - view_); }
  std::size_t Position() const { return static_cast<std::size_t>(cursor_ - view_); }
  const std::string& Error() const { return file_.Error(); }

 private:
  friend class PpdCompiler;  // the statement reader runs the byte loop inline
  platform::file::MappedFile file_;
  const unsigned char* view_ = nullptr;    // start of the mapped file
  const unsigned char* cursor_ = nullptr;  // next byte to hand out
  const unsigned char* end_ = nullptr;     // one past the last byte
  const unsigned char* crcFrom_ = nullptr; // first byte handed out but not yet in crc_
  std::uint16_t crc_ = 0;                  // checksum of the bytes before crcFrom_
  std::uint16_t scratch_ = 0;              // checksum target before Open
  std::uint16_t* checksum_ = &scratch_;    // word that mirrors crc_
};

// One statement: "*Keyword Option/Translation: Value".
struct PpdStatement {
  PpdStatement();
  ~PpdStatement();
  PpdStatement(const PpdStatement&) = delete;
  PpdStatement& operator=(const PpdStatement&) = delete;

  static constexpr std::uint32_t kKeywordCapacity = 40;
  static constexpr std::uint32_t kOptionCapacity = 40;
  static constexpr std::uint32_t kTranslationCapacity = 128;
  // Readable bytes after the value's NUL (zero unless written), so the value
  // can be scanned a word at a time.
  static constexpr std::uint32_t kValuePadding = 64;

  enum ValueType : int { kNoValue = 0, kQuoted = 2, kSymbol = 3, kPlain = 4 };

  // The name buffers have room past the capacity and its NUL, so names can
  // be copied in fixed-size blocks.
  char keyword[kKeywordCapacity + 8];            // without the leading '*'
  std::uint32_t keywordLen = 0;
  std::uint32_t keywordHash = 0;                 // NameHash of the keyword
  char option[kOptionCapacity + 8];              // may be empty
  std::uint32_t optionLen = 0;
  char translation[kTranslationCapacity + 1];    // may be empty
  std::uint32_t translationLen = 0;
  char* value = nullptr;                         // NUL-terminated, may hold other NULs
  std::uint32_t valueLen = 0;
  std::uint32_t valueCapacity = 0;               // bytes usable before the NUL
  int valueType = kNoValue;
  std::size_t start = 0;                         // file offset of the statement's '*'

  // Appends bytes to the value, growing the buffer. Throws std::bad_alloc.
  void AppendValue(const unsigned char* bytes, std::size_t count);
};

}  // namespace ppd
