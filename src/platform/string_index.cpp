/*
 * Finds texts by FNV-1a hash with linear probing over slots_, each holding a text's number in
 * texts_ or -1.
 */
#include "platform/string_index.h"

namespace {
uint32_t Hash(const std::string& text) {  // FNV-1a
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}
}  // namespace

size_t StringIndex::SlotOf(const std::string& text) const {
  // The mask works because slots_ stays a power of two long.
  const size_t mask = slots_.size() - 1;
  size_t slot = Hash(text) & mask;
  while (slots_[slot] >= 0 && texts_[size_t(slots_[slot])] != text) slot = (slot + 1) & mask;
  return slot;
}

int StringIndex::Find(const std::string& text) const {
  return slots_.empty() ? -1 : slots_[SlotOf(text)];
}

int StringIndex::Add(const std::string& text) {
  if (const int found = Find(text); found >= 0) return found;
  // Grows before passing half full, so probing always reaches an empty slot: with 8 texts in 16
  // slots, a ninth needs 18 > 16, giving 32 slots rebuilt from texts_.
  if ((texts_.size() + 1) * 2 > slots_.size()) {
    slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, -1);
    for (size_t n = 0; n < texts_.size(); ++n) slots_[SlotOf(texts_[n])] = int32_t(n);
  }
  const int number = int(texts_.size());
  texts_.push_back(text);
  slots_[SlotOf(text)] = number;
  return number;
}
