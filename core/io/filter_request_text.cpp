/*
 * Parses a one-line filter description into a TFilterRequest, or into a message about the first
 * problem met. It works in two passes: each word is first stored in a slot for its field or key,
 * which makes the order of the words irrelevant and exposes contradictions. Only when every word
 * was accepted does Finish move the slots into the request, fill in defaults that depend on other
 * words, and check which keys go together. Throughout, an empty string means success, and messages
 * quote the word as the user typed it.
 */
#include "core/io/filter_request_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "core/analysis/filter_messages.h"
#include "core/base/messages.h"
#include "core/model/number_utils.h"

namespace {

// A word without "=": the field it sets and the value.
enum class TWordField { Approximation, Kind, Realisation, Series };

struct TWord {
  const char* text;
  TWordField field;
  int value;
};

// Synonyms carry the same value, so a German and an English word for one choice agree with each
// other. The texts must be lower case, because the input is lowered before the comparison.
constexpr TWord kWords[] = {
    {"butterworth", TWordField::Approximation, static_cast<int>(TFilterApproximation::Butterworth)},
    {"tschebyscheff", TWordField::Approximation, static_cast<int>(TFilterApproximation::Chebyshev)},
    {"chebyshev", TWordField::Approximation, static_cast<int>(TFilterApproximation::Chebyshev)},
    {"bessel", TWordField::Approximation, static_cast<int>(TFilterApproximation::Bessel)},
    {"bessel-laufzeit", TWordField::Approximation,
     static_cast<int>(TFilterApproximation::BesselDelay)},
    {"bessel-delay", TWordField::Approximation,
     static_cast<int>(TFilterApproximation::BesselDelay)},
    {"linkwitz-riley", TWordField::Approximation,
     static_cast<int>(TFilterApproximation::LinkwitzRiley)},
    {"tiefpass", TWordField::Kind, static_cast<int>(TFilterKind::LowPass)},
    {"lowpass", TWordField::Kind, static_cast<int>(TFilterKind::LowPass)},
    {"hochpass", TWordField::Kind, static_cast<int>(TFilterKind::HighPass)},
    {"highpass", TWordField::Kind, static_cast<int>(TFilterKind::HighPass)},
    {"bandpass", TWordField::Kind, static_cast<int>(TFilterKind::BandPass)},
    {"bandsperre", TWordField::Kind, static_cast<int>(TFilterKind::BandStop)},
    {"bandstop", TWordField::Kind, static_cast<int>(TFilterKind::BandStop)},
    {"sallen-key", TWordField::Realisation, static_cast<int>(TFilterRealisation::SallenKey)},
    {"sallen-key-gleich", TWordField::Realisation,
     static_cast<int>(TFilterRealisation::SallenKeyEqual)},
    {"sallen-key-equal", TWordField::Realisation,
     static_cast<int>(TFilterRealisation::SallenKeyEqual)},
    {"mfb", TWordField::Realisation, static_cast<int>(TFilterRealisation::MultipleFeedback)},
    {"lc", TWordField::Realisation, static_cast<int>(TFilterRealisation::Ladder)},
    {"e6", TWordField::Series, static_cast<int>(TValueSeries::E6)},
    {"e12", TWordField::Series, static_cast<int>(TValueSeries::E12)},
    {"e24", TWordField::Series, static_cast<int>(TValueSeries::E24)},
    {"e48", TWordField::Series, static_cast<int>(TValueSeries::E48)},
    {"e96", TWordField::Series, static_cast<int>(TValueSeries::E96)},
};

// The keys of "key=value"; q and bw, r and c set one field each.
enum class TKey { N, Fc, Q, Bw, Ripple, Ap, As, Fs, R, C, A, Fg };
// The order must match TKey: a position in this table is cast to TKey and also indexes keys_ and
// keyWords_.
constexpr const char* kKeys[] = {"n",  "fc", "q", "bw", "ripple", "ap",
                                 "as", "fs", "r", "c",  "a",      "fg"};
constexpr int kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A number with an SI prefix, a point or a comma, and u for µ.
std::optional<double> Number(std::string text) {
  // "2,2u" becomes "2.2u" and then "2.2µ", the form handed to the prefix parser. Just a final
  // lower-case u is replaced.
  std::replace(text.begin(), text.end(), ',', '.');
  if (!text.empty() && text.back() == 'u') text.replace(text.size() - 1, 1, "µ");
  double value = 0;
  if (text.empty() || !PrefixStrToFloat(text, '.', value)) return std::nullopt;
  return value;
}

class TRequestReader {
 public:
  std::string Word(const std::string& word);
  std::string Finish();
  const TFilterRequest& Request() const { return request_; }

 private:
  std::string Pair(const std::string& word, const std::string& key, const std::string& value);
  std::string Finish(bool band);
  std::string FinishPass();

  TFilterRequest request_;
  // One slot per TWordField, indexed by its value; an empty slot means that no such word was
  // given, which Finish needs to know to choose a default.
  std::optional<int> fields_[4];
  std::optional<double> keys_[kKeyCount];
  // The words as typed, kept so that Finish can still quote them in its messages.
  std::string keyWords_[kKeyCount];

  const std::optional<double>& Key(TKey key) const { return keys_[static_cast<int>(key)]; }
  const std::string& KeyWord(TKey key) const { return keyWords_[static_cast<int>(key)]; }
  // The value of the field's word, or `otherwise` when none was given.
  template <typename T>
  T Field(TWordField field, T otherwise) const {
    const std::optional<int>& value = fields_[static_cast<int>(field)];
    return value ? static_cast<T>(*value) : otherwise;
  }
};

std::string TRequestReader::Word(const std::string& word) {
  const std::string lower = Lower(word);
  const std::size_t equals = lower.find('=');
  if (equals != std::string::npos) {
    // The key comes from the lowered text but the value from the original, since case matters in
    // SI prefixes (m and M). The position fits both because Lower keeps the length.
    return Pair(word, lower.substr(0, equals), word.substr(equals + 1));
  }
  for (const TWord& w : kWords) {
    if (lower != w.text) continue;
    std::optional<int>& field = fields_[static_cast<int>(w.field)];
    // Repeating a choice is harmless: "lowpass tiefpass" passes, while "lowpass highpass" is
    // reported at the second word.
    if (field && *field != w.value) return msg::Format(msg::kRequestTwice, word);
    field = w.value;
    return "";
  }
  return msg::Format(msg::kRequestUnknownWord, word);
}

std::string TRequestReader::Pair(const std::string& word, const std::string& key,
                              const std::string& value) {
  // Both spellings share one slot, so "f0=1k fc=1k" counts as given twice. Unlike the plain words,
  // a repeated key is refused even with an equal value.
  const std::string name = key == "f0" ? "fc" : key;
  const auto* at = std::find_if(std::begin(kKeys), std::end(kKeys),
                                [&name](const char* k) { return name == k; });
  if (at == std::end(kKeys)) return msg::Format(msg::kRequestUnknownWord, word);
  const int index = static_cast<int>(at - std::begin(kKeys));
  if (keys_[index]) return msg::Format(msg::kRequestTwice, word);
  const std::optional<double> number = Number(value);
  // The limit keeps the later cast of n to int in range. Prefixes are resolved by then: n=4
  // passes, n=2,5 is not whole, and n=1M reaches the limit and fails.
  const bool whole = number && std::trunc(*number) == *number && std::abs(*number) < 1E6;
  if (!number || (static_cast<TKey>(index) == TKey::N && !whole)) {
    return msg::Format(msg::kRequestBadNumber, word);
  }
  keys_[index] = number;
  keyWords_[index] = word;
  return "";
}

// Kind has to be settled before the realisation, whose default depends on it, and Fc before the
// band branch, which divides it by the bandwidth.
std::string TRequestReader::Finish() {
  request_.Approximation = Field(TWordField::Approximation, request_.Approximation);
  request_.Kind = Field(TWordField::Kind, request_.Kind);
  request_.Series = Field(TWordField::Series, request_.Series);
  const bool band = request_.Kind == TFilterKind::BandPass || request_.Kind == TFilterKind::BandStop;
  request_.Realisation = Field(TWordField::Realisation, band ? TFilterRealisation::MultipleFeedback
                                                          : TFilterRealisation::SallenKey);
  if (Key(TKey::R) && Key(TKey::C)) return msg::Format(msg::kRequestTwice, KeyWord(TKey::C));
  if (Key(TKey::C)) {
    request_.StartIsCapacitor = true;
    request_.StartValue = *Key(TKey::C);
  }
  // After c=10n there is no R here, so value_or keeps the capacitor value set just above.
  request_.StartValue = Key(TKey::R).value_or(request_.StartValue);
  request_.OpGain = Key(TKey::A).value_or(request_.OpGain);
  request_.OpFg = Key(TKey::Fg).value_or(request_.OpFg);
  if (!Key(TKey::Fc)) return msg::kRequestNoFrequency;
  request_.Fc = *Key(TKey::Fc);
  // The attenuations ap and as describe a requirement at the stop frequency, so without fs they
  // are refused rather than silently dropped.
  if (!Key(TKey::Fs)) {
    for (TKey key : {TKey::Ap, TKey::As}) {
      if (Key(key)) return msg::Format(msg::kRequestWithoutStop, KeyWord(key));
    }
  }
  return Finish(band);
}

std::string TRequestReader::Finish(bool band) {
  if (!band) {
    for (TKey key : {TKey::Q, TKey::Bw}) {
      if (Key(key)) return msg::Format(msg::kRequestOnlyBand, KeyWord(key));
    }
    return FinishPass();
  }
  if (Key(TKey::Q) && Key(TKey::Bw)) return msg::Format(msg::kRequestTwice, KeyWord(TKey::Bw));
  if (!Key(TKey::Q) && !Key(TKey::Bw)) return msg::kRequestNoQ;
  // Exactly one of the two is present here. For example, fc=1k with bw=200 gives Q = 1000 / 200 =
  // 5.
  request_.Q = Key(TKey::Q) ? *Key(TKey::Q) : request_.Fc / *Key(TKey::Bw);
  request_.Order = static_cast<int>(Key(TKey::N).value_or(2));
  // A StopFreq of 0 stands for no fs given; the order stays the given n, or 2, either way.
  request_.Requirement.StopFreq = Key(TKey::Fs).value_or(0);
  return "";
}

// Low-pass and high-pass designs get their order in one of two exclusive ways: directly from n, or
// through a Requirement built from fs and as. In the second case Order is left as it was.
std::string TRequestReader::FinishPass() {
  const bool chebyshev = request_.Approximation == TFilterApproximation::Chebyshev;
  if (Key(TKey::Ripple) && !chebyshev) {
    return msg::Format(msg::kRequestOnlyChebyshev, KeyWord(TKey::Ripple));
  }
  request_.RippleDb = Key(TKey::Ripple).value_or(request_.RippleDb);
  if (!Key(TKey::Fs)) {
    if (!Key(TKey::N)) return msg::kRequestNoOrder;
    request_.Order = static_cast<int>(*Key(TKey::N));
    return "";
  }
  // With fs present, n would fix the order a second time, so the fs word is reported.
  if (Key(TKey::N)) return msg::Format(msg::kRequestTwice, KeyWord(TKey::Fs));
  if (!Key(TKey::As)) return msg::kRequestNoStopDb;
  // A Chebyshev's ripple is its attenuation at the pass band's edge.
  if (chebyshev && Key(TKey::Ripple) && Key(TKey::Ap) && *Key(TKey::Ripple) != *Key(TKey::Ap)) {
    return msg::Format(msg::kRequestTwice, KeyWord(TKey::Ap));
  }
  // RippleDb was settled above, so it can stand in for a missing ap. For a Chebyshev, "ripple=1
  // as=40 fs=2k" gives {1, 40, 2000}; a Butterworth with the same as and fs gives {3, 40, 2000}.
  request_.Requirement = {Key(TKey::Ap).value_or(chebyshev ? request_.RippleDb : 3), *Key(TKey::As),
                       *Key(TKey::Fs)};
  return "";
}

}  // namespace

// Stops at the first word that fails, before Finish runs, so the request then still holds its
// defaults. An error from Finish can leave it partly filled; callers have to look at Error before
// using Request.
TFilterRequestRead ReadFilterRequest(const std::string& text) {
  TRequestReader reader;
  std::istringstream words(text);
  std::string word;
  TFilterRequestRead read;
  while (read.Error.empty() && words >> word) read.Error = reader.Word(word);
  if (read.Error.empty()) read.Error = reader.Finish();
  read.Request = reader.Request();
  return read;
}
