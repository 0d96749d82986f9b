/*
 * Keeps an INI file as a list of text lines and answers reads from an index built out of them on
 * demand. Decoded bytes are split into lines; the first read parses these into nested maps with
 * lower-case names, and later reads reuse the maps. Writing and deleting work on the lines
 * themselves, so comments, blank lines and order survive, and they mark the index as stale. Any
 * new method that changes lines_ must do the same, or reads would return old values.
 */
#include "core/io/ini_file.h"

#include "core/base/text_codec.h"

namespace {

constexpr std::size_t npos = std::string::npos;

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Folds ASCII letters only, independent of the locale, which leaves the bytes of multi-byte UTF-8
// characters intact. Names that differ in the case of an umlaut therefore stay different.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The section name of a header line "[name]", or false for any other line.
bool SectionHeader(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  const auto close = line.find(']');
  // Text after the bracket is ignored and a missing bracket is tolerated: both "[ Main ] x" and
  // "[Main" give "Main".
  name = Trim(line.substr(1, close == npos ? npos : close - 1));
  return true;
}

// The key of a line "key=value" and the raw value; false for lines without "=" or without key.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const auto eq = line.find('=');
  if (eq == npos) return false;
  key = Trim(line.substr(0, eq));
  // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c". Both outputs
  // may be set even when the result is false.
  value = line.substr(eq + 1);
  return !key.empty() && key.front() != ';';
}

std::string_view Unquote(std::string_view value) {
  value = Trim(value);
  // The size check keeps a lone quotation mark from serving as both the opening and the closing
  // one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The first n characters (code points) of UTF-8 text.
std::string_view FirstCharacters(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted. The loop stops at the first byte of character
    // n + 1, so a character is never cut in half.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == n) break;
  }
  return text.substr(0, i);
}

// A value must stay on its line, and read back as it was: one whose ends reading would strip
// (blanks, a pair of quotation marks) is written in quotation marks.
std::string AsWritten(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // A value that is already quoted gets a second pair, of which reading strips just the outer one:
  // "x" with its marks is written as ""x"".
  return Unquote(out) == out ? out : '"' + out + '"';
}

}  // namespace

TIniFile TIniFile::FromBytes(std::string_view bytes) {
  TIniFile ini;
  const std::string text = DecodeFileText(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == npos) end = text.size();
    ini.lines_.push_back(text.substr(start, end - start));
    // CR LF counts as one line end, and a lone CR or LF also ends a line. A break at the end of
    // the text adds no empty line.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return ini;
}

std::string TIniFile::ToBytes() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return EncodeFileText(text);
}

const std::map<std::string, TIniFile::TKeyMap, std::less<>>& TIniFile::Index() const {
  // A const read may rebuild the mutable index here, so threads sharing one object need a lock
  // even for reading.
  if (indexValid_) return index_;
  index_.clear();
  TKeyMap* current = nullptr;
  for (const auto& line : lines_) {
    std::string_view name, key, value;
    if (SectionHeader(line, name)) {
      // Repeated sections share one map entry, so their keys merge. The pointer stays valid while
      // sections are added, because std::map does not move its elements.
      current = &index_[Lower(name)];
    } else if (current != nullptr && KeyLine(line, key, value)) {
      // try_emplace keeps the value already there, which makes the first occurrence of a key
      // count. Keys before the first header are skipped.
      current->try_emplace(Lower(key), FirstCharacters(Unquote(value), kMaxValueLength));
    }
  }
  indexValid_ = true;
  return index_;
}

bool TIniFile::ReadString(std::string_view section, std::string_view key,
                          std::string& value) const {
  const auto& index = Index();
  const auto s = index.find(Lower(section));
  if (s == index.end()) return false;
  const auto k = s->second.find(Lower(key));
  if (k == s->second.end()) return false;
  value = k->second;
  return true;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& def) const {
  std::string value = def;
  // The result can be ignored, since a missing key leaves value at def.
  ReadString(section, key, value);
  return value;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return Index().contains(Lower(section));
}

std::size_t TIniFile::FindSection(std::string_view section) const {
  const std::string wanted = Lower(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionHeader(lines_[i], name) && Lower(name) == wanted) return i;
  }
  return npos;
}

std::size_t TIniFile::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  std::string_view name;
  while (end < lines_.size() && !SectionHeader(lines_[end], name)) ++end;
  return end;
}

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) {
  indexValid_ = false;
  std::string line = std::string(key) + "=" + AsWritten(value);
  const std::size_t header = FindSection(section);
  if (header == npos) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
    return;
  }
  const std::size_t end = SectionEnd(header);
  const std::string wanted = Lower(key);
  // Tracks the last line that is not blank, so a new key lands before the blank lines that
  // separate sections. With "[A]", "x=1", "", "[B]" it goes to index 2, right after "x=1".
  std::size_t last = header;
  for (std::size_t i = header + 1; i < end; ++i) {
    std::string_view k, v;
    if (KeyLine(lines_[i], k, v) && Lower(k) == wanted) {
      lines_[i] = std::move(line);
      return;
    }
    if (!Trim(lines_[i]).empty()) last = i;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), std::move(line));
}

void TIniFile::EraseSection(std::string_view section) {
  indexValid_ = false;
  // Searches afresh after each removal, because the line numbers shift and the section may occur
  // again. Comments up to the next header go with it.
  for (std::size_t header = FindSection(section); header != npos; header = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
  }
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  indexValid_ = false;
  const std::string wantedSection = Lower(section);
  const std::string wantedKey = Lower(key);
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size();) {
    std::string_view name, k, v;
    if (SectionHeader(lines_[i], name)) {
      inSection = Lower(name) == wantedSection;
    } else if (inSection && KeyLine(lines_[i], k, v) && Lower(k) == wantedKey) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      // The next line has moved to index i, so i must not advance. The search goes on because a
      // later duplicate would otherwise become the value that is read.
      continue;
    }
    ++i;
  }
}
