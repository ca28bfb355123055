// The BER codec: length forms, INTEGER and OBJECT IDENTIFIER both ways, the
// element header reader and a whole GetRequest byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "snmp/Ber.h"

namespace snmp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Prints uppercase two-digit octets joined by single spaces, so expected encodings read as in the
// tables. An empty input gives an empty string, and buf fits one octet, its space and the
// terminator.
std::string Hex(const Bytes& bytes) {
  std::string out;
  char buf[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string Hex(const BerBuffer& buffer) { return Hex(buffer.Bytes()); }

// MakeTlv with null content writes only the header, and its form depends on the length alone.
// Lengths up to 127 take one octet. Lengths from 128 to 65535 always take 0x82 with two octets, so
// 128 is 82 00 80. 65536 takes 0x83.
TEST(BerLength, FormDependsOnContentLengthOnly) {
  struct Case {
    std::uint32_t length;
    Bytes header;  // tag and length octets
  } cases[] = {
      {0, {0x04, 0x00}},
      {127, {0x04, 0x7F}},
      {128, {0x04, 0x82, 0x00, 0x80}},  // never the single-octet long form 0x81
      {255, {0x04, 0x82, 0x00, 0xFF}},
      {65535, {0x04, 0x82, 0xFF, 0xFF}},
      {65536, {0x04, 0x83, 0x01, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    BerBuffer buffer;
    ASSERT_TRUE(buffer.MakeTlv(0x04, c.length, nullptr));
    ASSERT_EQ(buffer.Length(), c.header.size() + c.length);
    EXPECT_EQ(Hex(Bytes(buffer.Data(), buffer.Data() + c.header.size())), Hex(c.header));
    std::uint8_t tag = 0;
    std::uint32_t length = 0;
    const std::uint8_t* content = nullptr;
    ASSERT_TRUE(buffer.ReadHeader(&tag, &length, &content));
    EXPECT_EQ(tag, 0x04);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(content, c.length ? buffer.Data() + c.header.size() : nullptr);
  }
  // Counts the length octets including the form octet. 16777215 fits in 83 plus three octets,
  // while 16777216 needs 84 plus four.
  EXPECT_EQ(LengthOctetCount(16777215), 4u);
  EXPECT_EQ(LengthOctetCount(16777216), 5u);
}

// Views point into received bytes without owning them and report Length 0. The reader accepts long
// forms 0x81 to 0x84. It refuses five length octets and any length that runs past the last byte,
// such as 0xFFFFFFFF with one octet left.
TEST(BerLength, ReaderAcceptsAnyLongFormAndRejectsWhatLeavesTheDatagram) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool ok;
    std::uint32_t length;
  } cases[] = {
      {"0x81 form", {0x04, 0x81, 0x02, 'a', 'b'}, true, 2},
      {"0x84 form", {0x04, 0x84, 0, 0, 0, 1, 'a'}, true, 1},
      {"five length octets", {0x04, 0x85, 0, 0, 0, 0, 1, 'a'}, false, 0},
      {"content past the end", {0x04, 0x05, 'a', 'b'}, false, 0},
      {"length octets past the end", {0x04, 0x82, 0x00}, false, 0},
      {"huge length", {0x04, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false, 0},
      {"tag only", {0x04}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BerBuffer view = BerBuffer::View(c.bytes.data(), c.bytes.data() + c.bytes.size());
    EXPECT_EQ(view.Length(), 0u);
    EXPECT_FALSE(view.Owned());
    // Sentinel values show that a failed read leaves the outputs alone. The content out-pointer
    // may be null.
    std::uint8_t tag = 0x99;
    std::uint32_t length = 12345;
    EXPECT_EQ(view.ReadHeader(&tag, &length, nullptr), c.ok);
    if (c.ok) {
      EXPECT_EQ(length, c.length);
    } else {
      EXPECT_EQ(tag, 0x99);  // outputs untouched
      EXPECT_EQ(length, 12345u);
    }
  }
}

TEST(BerHeader, EmptyContentGivesNullPointerAndEmptyBufferGivesNothing) {
  const Bytes bytes{0x04, 0x00};
  BerBuffer view = BerBuffer::View(bytes.data(), bytes.data() + bytes.size());
  std::uint8_t tag = 0;
  std::uint32_t length = 99;
  // Preset to a real address, so the test sees ReadHeader write nullptr for empty content.
  const std::uint8_t* content = bytes.data();
  ASSERT_TRUE(view.ReadHeader(&tag, &length, &content));
  EXPECT_EQ(tag, 0x04);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(content, nullptr);

  BerBuffer empty;
  tag = 7;
  EXPECT_FALSE(empty.ReadHeader(&tag, nullptr, nullptr));
  EXPECT_EQ(tag, 7);
}

// Encodings use the shortest form. A leading 00 stays only when the next octet's top bit is set,
// as 128 gives 00 80. A leading FF stays only when that bit is clear, as -129 gives FF 7F. Every
// case here has a two-octet header, which the round trip skips.
TEST(BerInteger, EncodesShortestTwosComplement) {
  struct Case {
    std::int32_t value;
    Bytes encoding;
  } cases[] = {
      {0, {0x02, 0x01, 0x00}},
      {257, {0x02, 0x02, 0x01, 0x01}},
      {-129, {0x02, 0x02, 0xFF, 0x7F}},
      {128, {0x02, 0x02, 0x00, 0x80}},
      {-1, {0x02, 0x01, 0xFF}},
      {127, {0x02, 0x01, 0x7F}},
      {-128, {0x02, 0x01, 0x80}},
      {INT32_MAX, {0x02, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}},
      {INT32_MIN, {0x02, 0x04, 0x80, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    BerBuffer buffer = BerBuffer::FromInteger(c.value);
    EXPECT_EQ(Hex(buffer), Hex(c.encoding));
    // And back through the decoder.
    EXPECT_EQ(DecodeInteger(buffer.Data() + 2, buffer.Length() - 2), c.value);
  }
}

// The first octet's top bit decides the sign, so 80 decodes to FFFFFF80. Longer content keeps its
// last four octets, so 00 B2 D0 5E 00 gives B2D05E00, and empty content gives 0.
TEST(BerInteger, DecodesSignExtendedAndKeepsLowOctetsOfLongContent) {
  struct Case {
    Bytes content;
    std::uint32_t bits;
  } cases[] = {
      {{0xFF, 0xFF}, 0xFFFFFFFFu},
      {{0x00, 0xFF}, 0x000000FFu},
      {{0x00, 0xB2, 0xD0, 0x5E, 0x00}, 0xB2D05E00u},
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu},
      {{0x80}, 0xFFFFFF80u},
      {{}, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.content));
    EXPECT_EQ(static_cast<std::uint32_t>(DecodeInteger(c.content.data(), static_cast<std::uint32_t>(c.content.size()))),
              c.bits);
  }
}

// The first two arcs share one octet, 40 times the first plus the second, so 1.3 is 2B and 2.39 is
// 77. Later arcs go in base 128 with the top bit on every octet but the last, so 300 is 82 2C.
TEST(BerOid, EncodesBase128AndRefusesWhatCannotBeEncoded) {
  EXPECT_EQ(Hex(BerBuffer::FromOid({1, 3, 6, 1, 2, 1, 1, 1, 0})),
            "06 08 2B 06 01 02 01 01 01 00");
  EXPECT_EQ(Hex(BerBuffer::FromOid({1, 3, 6, 1, 300})), "06 05 2B 06 01 82 2C");
  EXPECT_EQ(Hex(BerBuffer::FromOid({1, 3, 0xFFFFFFFFu})), "06 06 2B 8F FF FF FF 7F");
  EXPECT_EQ(Hex(BerBuffer::FromOid({2, 39})), "06 01 77");

  // 1 + 127 one-octet sub-identifiers fill the 128 octets; one more fails.
  Oid fits{1, 3};
  // 1.3 takes one octet and the 127 fives one each, so the content is 128 octets behind the header
  // 06 82 00 80.
  fits.resize(129, 5);
  EXPECT_EQ(BerBuffer::FromOid(fits).Length(), 4u + 128u);  // 0x82 form
  Oid tooLong = fits;
  tooLong.push_back(5);
  EXPECT_TRUE(BerBuffer::FromOid(tooLong).Empty());

  // Refused: a first arc above 2, fewer than two arcs, and a second arc of 40 or more under a
  // first arc of 1.
  const Oid refused[] = {{3, 1, 2}, {1}, {}, {1, 40, 1}};
  for (const Oid& oid : refused) EXPECT_TRUE(BerBuffer::FromOid(oid).Empty()) << OidToText(oid);
}

TEST(BerOid, Decodes) {
  const Bytes content{0x2B, 0x06, 0x01, 0x82, 0x2C};
  EXPECT_EQ(DecodeOid(content.data(), 5), (Oid{1, 3, 6, 1, 300}));
  EXPECT_TRUE(DecodeOid(nullptr, 0).empty());
  // More than 32 sub-identifiers are all kept.
  Bytes many{0x2B};
  many.resize(60, 0x07);
  EXPECT_EQ(DecodeOid(many.data(), 60).size(), 61u);
}

// Message 30 holds version 0, community public and GetRequest A0. The request carries id 257 as 01
// 01, status 0, index 0 and one binding whose unset value encodes as NULL 05 00; 0x27 is its 39
// content octets.
TEST(BerBuilders, GetRequestByteForByte) {
  VarBindList list(1);
  list[0].name = {1, 3, 6, 1, 2, 1, 1, 1, 0};
  BerBuffer message = BerBuffer::FromMessage("public", kTagGetRequest, 257, list);
  EXPECT_EQ(Hex(message),
            "30 27 02 01 00 04 06 70 75 62 6C 69 63 "
            "A0 1A 02 02 01 01 02 01 00 02 01 00 30 0E 30 0C 06 08 2B 06 01 02 01 01 01 00 05 00");
}

TEST(BerBuilders, EmptyPartsAddNothing) {
  EXPECT_TRUE(BerBuffer::FromText(nullptr).Empty());
  EXPECT_EQ(Hex(BerBuffer::FromText("")), "04 00");
  SnmpValue integer;
  integer.type = kTagInteger;
  // FromNull builds only for a value whose type is NULL, which is the default type.
  EXPECT_TRUE(BerBuffer::FromNull(integer).Empty());
  EXPECT_EQ(Hex(BerBuffer::FromNull(SnmpValue{})), "05 00");

  BerBuffer sequence;
  ASSERT_TRUE(sequence.MakeTlv(kTagSequence, 0, nullptr));
  EXPECT_TRUE(sequence.Append(BerBuffer()));
  EXPECT_EQ(Hex(sequence), "30 00");
  // A binding whose name cannot be encoded carries only its value.
  VarBind bind;
  bind.name = {7};
  EXPECT_EQ(Hex(BerBuffer::FromVarBind(bind)), "30 02 05 00");

  // Appending onto an empty buffer or a view fails and changes nothing.
  BerBuffer empty;
  EXPECT_FALSE(empty.Append(BerBuffer::FromInteger(1)));
  EXPECT_TRUE(empty.Empty());
}

// Append rewrites the enclosing header as content grows. 204 octets move the sequence header from
// 30 00 to 30 82 00 CC.
TEST(BerBuilders, AppendGrowsIntoLongFormAndClearFrees) {
  BerBuffer sequence;
  ASSERT_TRUE(sequence.MakeTlv(kTagSequence, 0, nullptr));
  BerBuffer text = BerBuffer::FromText(std::string(200, 'x').c_str());  // 04 82 00 C8 ...
  ASSERT_TRUE(sequence.Append(text));
  EXPECT_EQ(sequence.Length(), 4u + 204u);
  EXPECT_EQ(Hex(Bytes(sequence.Data(), sequence.Data() + 8)), "30 82 00 CC 04 82 00 C8");
  // A view of a received element appends its whole encoding.
  const Bytes received{0x02, 0x01, 0x05, 0xEE};
  // The view contributes only its element's own encoding, the three octets 02 01 05, and leaves
  // the trailing EE out.
  ASSERT_TRUE(sequence.Append(BerBuffer::View(received.data(), received.data() + received.size())));
  EXPECT_EQ(sequence.Length(), 4u + 207u);
  EXPECT_EQ(sequence.Data()[sequence.Length() - 1], 0x05);

  sequence.Clear();
  EXPECT_TRUE(sequence.Empty());
  EXPECT_EQ(sequence.Length(), 0u);
  EXPECT_FALSE(sequence.Owned());
}

TEST(BerValues, ClearFreesAndResetsToNull) {
  VarBind bind;
  bind.name = {1, 3};
  bind.value.type = kTagOctetString;
  bind.value.bytes = {'a', 'b'};
  bind.value.oid = {1, 2};
  bind.Clear();
  EXPECT_TRUE(bind.name.empty());
  EXPECT_EQ(bind.value.type, kTagNull);
  EXPECT_TRUE(bind.value.bytes.empty());
  EXPECT_TRUE(bind.value.oid.empty());
}

}  // namespace
}  // namespace snmp
