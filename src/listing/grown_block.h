// The sort path's lists keep their slots and bytes in blocks of plain items that realloc grows:
// for a large block the C library moves its pages instead of copying the bytes, and a block at
// the end of the heap just grows.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace pairlist::listing {

// Doubles `block`, of `capacity` items, until it holds `needed`; std::bad_alloc when the memory
// is not there, as any allocation.
template <typename T>
void growBlock(T*& block, std::size_t& capacity, std::size_t needed) {
  static_assert(std::is_trivially_copyable_v<T>, "realloc moves the items as bytes");
  std::size_t grown = capacity;
  while (grown < needed) grown *= 2;
  void* moved = std::realloc(block, grown * sizeof(T));
  if (moved == nullptr) throw std::bad_alloc();
  block = static_cast<T*>(moved);
  capacity = grown;
}

// A block of plain items that a list owns: its first `first` items allocated at once
// (std::bad_alloc when the memory is not there), grown by growBlock, freed with the list.
template <typename T>
struct OwnedBlock {
  explicit OwnedBlock(std::size_t first)
      : items(static_cast<T*>(std::malloc(first * sizeof(T)))), capacity(first) {
    if (items == nullptr) throw std::bad_alloc();
  }
  ~OwnedBlock() { std::free(items); }
  OwnedBlock(const OwnedBlock&) = delete;
  OwnedBlock& operator=(const OwnedBlock&) = delete;

  void grow(std::size_t needed) { growBlock(items, capacity, needed); }

  T* items;
  std::size_t capacity;
};

}  // namespace pairlist::listing
