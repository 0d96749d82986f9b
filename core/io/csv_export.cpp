#include "core/io/csv_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <atomic>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/base/thread_team.h"
#include "core/engine/network.h"

namespace {

constexpr std::string_view kHeader =
    "variant,output,node,f_hz,re,im,ampl,phase_deg,group_delay_s,var_value\n";
constexpr std::size_t kRowRoom = 224;  // more than the longest row: 3 integers and 7 doubles

// The frequency column repeats for every curve; its texts are formed once.
class TFrequencyTexts {
 public:
  explicit TFrequencyTexts(const TCircuitModel& model) : texts_(model.NPkt + 1) {
    for (int k = 0; k <= model.NPkt; ++k) {
      TText& t = texts_[k];
      t.size = static_cast<std::size_t>(CsvNumber(t.chars.data(), model.Freq[k]) - t.chars.data());
    }
  }
  std::string_view operator[](int k) const { return {texts_[k].chars.data(), texts_[k].size}; }

 private:
  struct TText {
    std::array<char, kCsvNumberRoom> chars;
    std::size_t size;
  };
  std::vector<TText> texts_;
};

// Forms the rows of one curve (one variant and output, every point) into a buffer that is reused
// from one curve to the next.
void FormatCurve(const TCircuitModel& model, const TFrequencyTexts& freq, int variant,
                 int output, std::vector<char>& buffer) {
  buffer.resize(static_cast<std::size_t>(model.NPkt + 1) * kRowRoom);
  char* at = buffer.data();
  const auto integer = [&at](int x) {
    at = std::to_chars(at, at + kRowRoom, x).ptr;
    *at++ = ',';
  };
  // A group delay that is not known (NaN) leaves its field empty.
  const auto field = [&at](double x, char after) {
    if (!std::isnan(x)) at = CsvNumber(at, x);
    *at++ = after;
  };
  const int c = CurveIndex(variant, output);
  // The variable part's value of the variant; empty without a variable part.
  const double value = HasVariants(model) ? VariantValue(model, model.VarNdx, variant) : NAN;
  for (int k = 0; k <= model.NPkt; ++k) {
    integer(variant);
    integer(output);
    integer(model.OutNodes[output]);
    at = std::copy(freq[k].begin(), freq[k].end(), at);
    *at++ = ',';
    field(model.Real[c].Data[k], ',');
    field(model.Imag[c].Data[k], ',');
    field(model.Ampl[c].Data[k], ',');
    field(model.Phase[c].Data[k], ',');
    field(model.Delay[c].Data[k], ',');
    field(value, '\n');
  }
  buffer.resize(static_cast<std::size_t>(at - buffer.data()));
}

// Curves are formatted on several threads and written strictly in their order: a thread that
// has formatted a curve waits for its turn.
class TOrderedWriter {
 public:
  TOrderedWriter(const TCircuitModel& model, std::FILE* out)
      : model_(model),
        freq_(model),
        out_(out),
        curves_((model.VarCount + 1) * model.ONodeCount) {}

  bool Run() {
    failed_ = std::fwrite(kHeader.data(), 1, kHeader.size(), out_) != kHeader.size();
    RunOnCores(curves_, [this] { Work(); });
    return !failed_ && std::fflush(out_) == 0;
  }

 private:
  // Curves are taken in their order, so the turn a thread waits for is always held by a thread
  // that runs.
  void Work() {
    std::vector<char> buffer;
    for (int i = next_++; i < curves_; i = next_++) {
      FormatCurve(model_, freq_, i / model_.ONodeCount + 1, i % model_.ONodeCount + 1, buffer);
      // The wait spins briefly before it sleeps: mostly it lasts one write of the other thread,
      // but a pipe to a slow reader may hold it up for long.
      for (int turn = turn_.load(std::memory_order_acquire); turn != i;
           turn = turn_.load(std::memory_order_acquire)) {
        turn_.wait(turn, std::memory_order_acquire);
      }
      if (std::fwrite(buffer.data(), 1, buffer.size(), out_) != buffer.size()) failed_ = true;
      turn_.store(i + 1, std::memory_order_release);
      turn_.notify_all();
    }
  }

  const TCircuitModel& model_;
  const TFrequencyTexts freq_;
  std::FILE* out_;
  const int curves_;
  std::atomic<int> next_{0};
  std::atomic<int> turn_{0};
  bool failed_ = false;  // written only by the thread whose turn it is
};

}  // namespace

char* CsvNumber(char* at, double x) { return std::to_chars(at, at + kCsvNumberRoom, x).ptr; }

void AppendCsvNumber(std::string& text, double x) {
  char buffer[kCsvNumberRoom];
  text.append(buffer, CsvNumber(buffer, x));
}

bool WriteResultsCsv(const TCircuitModel& model, std::FILE* out) {
  return TOrderedWriter(model, out).Run();
}
