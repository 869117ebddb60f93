#pragma once
// A map from text keys that iterates in the order entries were added, where a removal frees its
// position and the next addition takes the most recently freed one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V>
class SlotOrderMap {
  public:
    V* find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second]->second;
    }
    const V* find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second]->second;
    }
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }

    // Replaces the value in place, or adds the key at the last freed position (else at the end).
    void set(const std::string& key, V value) {
        if (V* v = find(key)) {
            *v = std::move(value);
            return;
        }
        size_t at;
        if (!free_.empty()) {
            at = free_.back();
            free_.pop_back();
            entries_[at].emplace(key, std::move(value));
        } else {
            at = entries_.size();
            entries_.emplace_back(std::in_place, key, std::move(value));
        }
        index_[key] = at;
    }

    bool erase(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_[it->second].reset();
        free_.push_back(it->second);
        index_.erase(it);
        return true;
    }

    void clear() {
        entries_.clear();
        free_.clear();
        index_.clear();
    }

    // Visits the entries in map order.
    void forEach(const std::function<void(const std::string&, V&)>& fn) {
        for (auto& e : entries_)
            if (e) fn(e->first, e->second);
    }
    void forEach(const std::function<void(const std::string&, const V&)>& fn) const {
        for (const auto& e : entries_)
            if (e) fn(e->first, e->second);
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& e : entries_)
            if (e) out.push_back(e->first);
        return out;
    }

  private:
    std::vector<std::optional<std::pair<std::string, V>>> entries_;
    std::vector<size_t> free_;
    std::unordered_map<std::string, size_t> index_;
};
