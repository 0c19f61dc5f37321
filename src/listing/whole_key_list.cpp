#include "listing/whole_key_list.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "listing/grown_block.h"

namespace pairlist::listing {

namespace {

constexpr std::size_t kFirstSlots = 4096;
constexpr std::size_t kFirstBytes = 64 * 1024;

}  // namespace

template <WholeForm kForm>
WholeKeyList<kForm>::WholeKeyList()
    : slots_(static_cast<Slot*>(std::malloc(kFirstSlots * sizeof(Slot)))),
      slotCapacity_(kFirstSlots),
      bytes_(static_cast<char*>(std::malloc(kFirstBytes))),
      byteCapacity_(kFirstBytes) {
  if (slots_ == nullptr || bytes_ == nullptr) {
    std::free(slots_);
    std::free(bytes_);
    throw std::bad_alloc();
  }
  slots_[0] = {};
}

template <WholeForm kForm>
WholeKeyList<kForm>::~WholeKeyList() {
  std::free(slots_);
  std::free(bytes_);
}

template <WholeForm kForm>
void WholeKeyList<kForm>::store(std::string_view line, std::size_t keyStart, std::size_t keyLength,
                                PackedKey packed) {
  const std::string_view bytes = kForm == WholeForm::Keys ? line.substr(keyStart, keyLength) : line;
  if (count_ + 1 == slotCapacity_) growBlock(slots_, slotCapacity_, slotCapacity_ + 1);
  if (bytes.size() > byteCapacity_ - used_) growBlock(bytes_, byteCapacity_, used_ + bytes.size());
  if (!bytes.empty()) std::memcpy(bytes_ + used_, bytes.data(), bytes.size());
  Slot& slot = slots_[count_];
  slot.packed = packed;
  slot.place = static_cast<std::uint64_t>(used_) << kLengthBits | bytes.size();
  if constexpr (kForm == WholeForm::Lines) {
    slot.key = static_cast<std::uint64_t>(keyStart) << kLengthBits | keyLength;
  }
  used_ += bytes.size();
  slots_[++count_] = {};
}

template class WholeKeyList<WholeForm::Keys>;
template class WholeKeyList<WholeForm::Lines>;

}  // namespace pairlist::listing
