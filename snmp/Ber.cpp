/*
 * Encodes SNMP version 1 requests as nested BER elements, and reads element headers and INTEGER
 * and OBJECT IDENTIFIER contents back. Each builder starts a constructed element with empty
 * content through MakeTlv, then grows it with Append, which rebuilds the whole element around the
 * old content plus the child's full encoding; FromMessage nests FromPdu, FromVarBindList and
 * FromVarBind this way. A BerBuffer either owns its bytes in storage_ or views bytes it does not
 * own. In both cases data_ and end_ bound every read made by Decode, which ReadHeader,
 * MutableContent and Append all go through.
 */
#include "snmp/Ber.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace snmp {

// Swapping with empty containers releases their capacity, which clear() alone would keep.
void SnmpValue::Clear() {
  type = kTagNull;
  integer = 0;
  std::vector<std::uint8_t>().swap(bytes);
  Oid().swap(oid);
}

void VarBind::Clear() {
  Oid().swap(name);
  value.Clear();
}

// The default member initializers have already made this object empty, so the move assignment
// starts from a known state.
BerBuffer::BerBuffer(BerBuffer&& other) noexcept { *this = std::move(other); }

BerBuffer& BerBuffer::operator=(BerBuffer&& other) noexcept {
  if (this == &other) return *this;
  owned_ = other.owned_;
  // An owned buffer must re-point data_ and end_ at its own storage_ after the move; a view only
  // copies the two pointers.
  if (owned_) {
    storage_ = std::move(other.storage_);
    data_ = storage_.data();
    end_ = data_ + storage_.size();
  } else {
    storage_.clear();
    data_ = other.data_;
    end_ = other.end_;
  }
  // The source is left empty (Empty() is true), so it can be reused or assigned again.
  other.storage_.clear();
  other.data_ = other.end_ = nullptr;
  other.owned_ = false;
  return *this;
}

BerBuffer BerBuffer::View(const std::uint8_t* data, const std::uint8_t* end) {
  BerBuffer view;
  // A null pointer, or an end that is not after data, gives an empty view, which ReadHeader then
  // rejects.
  if (data && end && data < end) {
    view.data_ = data;
    view.end_ = end;
  }
  return view;
}

// Example: 127 takes 1 octet, 128 takes 3 (0x82 0x00 0x80), 70000 takes 4, and anything above
// 0xFFFFFF takes 5.
std::uint32_t LengthOctetCount(std::uint32_t length) {
  if (length < 0x80) return 1;
  if (length <= 0xFFFF) return 3;  // 0x82 and two octets; the form 0x81 is never written
  if (length <= 0xFFFFFF) return 4;
  return 5;
}

bool BerBuffer::MakeTlv(std::uint8_t tag, std::uint32_t contentLength,
                        const std::uint8_t* content) {
  Clear();
  const std::uint32_t lengthOctets = LengthOctetCount(contentLength);
  // The total is summed in 64 bits so that a content near the 32-bit limit cannot wrap. Example: a
  // content of 200 octets gives 1 + 3 + 200 = 204 octets.
  const std::uint64_t total = 1ull + lengthOctets + contentLength;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.assign(static_cast<std::size_t>(total), 0);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  std::size_t at = 0;
  bytes[at++] = tag;
  if (lengthOctets == 1) {
    bytes[at++] = static_cast<std::uint8_t>(contentLength);
  } else {
    // Long form: the first length octet is 0x80 plus the count of octets that follow, then the
    // length comes most significant first, so 200 is written 0x82 0x00 0xC8.
    const std::uint32_t n = lengthOctets - 1;
    bytes[at++] = static_cast<std::uint8_t>(0x80 | n);
    for (std::uint32_t i = n; i-- > 0;) bytes[at++] = static_cast<std::uint8_t>(contentLength >> (8 * i));
  }
  // Without content, the content octets stay at the zeros that assign() wrote.
  if (content && contentLength) std::memcpy(bytes.data() + at, content, contentLength);
  storage_ = std::move(bytes);
  data_ = storage_.data();
  end_ = data_ + storage_.size();
  owned_ = true;
  return true;
}

// Works only on owned bytes. The header is decoded again to find where the content starts, and
// that offset is mapped from the const data_ into storage_. An empty content gives null.
std::uint8_t* BerBuffer::MutableContent() {
  if (!owned_) return nullptr;
  const std::uint8_t* content = nullptr;
  std::uint32_t length = 0;
  if (!ReadHeader(nullptr, &length, &content) || !content) return nullptr;
  return storage_.data() + (content - data_);
}

bool BerBuffer::Append(const BerBuffer& child) {
  if (child.Empty()) return true;
  if (!owned_) return false;
  std::uint8_t tag = 0;
  std::uint32_t oldLength = 0;
  const std::uint8_t* oldContent = nullptr;
  // The old tag and content are read back so that the rebuilt element keeps them.
  if (!ReadHeader(&tag, &oldLength, &oldContent)) return false;
  // The child's whole encoding: tag, length octets and content.
  std::uint32_t childContent = 0;
  std::uint32_t childHeader = 0;
  // Decode also checks that the child's whole encoding lies within its bounds, so the copy below
  // reads exactly its tag, length octets and content, for an owned child or a view.
  if (!child.Decode(nullptr, &childContent, &childHeader)) return false;
  const std::uint32_t childLength = childHeader + childContent;
  const std::uint64_t newLength = static_cast<std::uint64_t>(oldLength) + childLength;
  if (newLength > 0xFFFFFFFFull) return false;
  // The element is rebuilt rather than extended in place, because the new length can need more
  // length octets: content that grows from 120 to 130 octets moves from one length octet to three.
  // Building into a separate buffer leaves this one unchanged on any failure.
  BerBuffer grown;
  if (!grown.MakeTlv(tag, static_cast<std::uint32_t>(newLength), nullptr)) return false;
  std::uint8_t* out = grown.MutableContent();
  if (oldLength) std::memcpy(out, oldContent, oldLength);
  std::memcpy(out + oldLength, child.data_, childLength);
  *this = std::move(grown);
  return true;
}

bool BerBuffer::Decode(std::uint8_t* tag, std::uint32_t* contentLength,
                       std::uint32_t* headerLength) const {
  if (!data_) return false;
  const std::uint8_t* p = data_;
  // A tag and at least one length octet are needed.
  if (end_ - p < 2) return false;
  const std::uint8_t tagOctet = *p++;
  std::uint32_t length = *p++;
  // With the high bit set, the low seven bits count the length octets that follow; 0x82 0x01 0x2C
  // gives 300.
  if (length & 0x80) {
    const std::uint32_t n = length & 0x7F;
    if (n > 4) return false;  // the length is a 32-bit value
    if (static_cast<std::uint64_t>(end_ - p) < n) return false;
    length = 0;
    for (std::uint32_t i = 0; i < n; ++i) length = (length << 8) | *p++;
  }
  if (static_cast<std::uint64_t>(end_ - p) < length) return false;  // reaches past the end
  if (tag) *tag = tagOctet;
  if (contentLength) *contentLength = length;
  // headerLength counts the tag and every length octet, for example 4 for the 0x82 form.
  if (headerLength) *headerLength = static_cast<std::uint32_t>(p - data_);
  return true;
}

bool BerBuffer::ReadHeader(std::uint8_t* tag, std::uint32_t* contentLength,
                           const std::uint8_t** content) const {
  std::uint8_t t = 0;
  std::uint32_t length = 0;
  std::uint32_t header = 0;
  if (!Decode(&t, &length, &header)) return false;
  if (tag) *tag = t;
  if (contentLength) *contentLength = length;
  // Zero-length content yields a null content pointer, not a pointer to the next element.
  if (content) *content = length ? data_ + header : nullptr;
  return true;
}

void BerBuffer::Clear() {
  std::vector<std::uint8_t>().swap(storage_);
  data_ = end_ = nullptr;
  owned_ = false;
}

// Starts from the four two's-complement octets, most significant first, and drops redundant
// leading octets: 128 becomes 00 80, -129 becomes FF 7F, and 0 and -1 become a single octet each.
BerBuffer BerBuffer::FromInteger(std::int32_t value) {
  std::uint8_t octets[4];
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) octets[i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
  int first = 0;
  // Drop a leading octet while it only repeats the sign of the next one.
  while (first < 3 && ((octets[first] == 0x00 && !(octets[first + 1] & 0x80)) ||
                       (octets[first] == 0xFF && (octets[first + 1] & 0x80))))
    ++first;
  BerBuffer buffer;
  // first stops at 3, so at least one content octet is always written.
  buffer.MakeTlv(kTagInteger, static_cast<std::uint32_t>(4 - first), octets + first);
  return buffer;
}

BerBuffer BerBuffer::FromText(const char* text) {
  BerBuffer buffer;
  if (!text) return buffer;
  // The length comes from strlen, so the content ends before the first NUL.
  buffer.MakeTlv(kTagOctetString, static_cast<std::uint32_t>(std::strlen(text)),
                 reinterpret_cast<const std::uint8_t*>(text));
  return buffer;
}

BerBuffer BerBuffer::FromNull(const SnmpValue& value) {
  BerBuffer buffer;
  if (value.type == kTagNull) buffer.MakeTlv(kTagNull, 0, nullptr);
  return buffer;
}

BerBuffer BerBuffer::FromOid(const Oid& oid) {
  BerBuffer buffer;
  // The first two sub-identifiers share one octet, 40 times the first plus the second; these
  // limits keep it below 120, and 1.3 gives 43.
  if (oid.size() < 2 || oid[0] >= 3 || oid[1] >= 40) return buffer;
  constexpr std::size_t kMaxContent = 128;
  std::uint8_t content[kMaxContent];
  std::size_t used = 0;
  content[used++] = static_cast<std::uint8_t>(oid[0] * 40 + oid[1]);
  for (std::size_t i = 2; i < oid.size(); ++i) {
    const std::uint32_t value = oid[i];
    // Base-128 groups, most significant first, leading zero groups left out.
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
    // A sub-identifier that does not fit the 128-octet array gives an empty buffer, just as an OID
    // that cannot be encoded does.
    if (used + groups > kMaxContent) return buffer;
    for (int g = groups - 1; g >= 0; --g) {
      std::uint8_t octet = static_cast<std::uint8_t>((value >> (7 * g)) & 0x7F);
      if (g > 0) octet |= 0x80;
      content[used++] = octet;
    }
  }
  buffer.MakeTlv(kTagOid, static_cast<std::uint32_t>(used), content);
  return buffer;
}

BerBuffer BerBuffer::FromVarBind(const VarBind& bind) {
  BerBuffer buffer;
  // Content: the name's OBJECT IDENTIFIER, then its NULL value. A child that builds empty is
  // skipped by Append.
  if (!buffer.MakeTlv(kTagSequence, 0, nullptr)) return buffer;
  BerBuffer child = FromOid(bind.name);
  buffer.Append(child);
  child.Clear();
  child = FromNull(bind.value);
  buffer.Append(child);
  child.Clear();
  return buffer;
}

BerBuffer BerBuffer::FromVarBindList(const VarBindList& list) {
  BerBuffer buffer;
  if (!buffer.MakeTlv(kTagSequence, 0, nullptr)) return buffer;
  for (const VarBind& bind : list) {
    BerBuffer child = FromVarBind(bind);
    buffer.Append(child);
    child.Clear();
  }
  return buffer;
}

BerBuffer BerBuffer::FromPdu(std::uint8_t pduTag, std::int32_t requestId, const VarBindList& list) {
  BerBuffer buffer;
  if (!buffer.MakeTlv(pduTag, 0, nullptr)) return buffer;
  BerBuffer child = FromInteger(requestId);
  buffer.Append(child);
  // Assigning a new child replaces the previous one through the move assignment, so no Clear is
  // needed in between.
  child = FromInteger(0);  // error status
  buffer.Append(child);
  child = FromInteger(0);  // error index
  buffer.Append(child);
  child = FromVarBindList(list);
  buffer.Append(child);
  child.Clear();
  return buffer;
}

BerBuffer BerBuffer::FromMessage(const char* community, std::uint8_t pduTag,
                                 std::int32_t requestId, const VarBindList& list) {
  BerBuffer buffer;
  // Result: SEQUENCE { INTEGER 0, OCTET STRING community, PDU { INTEGER id, INTEGER 0, INTEGER 0,
  // SEQUENCE of bindings } }.
  if (!buffer.MakeTlv(kTagSequence, 0, nullptr)) return buffer;
  BerBuffer child = FromInteger(0);  // version 1 is coded as 0
  buffer.Append(child);
  child = FromText(community);
  buffer.Append(child);
  child = FromPdu(pduTag, requestId, list);
  buffer.Append(child);
  child.Clear();
  return buffer;
}

// Example: for FF 7F the value starts from all ones, shifts in FF and then 7F, and gives
// 0xFFFFFF7F, which is -129. A first octet below 0x80 starts the value from zero.
std::int32_t DecodeInteger(const std::uint8_t* content, std::uint32_t length) {
  if (!content || length == 0) return 0;
  std::uint32_t value = (content[0] & 0x80) ? 0xFFFFFFFFu : 0u;
  for (std::uint32_t i = 0; i < length; ++i) value = (value << 8) | content[i];
  return static_cast<std::int32_t>(value);
}

Oid DecodeOid(const std::uint8_t* content, std::uint32_t length) {
  Oid oid;
  if (!content || length == 0) return oid;
  // The first octet splits back into two sub-identifiers: 43 gives 1 and 3.
  oid.push_back(content[0] / 40);
  oid.push_back(content[0] % 40);
  std::uint32_t accumulator = 0;
  for (std::uint32_t i = 1; i < length; ++i) {
    const std::uint8_t octet = content[i];
    // An octet with the high bit set adds its seven bits and shifts; the first octet without it
    // ends the sub-identifier. For 0x82 0x2C this gives (2 << 7) | 44 = 300.
    if (octet & 0x80) {
      accumulator = (accumulator | (octet & 0x7F)) << 7;
    } else {
      oid.push_back(accumulator | octet);
      accumulator = 0;
    }
  }
  return oid;
}

// Dots go only between numbers, so {1, 3, 6} gives "1.3.6" with no leading dot, unlike the texts
// ParseOidText accepts.
std::string OidToText(const Oid& oid) {
  std::string text;
  for (std::size_t i = 0; i < oid.size(); ++i) {
    if (i) text += '.';
    text += std::to_string(oid[i]);
  }
  return text;
}

}  // namespace snmp
