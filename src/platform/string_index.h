// A set of texts, each numbered in the order it was first added, found in constant time: an
// open-addressing hash table. The standard library's hash containers would cost the stub
// several kilobytes for the same few lines of use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class StringIndex {
 public:
  // The number of `text` (compared exactly); -1 when it has not been added.
  int Find(const std::string& text) const;
  bool Contains(const std::string& text) const { return Find(text) >= 0; }
  // Adds `text` unless it is there; its number either way.
  int Add(const std::string& text);
  size_t Size() const { return texts_.size(); }
  const std::string& Text(int number) const { return texts_[size_t(number)]; }
  void Clear() {
    texts_.clear();
    slots_.clear();
  }

 private:
  size_t SlotOf(const std::string& text) const;  // where it is, or the empty slot it would take
  std::vector<std::string> texts_;
  std::vector<int32_t> slots_;  // a number, or -1; a power of two long, at most half full
};
