#pragma once
// A map from a pair of object ids to a number (the contacts' slots), open addressed with linear
// probing. Erasing shifts the entries after the hole back, so lookups never wade through tombstones.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairIndex {
  public:
    // The pair's number, or null when the pair is not in.
    int* find(uint64_t a, uint64_t b) {
        if (size_ == 0) return nullptr;
        for (size_t i = home(a, b);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.value < 0) return nullptr;
            if (s.a == a && s.b == b) return &s.value;
        }
    }
    const int* find(uint64_t a, uint64_t b) const { return const_cast<PairIndex*>(this)->find(a, b); }

    // Adds a pair that is not in yet; value >= 0.
    void insert(uint64_t a, uint64_t b, int value) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(a, b);
        while (slots_[i].value >= 0) i = (i + 1) & mask_;
        slots_[i] = {a, b, value};
        ++size_;
    }

    void erase(uint64_t a, uint64_t b) {
        if (size_ == 0) return;
        size_t hole = home(a, b);
        for (;; hole = (hole + 1) & mask_) {
            if (slots_[hole].value < 0) return;
            if (slots_[hole].a == a && slots_[hole].b == b) break;
        }
        // Later entries of the run move into the hole unless their home lies after it.
        for (size_t j = (hole + 1) & mask_; slots_[j].value >= 0; j = (j + 1) & mask_) {
            size_t k = home(slots_[j].a, slots_[j].b);
            bool stays = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
            if (stays) continue;
            slots_[hole] = slots_[j];
            hole = j;
        }
        slots_[hole].value = -1;
        --size_;
    }

    void clear() {
        for (Slot& s : slots_) s.value = -1;
        size_ = 0;
    }
    size_t size() const { return size_; }

  private:
    struct Slot {
        uint64_t a = 0, b = 0;
        int value = -1;  // -1: empty
    };
    size_t home(uint64_t a, uint64_t b) const {
        uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E5ABull) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return static_cast<size_t>(h) & mask_;
    }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        size_ = 0;
        for (const Slot& s : old)
            if (s.value >= 0) insert(s.a, s.b, s.value);
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;
};

}  // namespace engine
