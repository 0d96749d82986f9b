/*
 * Checks the INI reader and writer, the text encoding beneath them and the parsing of integer
 * values. Reading and integer parsing run as parameterised tests over tables of cases. The writing
 * tests load a TIniFile from bytes or start with an empty one, change it, and compare its lines,
 * lookups or final bytes. Throughout, section and key names match in any letter case, while
 * untouched lines must survive as they were.
 */
#include "core/io/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/text_codec.h"
#include "core/io/ini_values.h"
#include "tests/case_name.h"

namespace {

struct ReadCase {
  const char* what;
  // A std::string rather than a C string, so that a file containing NUL bytes keeps its full
  // length.
  std::string file;
  const char* section;
  const char* key;
  const char* expected;  // nullptr: missing
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsValue) {
  const ReadCase& c = GetParam();
  const TIniFile ini = TIniFile::FromBytes(c.file);
  // The marker differs from every expected value, so a lookup that reports success without storing
  // anything still fails the comparison. An empty value counts as found, unlike a missing key.
  std::string value = "<missing>";
  const bool found = ini.ReadString(c.section, c.key, value);
  if (c.expected == nullptr) {
    EXPECT_FALSE(found) << c.what << ": got '" << value << "'";
  } else {
    EXPECT_TRUE(found) << c.what;
    EXPECT_EQ(value, c.expected) << c.what;
  }
}

// Literals such as "\xDF" "e" are split because a hex escape would otherwise swallow the e as
// another digit. The garbage case passes its length of 9 explicitly, since its first byte is NUL
// and would end a C string at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"names ignore case", "[GLOBAL]\r\nPartcount=3\r\n", "Global", "PartCount", "3"},
        ReadCase{"blanks around value", "[a]\nk=  x y  \n", "a", "k", "x y"},
        ReadCase{"blanks around key and header", "  [ a ]  \n  k  =v\n", "a", "k", "v"},
        ReadCase{"double quotes", "[a]\nk= \"quoted \" \n", "a", "k", "quoted "},
        ReadCase{"single quotes", "[a]\nk='q'\n", "a", "k", "q"},
        ReadCase{"unpaired quote stays", "[a]\nk=\"q\n", "a", "k", "\"q"},
        ReadCase{"first duplicate key", "[a]\nk=1\nk=2\n", "a", "k", "1"},
        ReadCase{"duplicate section adds keys", "[a]\nk=1\n[b]\n[a]\nk=2\nj=3\n", "a", "j", "3"},
        ReadCase{"old Mac line ends", "[a]\rk=1\rj=2", "a", "j", "2"},
        ReadCase{"empty value", "[a]\nk=\n", "a", "k", ""},
        ReadCase{"equals in value", "[a]\nk=a=b\n", "a", "k", "a=b"},
        ReadCase{"key before any section", "k=1\n[a]\n", "a", "k", nullptr},
        ReadCase{"other section", "[a]\nk=1\n[b]\n", "b", "k", nullptr},
        ReadCase{"comment line", "[a]\n;k=1\n", "a", ";k", nullptr},
        ReadCase{"line without equals", "[a]\nk\n", "a", "k", nullptr},
        ReadCase{"Windows-1252 text", "[a]\nk=Gr\xF6\xDF" "e\n", "a", "k", "Gr\xC3\xB6\xC3\x9F" "e"},
        ReadCase{"UTF-8 text", "[a]\nk=Gr\xC3\xB6\xC3\x9F" "e\n", "a", "k",
                 "Gr\xC3\xB6\xC3\x9F" "e"},
        ReadCase{"empty file", "", "a", "k", nullptr},
        ReadCase{"binary garbage", std::string("\0\xFF[\x01]\n\0=\0", 9), "a", "k", nullptr}),
    TCaseName());

TEST(IniRead, ValueIsCutAfter2047Characters) {
  // 4 << 20 makes a value of 4,194,304 characters, far beyond the limit, which is cut rather than
  // refused.
  const std::string file = "[a]\nk=" + std::string(4 << 20, 'x') + "\n";
  const TIniFile ini = TIniFile::FromBytes(file);
  EXPECT_EQ(ini.ReadString("a", "k", "").size(), 2047u);
}

TEST(IniWrite, UpdatesInPlaceAndKeepsEverythingElse) {
  TIniFile ini = TIniFile::FromBytes(
      "; remark\r\n[A]\r\nOld=1\r\nKeep=x\r\n\r\n[B]\r\nZ=9\r\n[Stale]\r\nS=1\r\n");
  // The line stays where it was but takes the caller's spelling of the key: Old=1 becomes OLD=2.
  ini.WriteString("a", "OLD", "2");       // existing key keeps its line
  ini.WriteString("A", "New", "3");       // new key at the end of its section, before blanks
  ini.WriteString("C", "K", "4");         // new section at the end of the file
  // CR and LF each turn into one blank, hence the two blanks in "a  b".
  ini.WriteString("A", "Text", "a\r\nb");  // a value cannot break its line
  const std::vector<std::string> expected = {"; remark", "[A]",   "OLD=2",    "Keep=x",
                                             "New=3",    "Text=a  b", "",      "[B]",
                                             "Z=9",      "[Stale]", "S=1",    "[C]",
                                             "K=4"};
  EXPECT_EQ(ini.Lines(), expected);
}

// [A] and [a] are the same section, so both go with their keys, leaving only the two lines [B] and
// j=2.
TEST(IniWrite, EraseSectionRemovesEveryCopyWithItsKeys) {
  TIniFile ini = TIniFile::FromBytes("[A]\nk=1\n[B]\nj=2\n[a]\nk=3\n");
  ini.EraseSection("A");
  EXPECT_FALSE(ini.SectionExists("a"));
  EXPECT_EQ(ini.ReadString("B", "j", ""), "2");
  EXPECT_EQ(ini.Lines().size(), 2u);
}

// The key goes from both [A] and [a], but their headers stay, even the one left without keys. The
// k=3 in [B] must not be touched.
TEST(IniWrite, DeleteKeyRemovesItFromEveryCopyOfTheSectionOnly) {
  TIniFile ini = TIniFile::FromBytes("[A]\nk=1\nj=2\n[B]\nk=3\n[a]\nK=4\n");
  ini.DeleteKey("A", "k");
  const std::vector<std::string> expected = {"[A]", "j=2", "[B]", "k=3", "[a]"};
  EXPECT_EQ(ini.Lines(), expected);
  EXPECT_EQ(ini.ReadString("a", "k", "-"), "-");
}

TEST(IniWrite, BytesAreWindows1252WithCrLf) {
  TIniFile ini;
  ini.WriteString("S", "K", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC");  // Größe €
  EXPECT_EQ(ini.ToBytes(), "[S]\r\nK=Gr\xF6\xDF" "e \x80\r\n");
  // A character the code page lacks would be lost: such a file is written in UTF-8.
  ini.WriteString("S", "L", "1 k\xCE\xA9 \xE2\x88\x9E");  // 1 kΩ ∞
  // The switch applies to the whole file, so the line written earlier changes its bytes too: ß
  // goes from DF to C3 9F. No byte order mark is put in front.
  EXPECT_EQ(ini.ToBytes(),
            "[S]\r\nK=Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC\r\nL=1 k\xCE\xA9 \xE2\x88\x9E\r\n");
}

// Valid UTF-8 wins and anything else is taken as Windows-1252. B5 alone cannot start a UTF-8
// character, so it is converted; C2 B5 is well formed and passes unchanged, although Windows-1252
// could read it as two characters.
TEST(TextCodec, DecodesEitherEncoding) {
  EXPECT_EQ(DecodeFileText("\xB5"), "\xC2\xB5");  // micro sign in Windows-1252
  EXPECT_EQ(DecodeFileText("\xC2\xB5"), "\xC2\xB5");
  EXPECT_EQ(DecodeFileText("\xC0\x80"), "\xC3\x80\xE2\x82\xAC");  // overlong: not UTF-8
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8("\x80\x9F\xFF")), "\x80\x9F\xFF");
}

struct IntegerCase {
  const char* text;
  bool ok;
  int32_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class IniIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerTest, Parses) {
  const IntegerCase& c = GetParam();
  // The value is compared only after a successful parse, so the 0 in the failing rows is a filler
  // and says nothing about the output after a failure.
  int32_t value = -777;
  EXPECT_EQ(ParseIniInteger(c.text, value), c.ok) << c.text;
  if (c.ok) {
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// Hexadecimal text is taken as a 32-bit pattern, so 0xFFFFFFFF gives -1, while 0x100000000 needs
// 33 bits and fails. Decimal text must fit the signed range, which ends at 2147483647 but reaches
// -2147483648.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerTest,
    ::testing::Values(IntegerCase{"12", true, 12}, IntegerCase{"-12", true, -12},
                      IntegerCase{"+12", true, 12}, IntegerCase{"0x1F", true, 31},
                      IntegerCase{"0XfF", true, 255}, IntegerCase{"0xFFFFFFFF", true, -1},
                      IntegerCase{"0x100000000", false, 0}, IntegerCase{"2147483647", true, 2147483647},
                      IntegerCase{"2147483648", false, 0}, IntegerCase{"-2147483648", true, INT32_MIN},
                      IntegerCase{"12a", false, 0}, IntegerCase{"1 2", false, 0},
                      IntegerCase{"", false, 0}, IntegerCase{"+-1", false, 0},
                      IntegerCase{"0x", false, 0}, IntegerCase{"1,5", false, 0}),
    TCaseName());

}  // namespace
