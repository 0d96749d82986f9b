#pragma once

// Helpers for the EMF writer tests: a minimal record parser, and a run of the independent
// reader emf2svg-conv with a small parser for the SVG it writes.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace emftest {

inline uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
         uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

inline int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<int32_t>(U32At(bytes, offset));
}

inline uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

struct TRecord {
  uint32_t type = 0;
  uint32_t size = 0;
  size_t offset = 0;
};

// Splits the file into records by their size fields; stops at a size that is not a positive
// multiple of four or runs past the end, leaving that for the caller's checks.
inline std::vector<TRecord> ParseRecords(const std::vector<uint8_t>& bytes) {
  std::vector<TRecord> records;
  size_t offset = 0;
  while (offset + 8 <= bytes.size()) {
    const TRecord record{U32At(bytes, offset), U32At(bytes, offset + 4), offset};
    if (record.size < 8 || record.size % 4 != 0 || offset + record.size > bytes.size()) break;
    records.push_back(record);
    offset += record.size;
  }
  return records;
}

// The one record between header and end-of-file record; false if there is not exactly one.
inline bool SingleRecord(const std::vector<uint8_t>& bytes, TRecord& record) {
  const std::vector<TRecord> records = ParseRecords(bytes);
  if (records.size() != 3) return false;
  record = records[1];
  return true;
}

inline std::vector<TRecord> OfType(const std::vector<TRecord>& records, uint32_t type) {
  std::vector<TRecord> found;
  for (const TRecord& r : records) {
    if (r.type == type) found.push_back(r);
  }
  return found;
}

struct TSvgPoint {
  double x = 0;
  double y = 0;
};

struct TSvgElement {
  std::string tag;        // path, rect, text, image
  std::string attributes;  // the raw attribute text
  std::string content;     // text content of <text>, CDATA removed
  std::vector<TSvgPoint> points;  // path coordinates

  // The number in attribute name="..."; NaN-free: returns false when missing.
  bool Number(const std::string& name, double& value) const {
    const std::regex re("(^|\\s)" + name + "=\"([-0-9.eE]+)\"");
    std::smatch m;
    if (!std::regex_search(attributes, m, re)) return false;
    value = std::stod(m[2]);
    return true;
  }
  bool Has(const std::string& text) const { return attributes.find(text) != std::string::npos; }
};

struct TSvg {
  bool ok = false;
  std::string error;
  std::string text;
  double translateX = 0;  // emf2svg wraps the picture in a translating group
  double translateY = 0;
  std::vector<TSvgElement> elements;

  std::vector<TSvgElement> Elements(const std::string& tag) const {
    std::vector<TSvgElement> found;
    for (const TSvgElement& e : elements) {
      if (e.tag == tag) found.push_back(e);
    }
    return found;
  }
};

inline std::vector<TSvgPoint> PathPoints(const std::string& d) {
  std::vector<TSvgPoint> points;
  const std::regex re("([-0-9.]+),([-0-9.]+)");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), re); it != std::sregex_iterator();
       ++it) {
    points.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return points;
}

inline TSvg ParseSvg(const std::string& text) {
  TSvg svg;
  svg.text = text;
  std::smatch m;
  if (std::regex_search(text, m, std::regex("<g transform=\"translate\\(([-0-9.]+), ?([-0-9.]+)\\)\">"))) {
    svg.translateX = std::stod(m[1]);
    svg.translateY = std::stod(m[2]);
  }
  const std::regex element("<(path|rect|text|image)\\s([^>]*?)/?>(?:<!\\[CDATA\\[(.*?)\\]\\]></text>)?");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), element);
       it != std::sregex_iterator(); ++it) {
    TSvgElement e{(*it)[1], (*it)[2], (*it)[3], {}};
    if (e.tag == "path") {
      std::smatch d;
      if (std::regex_search(e.attributes, d, std::regex("(^|\\s)d=\"([^\"]*)\""))) {
        e.points = PathPoints(d[2]);
      }
    }
    svg.elements.push_back(e);
  }
  svg.ok = true;
  return svg;
}

// Converts with emf2svg-conv at the given picture width in SVG pixels. The tool is part of the
// project's dependencies; its absence is an error, not a reason to skip.
inline TSvg ConvertWithEmf2Svg(const std::filesystem::path& emf, int width) {
  const std::filesystem::path out = emf.string() + ".svg";
  std::filesystem::remove(out);
  const std::string command = "emf2svg-conv -i '" + emf.string() + "' -o '" + out.string() +
                              "' -w " + std::to_string(width) + " 2>&1";
  const int status = std::system(command.c_str());
  TSvg failed;
  if (status != 0) {
    failed.error = "emf2svg-conv failed (status " + std::to_string(status) + "): " + command;
    return failed;
  }
  if (!std::filesystem::exists(out)) {
    failed.error = "no SVG written: " + out.string();
    return failed;
  }
  return ParseSvg(ReadBytes(out));
}

}  // namespace emftest
