/*
 * Writes the calculated curves as text, one row for each variant, output and frequency point. The
 * numbers are formatted straight into a memory buffer, which is written out in large pieces. A
 * failed write is remembered rather than reported at once, so the result is known only after the
 * last flush.
 */
#include "core/csv_export.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kHeader = "variant,output,node,f_hz,re,im,ampl,phase_deg\n";
constexpr std::size_t kBufferSize = std::size_t{1} << 16;
// Five doubles of at most 24 characters take 120, which leaves 136 for the integers and the eight
// separators.
constexpr std::size_t kRowRoom = 256;  // more than the longest row: 3 integers and 5 doubles
constexpr std::size_t kNumberRoom = 32;

// Rows are formed in a buffer that goes to the file whenever it is nearly full.
class TRowWriter {
 public:
  explicit TRowWriter(std::FILE* out) : out_(out), buffer_(kBufferSize) {}

  // Text and Field don't check for room themselves, so each row must start here; the header fits
  // because the buffer is still empty.
  void BeginRow() {
    if (buffer_.size() - used_ < kRowRoom) Flush();
  }
  void Text(std::string_view text) {
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }
  template <typename Number>
  void Field(Number x, char after) {
    char* begin = buffer_.data() + used_;
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale.
    char* end = std::to_chars(begin, begin + kNumberRoom, x).ptr;
    *end++ = after;
    used_ += static_cast<std::size_t>(end - begin);
  }
  bool Flush() {
    // After one failure nothing more is written, but the buffer is still emptied so that later
    // rows fit.
    ok_ = ok_ && std::fwrite(buffer_.data(), 1, used_, out_) == used_;
    used_ = 0;
    return ok_;
  }

 private:
  std::FILE* out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

// The frequency column repeats for every curve; its texts are formed once.
class TFrequencyTexts {
 public:
  explicit TFrequencyTexts(const TCircuitModel& model) : texts_(model.NPkt + 1) {
    for (int k = 0; k <= model.NPkt; ++k) {
      TText& t = texts_[k];
      t.size = static_cast<std::size_t>(
          std::to_chars(t.chars.data(), t.chars.data() + t.chars.size(), model.Freq[k]).ptr -
          t.chars.data());
    }
  }
  std::string_view operator[](int k) const { return {texts_[k].chars.data(), texts_[k].size}; }

 private:
  struct TText {
    std::array<char, kNumberRoom> chars;
    std::size_t size;
  };
  std::vector<TText> texts_;
};

}  // namespace

bool WriteResultsCsv(const TCircuitModel& model, std::FILE* out) {
  TRowWriter writer(out);
  const TFrequencyTexts freq(model);
  writer.Text(kHeader);
  // Variants count from 1 and the bound is inclusive: VarCount = 2 gives the variants 1, 2 and 3.
  for (int v = 1; v <= model.VarCount + 1; ++v) {
    for (int o = 1; o <= model.ONodeCount; ++o) {
      const int c = CurveIndex(v, o);
      for (int k = 0; k <= model.NPkt; ++k) {
        writer.BeginRow();
        writer.Field(v, ',');
        writer.Field(o, ',');
        writer.Field(model.OutNodes[o], ',');
        writer.Text(freq[k]);
        writer.Text(",");
        writer.Field(model.Real[c].Data[k], ',');
        writer.Field(model.Imag[c].Data[k], ',');
        writer.Field(model.Ampl[c].Data[k], ',');
        writer.Field(model.Phase[c].Data[k], '\n');
      }
    }
  }
  // fflush brings out errors that the stream's own buffering would hide until later; the file
  // stays open.
  return writer.Flush() && std::fflush(out) == 0;
}
