#pragma once

#include <array>
#include <cassert>
#include <cstddef>

// A fixed array indexed Lo..Hi, so that code can count in the circuit's own (mostly 1-based)
// index ranges. Indexes are checked in debug builds.
template <typename T, int Lo, int Hi>
class TRangeArray {
 public:
  static constexpr int Low = Lo;
  static constexpr int High = Hi;

  T& operator[](int i) {
    assert(i >= Lo && i <= Hi);
    return items_[static_cast<std::size_t>(i - Lo)];
  }
  const T& operator[](int i) const {
    assert(i >= Lo && i <= Hi);
    return items_[static_cast<std::size_t>(i - Lo)];
  }

  T* data() { return items_.data(); }
  const T* data() const { return items_.data(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  bool operator==(const TRangeArray&) const = default;

 private:
  std::array<T, Hi - Lo + 1> items_{};
};
