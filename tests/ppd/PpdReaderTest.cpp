/*
 * Checks the byte reader and the tables it relies on. Open resets the caller's checksum to zero.
 * Each Next call hands out one byte and folds it into that checksum, and the reader reports end of
 * file once the bytes run out. The test also compares the block checksum routine with the
 * byte-by-byte update, checks that empty, missing and directory paths are refused with a message,
 * and checks the character-class table that says which bytes may appear in keywords, options,
 * translations and blanks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ppd/PpdReader.h"
#include "PpdTestUtil.h"

using namespace ppd;

TEST(PpdReader, ChecksumIsCrc16XmodemOfTheBytesHandedOut) {
  const std::string data = "123456789";
  // The nine ASCII digits are the usual check input for CRC-16/XMODEM, and 0x31C3 is its standard
  // check value.
  EXPECT_EQ(Crc16(reinterpret_cast<const unsigned char*>(data.data()), data.size()), 0x31C3);

  ppdtest::TempFile file(data);
  // The checksum starts at 0xFFFF, which shows that Open resets it to 0 before any byte is read.
  std::uint16_t checksum = 0xFFFF;
  PpdReader reader;
  ASSERT_TRUE(reader.Open(file.path().c_str(), &checksum));
  EXPECT_EQ(checksum, 0);
  std::string seen;
  std::uint8_t b;
  while (reader.Next(b) == kStatusDone) {
    seen += static_cast<char>(b);
    // Halfway through, the checksum covers exactly the bytes handed out so far, so Next updates it
    // byte by byte rather than Open computing it once.
    if (seen == "1234") {
      EXPECT_EQ(checksum, Crc16(reinterpret_cast<const unsigned char*>("1234"), 4));
    }
  }
  EXPECT_EQ(seen, data);
  EXPECT_EQ(checksum, 0x31C3);
  EXPECT_EQ(reader.Next(b), kStatusEndOfFile);  // stays at the end
}

// The block routine (eight bytes per step, or sixteen folded by carry-less
// multiplication on long runs) must agree with the byte-by-byte definition
// for every length, alignment and starting register.
TEST(PpdReader, BlockChecksumAgreesWithByteByByte) {
  std::vector<unsigned char> data(5000);
  std::uint32_t seed = 12345;
  for (unsigned char& c : data) c = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16);
  for (std::size_t offset : {0, 1, 7}) {
    // Every size up to 299 is tried, then steps of 941, so short tails and long runs are both
    // covered while offset plus size stays within the 5000 bytes.
    for (std::size_t size = 0; size + offset <= data.size(); size += size < 300 ? 1 : 941) {
      for (std::uint16_t start : {0x0000, 0xFFFF, 0x1D0F}) {
        std::uint16_t expected = start;
        for (std::size_t i = 0; i < size; ++i) expected = Crc16Update(expected, data[offset + i]);
        ASSERT_EQ(expected, Crc16(data.data() + offset, size, start))
            << "size " << size << " offset " << offset << " start " << start;
      }
    }
  }
}

TEST(PpdReader, UnreadableOrEmptyFilesCannotBeOpened) {
  ppdtest::TempFile empty("");
  PpdReader reader;
  std::uint16_t checksum;
  EXPECT_FALSE(reader.Open(empty.path().c_str(), &checksum));
  EXPECT_FALSE(reader.Open((empty.dir() + "/missing.ppd").c_str(), &checksum));
  EXPECT_FALSE(reader.Open(empty.dir().c_str(), &checksum));  // a folder
  // Error keeps the message of the last failed Open.
  EXPECT_FALSE(reader.Error().empty());
}

TEST(PpdReader, CharacterClasses) {
  struct Case {
    unsigned char c;
    std::uint8_t flags;
  };
  // '/' may appear in keywords and translations but not in options, and ':' in none of the three
  // names. Bytes above 0x7F are allowed only in translations, and control bytes belong to no class
  // at all.
  const std::vector<Case> cases = {
      {'\t', kClassText | kClassTranslation | kClassBlank},
      {'\n', kClassText | kClassLineEnd},
      {'\r', kClassText | kClassLineEnd},
      {' ', kClassText | kClassTranslation | kClassBlank},
      {':', kClassText},
      {'/', kClassText | kClassKeyword | kClassTranslation},
      {'*', kClassText | kClassKeyword | kClassOption | kClassTranslation},
      {'7', kClassText | kClassKeyword | kClassOption | kClassTranslation | kClassDigit},
      {'b', kClassText | kClassKeyword | kClassOption | kClassTranslation | kClassHexLetter},
      {'G', kClassText | kClassKeyword | kClassOption | kClassTranslation},
      {0x00, 0},
      {0x7F, 0},
      {0x1B, 0},
      {0xF6, kClassTranslation},  // national characters only in translations
  };
  for (const Case& c : cases) EXPECT_EQ(kCharClass[c.c], c.flags) << "byte " << int(c.c);
}
