// The driver's settings record: 1244 bytes, packed little-endian, followed in
// storage by the 16-bit feedDirection word (1246 bytes in all). Fields sit at
// odd offsets, so every access goes through bytes, never through a cast.
//
// Pages address fields by name ("paperSize", "overlayAllPages.device");
// Fields() lists every field with its offset, width and kind, and the byte
// areas the program carries unchanged ("reserved233" ...), so that the list
// tiles all 1246 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class FieldKind {
  U8,        // unsigned byte
  U16,       // unsigned 16-bit
  S16,       // signed 16-bit (codes; -1 = no choice)
  U32,       // unsigned 32-bit
  U32Array,  // width / 4 unsigned 32-bit values
  F32,       // IEEE single precision
  Text,      // NUL-terminated Windows-1252 text of at most width - 1 characters
  Bytes,     // opaque bytes, carried unchanged
};

struct FieldInfo {
  const char* name;    // field name as the pages use it
  std::uint16_t offset;  // byte offset from the start of the record
  std::uint16_t width;   // bytes
  FieldKind kind;
};

class SettingsRecord {
 public:
  static constexpr std::size_t kSize = 1244;         // the record proper
  static constexpr std::size_t kStorageSize = 1246;  // the record and its feedDirection word
  static constexpr std::size_t kFeedDirectionOffset = 1244;

  SettingsRecord() { bytes_.fill(0); }

  // Every field, in offset order, covering all kStorageSize bytes.
  static std::span<const FieldInfo> Fields();
  // The field of that name (case-sensitive), or null.
  static const FieldInfo* FindField(std::string_view name);

  // Resolution code -> dots per inch: 1 -> 300; 3, 6, 7 -> 1200; 4 -> 2400; else 600.
  static std::uint32_t DpiForCode(int code);

  std::uint8_t* Data() { return bytes_.data(); }
  const std::uint8_t* Data() const { return bytes_.data(); }
  // Copies kStorageSize bytes in or out.
  void Load(const std::uint8_t* storage);
  void Store(std::uint8_t* storage) const;

  // Number fields (U8, U16, S16, U32); an unknown name or a field of another
  // kind is a programming error and throws std::logic_error.
  std::int64_t GetInt(std::string_view name) const;
  // Stores `value` when it fits the field: 0..255 for U8; -32768..65535 for
  // the 16-bit kinds (a negative code is stored as its 16-bit pattern, so -1
  // reads back as 65535 from a U16 field and as -1 from an S16 field);
  // -2^31..2^32-1 for U32. Returns false and changes nothing otherwise.
  bool SetInt(std::string_view name, std::int64_t value);

  // Text fields: the bytes up to the first NUL, never past the field (a
  // field filled without a NUL gives all its bytes).
  std::string GetText(std::string_view name) const;
  // Stores at most width - 1 bytes of `text` (the rest is cut), a NUL, and
  // zeros to the end of the field. Returns false when the text was cut.
  bool SetText(std::string_view name, std::string_view text);

  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);

  // Element `index` of a U32Array field.
  std::uint32_t GetArray(std::string_view name, std::size_t index) const;
  void SetArray(std::string_view name, std::size_t index, std::uint32_t value);

  // The raw bytes of any field.
  std::span<const std::uint8_t> Bytes(std::string_view name) const;
  std::span<std::uint8_t> Bytes(std::string_view name);

  // Raw little-endian access by offset, for layouts inside the record (the
  // watermark block). The caller keeps offset + width within kStorageSize.
  std::uint16_t U16At(std::size_t offset) const;
  void SetU16At(std::size_t offset, std::uint16_t value);
  std::uint32_t U32At(std::size_t offset) const;
  void SetU32At(std::size_t offset, std::uint32_t value);

  std::uint16_t FeedDirection() const { return U16At(kFeedDirectionOffset); }
  void SetFeedDirection(std::uint16_t value) { SetU16At(kFeedDirectionOffset, value); }

  bool operator==(const SettingsRecord& other) const { return bytes_ == other.bytes_; }

 private:
  const FieldInfo& Require(std::string_view name, bool (*kindOk)(FieldKind)) const;
  std::array<std::uint8_t, kStorageSize> bytes_;
};
