/*
 * Turns settings-record fields into text and back. The format side walks SettingsRecord::Fields()
 * in table order and renders each field through the record's getter for its kind. The parse side
 * checks the text against the kind's range and the field's width, and only then calls the matching
 * setter, so a rejected value writes nothing. SetFieldFromAssignment splits "name=value" and hands
 * the value to ParseFieldValue.
 */
#include "link/RecordText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/text/Cp1252.h"

namespace {

// Converts the Windows-1252 bytes to UTF-8 before escaping, so bytes of 0x80 and above, which are
// parts of multi-byte sequences, pass through unchanged. A tab (0x09) becomes \x09 and a quote
// becomes \".
std::string Quote(const std::string& cp1252) {
  std::string utf8 = platform::text::Cp1252ToUtf8(cp1252);
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Takes an optional leading '-', then a decimal body or a 0x/0X hex body. The prefix counts only
// when digits follow it, so "0x" alone is read as decimal and fails on the 'x'. Magnitudes above
// 2^40 are refused, which keeps the negation in range. Callers check the field's own range.
// Example: "-0x10" gives -16.
bool ParseInteger(std::string_view text, std::int64_t& value) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Refuses an empty body such as "-" and a second sign such as "--5" or "0x+5".
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (ec != std::errc() || end != text.data() + text.size() || magnitude > (1ull << 40)) return false;
  value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Integers print in decimal and S16 fields are signed, so stored bytes FF FF show as -1 in an S16
// field and as 65535 in a U16 one.
std::string FormatFieldValue(const SettingsRecord& record, const FieldInfo& field) {
  switch (field.kind) {
    case FieldKind::U8:
    case FieldKind::U16:
    case FieldKind::S16:
    case FieldKind::U32:
      return std::to_string(record.GetInt(field.name));
    case FieldKind::F32: {
      char buf[32];
      // With no format given, std::to_chars writes the shortest text that reads back to the same
      // float; "?" is printed if the conversion fails.
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, record.GetFloat(field.name));
      return ec == std::errc() ? std::string(buf, end) : std::string("?");
    }
    case FieldKind::Text:
      return Quote(record.GetText(field.name));
    case FieldKind::U32Array: {
      std::string out;
      // Prints every slot, width / 4 of them (16 for the 64-byte palette), unused ones included.
      for (std::size_t i = 0; i < field.width / 4u; ++i) {
        if (i) out += ',';
        out += std::to_string(record.GetArray(field.name, i));
      }
      return out;
    }
    case FieldKind::Bytes: {
      std::string out;
      char buf[4];
      // Two lowercase hex digits per byte, so a 14-byte field gives 28 digits, the exact count
      // ParseFieldValue demands back.
      for (std::uint8_t b : record.Bytes(field.name)) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out += buf;
      }
      return out;
    }
  }
  return {};
}

std::string FormatRecord(const SettingsRecord& record) {
  std::string out;
  for (const auto& f : SettingsRecord::Fields()) out += std::string(f.name) + "=" + FormatFieldValue(record, f) + "\n";
  return out;
}

std::string FormatRecordDiff(const SettingsRecord& before, const SettingsRecord& after) {
  std::string out;
  for (const auto& f : SettingsRecord::Fields()) {
    auto a = before.Bytes(f.name), b = after.Bytes(f.name);
    // Compares raw bytes, so a text field that differs only after its NUL still counts as changed.
    // Both spans come from the same field and have equal length.
    if (!std::equal(a.begin(), a.end(), b.begin())) out += std::string(f.name) + "=" + FormatFieldValue(after, f) + "\n";
  }
  return out;
}

bool ParseFieldValue(SettingsRecord& record, const FieldInfo& field, std::string_view text, std::string& error) {
  const std::string name = field.name;
  switch (field.kind) {
    case FieldKind::U8:
    case FieldKind::U16:
    case FieldKind::S16:
    case FieldKind::U32: {
      std::int64_t v = 0;
      if (!ParseInteger(text, v)) {
        error = "'" + std::string(text) + "' is not a number (field " + name + ")";
        return false;
      }
      // The kind's own range is checked here and is narrower than SetInt's, so a U16 field refuses
      // -1 and an S16 field refuses 40000.
      std::int64_t lo = 0, hi = 0;
      switch (field.kind) {
        case FieldKind::U8: hi = 0xFF; break;
        case FieldKind::U16: hi = 0xFFFF; break;
        case FieldKind::S16: lo = -0x8000; hi = 0x7FFF; break;
        default: hi = 0xFFFFFFFFLL; break;
      }
      if (v < lo || v > hi) {
        error = std::string(text) + " does not fit field " + name + " (" + std::to_string(lo) + ".." +
                std::to_string(hi) + ")";
        return false;
      }
      record.SetInt(field.name, v);
      return true;
    }
    case FieldKind::F32: {
      float v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      // The whole text must be consumed; from_chars range errors and non-finite results such as
      // "inf" or "nan" are refused.
      if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        error = "'" + std::string(text) + "' is not a finite number (field " + name + ")";
        return false;
      }
      record.SetFloat(field.name, v);
      return true;
    }
    case FieldKind::Text: {
      std::string cp1252;
      if (!platform::text::Utf8ToCp1252(text, cp1252)) {
        error = "text for " + name + " is not UTF-8 or has characters outside Windows-1252";
        return false;
      }
      if (cp1252.find('\0') != std::string::npos) {
        error = "text for " + name + " contains a NUL";
        return false;
      }
      // One byte is kept for the terminating NUL, so a 32-byte field takes at most 31 bytes. The
      // size is measured after conversion, so "é" counts as one byte.
      if (cp1252.size() > field.width - 1u) {
        error = "text for " + name + " is " + std::to_string(cp1252.size()) + " bytes; the field holds at most " +
                std::to_string(field.width - 1u);
        return false;
      }
      record.SetText(field.name, cp1252);
      return true;
    }
    case FieldKind::U32Array: {
      std::vector<std::uint32_t> values;
      std::size_t start = 0;
      // Splits on every comma, so a trailing comma or "1,,2" yields an empty part that fails
      // ParseInteger. Example: "255,65280" writes slots 0 and 1 and leaves slots 2..15 as they
      // were.
      while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::int64_t v = 0;
        if (!ParseInteger(part, v) || v < 0 || v > 0xFFFFFFFFLL) {
          error = "'" + std::string(part) + "' is not a number 0..4294967295 (field " + name + ")";
          return false;
        }
        values.push_back(static_cast<std::uint32_t>(v));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
      if (values.size() > field.width / 4u) {
        error = name + " holds " + std::to_string(field.width / 4u) + " values";
        return false;
      }
      for (std::size_t i = 0; i < values.size(); ++i) record.SetArray(field.name, i, values[i]);
      return true;
    }
    case FieldKind::Bytes: {
      // Every byte needs exactly two digits, e.g. "00ff" for a 2-byte field. All digits are
      // decoded into a vector before the record is touched.
      if (text.size() != 2u * field.width) {
        error = name + " takes exactly " + std::to_string(2 * field.width) + " hex digits";
        return false;
      }
      std::vector<std::uint8_t> bytes;
      for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
          error = "'" + std::string(text) + "' is not hex (field " + name + ")";
          return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
      }
      std::copy(bytes.begin(), bytes.end(), record.Bytes(field.name).begin());
      return true;
    }
  }
  return false;
}

bool SetFieldFromAssignment(SettingsRecord& record, std::string_view assignment, std::string& error) {
  std::size_t eq = assignment.find('=');
  // A leading '=' (empty name) is refused. The value is everything after the first '=', so it may
  // itself contain '='.
  if (eq == std::string_view::npos || eq == 0) {
    error = "'" + std::string(assignment) + "' is not FIELD=VALUE";
    return false;
  }
  std::string_view name = assignment.substr(0, eq);
  const FieldInfo* field = SettingsRecord::FindField(name);
  if (!field) {
    error = "unknown field '" + std::string(name) + "'";
    return false;
  }
  return ParseFieldValue(record, *field, assignment.substr(eq + 1), error);
}
