// Record files of psdriver: the 1244-byte settings record followed by its
// 16-bit feedDirection word, 1246 bytes in all.
#pragma once

#include <fstream>
#include <string>

#include "link/SettingsRecord.h"
#include "platform/file/RegularFile.h"

namespace psdriver {

enum class RecordFileResult { Ok, Unreadable, WrongSize };

// Reads a record file; on failure `error` says why.
inline RecordFileResult ReadRecordFile(const std::string& path, SettingsRecord& record, std::string& error) {
  // Read at most one byte more than a record, so a huge file costs nothing.
  std::string bytes, reason;
  if (!platform::file::ReadRegularFile(path.c_str(), bytes, reason, SettingsRecord::kStorageSize + 1)) {
    error = "cannot read record file " + path + " (" + reason + ")";
    return RecordFileResult::Unreadable;
  }
  if (bytes.size() != SettingsRecord::kStorageSize) {
    error = "record file " + path + " is not " + std::to_string(SettingsRecord::kStorageSize) +
            " bytes (the record and its feedDirection word)";
    return RecordFileResult::WrongSize;
  }
  record.Load(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return RecordFileResult::Ok;
}

// Writes a record file; false with `error` on failure.
inline bool WriteRecordFile(const std::string& path, const SettingsRecord& record, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(record.Data()), SettingsRecord::kStorageSize);
  out.close();
  if (!out) {
    error = "cannot write record file " + path;
    return false;
  }
  return true;
}

}  // namespace psdriver
