#pragma once
// A configuration list: rows in file order, read by position.
#include <cstddef>
#include <vector>

namespace db {

template <typename V>
class ArrBase {
  public:
    using value_type = V;

    // The element at the index, or null when the index is below 0 or not below the length.
    const V* get(long long index) const {
        if (index < 0 || index >= static_cast<long long>(items_.size())) return nullptr;
        return &items_[static_cast<size_t>(index)];
    }
    void add(V value) { items_.push_back(std::move(value)); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<V> items_;
};

}  // namespace db
