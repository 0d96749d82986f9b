#pragma once

#include <cstdint>
#include <initializer_list>

// A set of the members of a small enumeration (at most 32 members), one bit per member in the
// order of declaration.
template <typename E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> members) {
    for (E e : members) bits_ |= Bit(e);
  }

  constexpr bool Has(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr uint32_t Bits() const { return bits_; }

  constexpr TEnumSet operator+(TEnumSet other) const { return FromBits(bits_ | other.bits_); }
  constexpr TEnumSet operator+(E e) const { return FromBits(bits_ | Bit(e)); }
  constexpr bool operator==(const TEnumSet&) const = default;

  static constexpr TEnumSet FromBits(uint32_t bits) {
    TEnumSet s;
    s.bits_ = bits;
    return s;
  }

 private:
  static constexpr uint32_t Bit(E e) { return uint32_t{1} << static_cast<unsigned>(e); }

  uint32_t bits_ = 0;
};
