#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The INI file form of circuit and settings files, held as lines so that writing updates keys in
// place: an existing key keeps its line, a new key goes to the end of its section, a new section
// to the end of the file, and nothing else is touched. Section and key names match without regard
// to case; the first occurrence of a key counts. Text is UTF-8 in memory, Windows-1252 on disk
// (UTF-8 where the code page cannot hold it).
class TIniFile {
 public:
  // At most this many characters of a value are read.
  static constexpr std::size_t kMaxValueLength = 2047;

  TIniFile() = default;
  static TIniFile FromBytes(std::string_view bytes);
  // The file as written: Windows-1252 (UTF-8 where the code page lacks a character), CR LF after
  // every line.
  std::string ToBytes() const;

  // The value without surrounding blanks and one pair of enclosing quotation marks; false (and
  // the value untouched) when the key is missing.
  bool ReadString(std::string_view section, std::string_view key, std::string& value) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& def) const;
  bool SectionExists(std::string_view section) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void EraseSection(std::string_view section);
  // Removes the key from every copy of the section.
  void DeleteKey(std::string_view section, std::string_view key);

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  using TKeyMap = std::map<std::string, std::string, std::less<>>;

  const std::map<std::string, TKeyMap, std::less<>>& Index() const;
  // Line index of the first header of the section, or npos.
  std::size_t FindSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;

  std::vector<std::string> lines_;
  mutable std::map<std::string, TKeyMap, std::less<>> index_;
  mutable bool indexValid_ = false;
};
