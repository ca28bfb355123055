// The ASN.1 Basic Encoding Rules as far as SNMP version 1 needs them: the
// encoder builds a GetRequest message, the decoder reads the headers of a
// received GetResponse.
//
// Tags produced or accepted:
//   0x02 INTEGER       0x04 OCTET STRING   0x05 NULL      0x06 OBJECT IDENTIFIER
//   0x30 SEQUENCE      0x40 IpAddress      0x41 Counter   0x42 Gauge
//   0x43 TimeTicks     0x44 Opaque         0xA0 GetRequest PDU
//   0xA2 GetResponse PDU
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snmp {

// BER tags of SNMP version 1.
enum BerTag : std::uint8_t {
  kTagInteger = 0x02,
  kTagOctetString = 0x04,
  kTagNull = 0x05,
  kTagOid = 0x06,
  kTagSequence = 0x30,
  kTagIpAddress = 0x40,
  kTagCounter = 0x41,
  kTagGauge = 0x42,
  kTagTimeTicks = 0x43,
  kTagOpaque = 0x44,
  kTagGetRequest = 0xA0,
  kTagGetResponse = 0xA2,
};

// An object identifier: its sub-identifiers in order.
using Oid = std::vector<std::uint32_t>;

// The value half of a variable binding. `type` says which member is valid.
struct SnmpValue {
  std::uint8_t type = kTagNull;     // BER tag of the value; NULL in a request
  std::int32_t integer = 0;         // tags 0x02, 0x41, 0x42, 0x43
  std::vector<std::uint8_t> bytes;  // tags 0x04, 0x05 (empty), 0x30, 0x40, 0x44: the content octets
  Oid oid;                          // tag 0x06

  // Frees the stored value; the type becomes NULL.
  void Clear();
};

// One variable binding: a name and its value.
struct VarBind {
  Oid name;           // the object asked for
  SnmpValue value;    // NULL in a request; the answer after an exchange

  // Frees name and value; the value becomes NULL.
  void Clear();
};

// The bindings of a message; the program always sends exactly one.
using VarBindList = std::vector<VarBind>;

// One encoded element (tag, length octets, content) that the buffer owns, or
// a view into received bytes that it does not own. An empty buffer is a valid
// value: appending it to a constructed element adds nothing.
class BerBuffer {
 public:
  BerBuffer() = default;
  BerBuffer(BerBuffer&& other) noexcept;
  BerBuffer& operator=(BerBuffer&& other) noexcept;
  BerBuffer(const BerBuffer&) = delete;
  BerBuffer& operator=(const BerBuffer&) = delete;
  ~BerBuffer() = default;

  // A view of the element that starts at `data`, within received bytes that
  // end at `end`. The view owns nothing and its Length() is 0.
  static BerBuffer View(const std::uint8_t* data, const std::uint8_t* end);

  // Replaces the buffer by a new element: tag, length octets, then
  // contentLength octets copied from `content`; when `content` is null or
  // the length is 0 nothing is copied and the content octets are zero, left
  // for the caller to fill through MutableContent(). When the storage cannot
  // be had the buffer is left empty and false is returned.
  bool MakeTlv(std::uint8_t tag, std::uint32_t contentLength, const std::uint8_t* content);

  // Appends the child's complete encoding to this element's content; this
  // buffer must hold a complete owned element. An empty child adds nothing.
  // Fails (false, buffer unchanged) when this buffer is empty or a view, or
  // when the storage cannot be had.
  bool Append(const BerBuffer& child);

  // Decodes the element's header: tag, content length and a pointer to the
  // first content octet (null when the content is empty). Each output is
  // optional. Returns false and leaves the outputs untouched when the buffer
  // is empty, when the length takes more than four octets, or when the
  // element reaches past the end of the bytes the buffer covers (its own
  // encoding, or the received bytes of a view).
  bool ReadHeader(std::uint8_t* tag, std::uint32_t* contentLength,
                  const std::uint8_t** content) const;

  // Frees owned storage; the buffer becomes empty.
  void Clear();

  bool Empty() const { return data_ == nullptr; }
  const std::uint8_t* Data() const { return data_; }
  // Total octets of an owned element; 0 for a view or an empty buffer.
  std::uint32_t Length() const { return owned_ ? static_cast<std::uint32_t>(storage_.size()) : 0; }
  bool Owned() const { return owned_; }
  // The owned encoding as a vector (empty for a view).
  const std::vector<std::uint8_t>& Bytes() const { return storage_; }
  // The content octets of an owned element, for a caller that fills them.
  std::uint8_t* MutableContent();

  // Element builders.
  static BerBuffer FromInteger(std::int32_t value);
  // OCTET STRING of the characters of `text` (no NUL); null gives an empty buffer.
  static BerBuffer FromText(const char* text);
  // NULL element when value.type is NULL; an empty buffer for any other type.
  static BerBuffer FromNull(const SnmpValue& value);
  // OBJECT IDENTIFIER; empty buffer when the OID cannot be encoded (fewer
  // than two sub-identifiers, first 3 or more, second 40 or more, or more
  // than 128 content octets).
  static BerBuffer FromOid(const Oid& oid);
  static BerBuffer FromVarBind(const VarBind& bind);
  static BerBuffer FromVarBindList(const VarBindList& list);
  static BerBuffer FromPdu(std::uint8_t pduTag, std::int32_t requestId, const VarBindList& list);
  static BerBuffer FromMessage(const char* community, std::uint8_t pduTag, std::int32_t requestId,
                               const VarBindList& list);

 private:
  // ReadHeader's work; also gives the number of tag and length octets.
  bool Decode(std::uint8_t* tag, std::uint32_t* contentLength, std::uint32_t* headerLength) const;

  std::vector<std::uint8_t> storage_;     // the element's encoding when owned
  const std::uint8_t* data_ = nullptr;    // first octet (the tag); null when empty
  const std::uint8_t* end_ = nullptr;     // one past the last octet the buffer may read
  bool owned_ = false;                    // storage_ holds the element
};

// Number of length octets the encoder writes for a content of `length` octets.
std::uint32_t LengthOctetCount(std::uint32_t length);

// The value of INTEGER (also Counter, Gauge, TimeTicks) content: read most
// significant first, sign-extended from the first octet; a longer content
// keeps its four low-order octets; an empty content is 0.
std::int32_t DecodeInteger(const std::uint8_t* content, std::uint32_t length);

// The sub-identifiers of OBJECT IDENTIFIER content; empty for empty content.
Oid DecodeOid(const std::uint8_t* content, std::uint32_t length);

// "1.3.6.1" form of an OID, for messages and tests.
std::string OidToText(const Oid& oid);

}  // namespace snmp
