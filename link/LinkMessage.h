// The message the driver and psdlg exchange over the link, in both
// directions; packed little-endian, 1258 bytes:
//   offset    0  u32   length         1258 for a full message, 8 for the cancel message
//   offset    4  u32   status         replies: 1 OK (record follows), 2 cancelled
//   offset    8  u32   ownerWindow    on receipt: the driver's window; 0 in every reply
//   offset   12  1244  settings       the SettingsRecord
//   offset 1256  u16   feedDirection  the word kept behind the record
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/SettingsRecord.h"

class LinkMessage {
 public:
  static constexpr std::size_t kSize = 1258;
  static constexpr std::size_t kCancelSize = 8;
  static constexpr std::size_t kLengthOffset = 0;
  static constexpr std::size_t kStatusOffset = 4;
  static constexpr std::size_t kOwnerWindowOffset = 8;
  static constexpr std::size_t kSettingsOffset = 12;
  static constexpr std::size_t kFeedDirectionOffset = 1256;
  static constexpr std::uint32_t kStatusOk = 1;
  static constexpr std::uint32_t kStatusCancel = 2;

  LinkMessage() { bytes_.fill(0); }

  std::uint8_t* Data() { return bytes_.data(); }
  const std::uint8_t* Data() const { return bytes_.data(); }

  std::uint32_t Length() const { return U32(kLengthOffset); }
  std::uint32_t Status() const { return U32(kStatusOffset); }
  std::uint32_t OwnerWindow() const { return U32(kOwnerWindowOffset); }
  void SetLength(std::uint32_t v) { SetU32(kLengthOffset, v); }
  void SetStatus(std::uint32_t v) { SetU32(kStatusOffset, v); }
  void SetOwnerWindow(std::uint32_t v) { SetU32(kOwnerWindowOffset, v); }

  // The record and its feedDirection word: the 1246 bytes from offset 12.
  SettingsRecord Settings() const {
    SettingsRecord r;
    r.Load(bytes_.data() + kSettingsOffset);
    return r;
  }
  void SetSettings(const SettingsRecord& r) { r.Store(bytes_.data() + kSettingsOffset); }

  // A full message: length 1258, the given status, ownerWindow, record.
  static LinkMessage Make(std::uint32_t status, std::uint32_t ownerWindow, const SettingsRecord& r) {
    LinkMessage m;
    m.SetLength(kSize);
    m.SetStatus(status);
    m.SetOwnerWindow(ownerWindow);
    m.SetSettings(r);
    return m;
  }

 private:
  std::uint32_t U32(std::size_t o) const {
    return std::uint32_t(bytes_[o]) | (std::uint32_t(bytes_[o + 1]) << 8) | (std::uint32_t(bytes_[o + 2]) << 16) |
           (std::uint32_t(bytes_[o + 3]) << 24);
  }
  void SetU32(std::size_t o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[o + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::array<std::uint8_t, kSize> bytes_;
};

static_assert(LinkMessage::kSettingsOffset + SettingsRecord::kStorageSize == LinkMessage::kSize);
