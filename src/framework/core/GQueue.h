/*
 * Keeps items in a circular vector: head is the oldest, tail the next free slot, and both wrap at
 * maxLen. A full fixed queue refuses new items, while a growing one moves to a larger vector
 * first.
 */
#pragma once
// Ring-buffer queue, growing or fixed; the bus keeps its event queues in it.
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

template <typename T>
class GQueue {
  public:
    static constexpr int MAX_ARRAY_SIZE = 2147483639;

    GQueue() : GQueue(128, true) {}
    explicit GQueue(int max) : GQueue(max, false) {}
    // Growth adds maxLen / 2, which is 0 for a length of 1, so a growing queue starts with at
    // least 2 slots.
    GQueue(int max, bool autoGrow) : autoGrow(autoGrow), maxLen(std::max(max, autoGrow ? 2 : 0)) {
        queue.resize(maxLen);
    }

    int size() const { return count; }
    int max() const { return maxLen; }

    bool enqueue(T obj) {
        if (autoGrow) {
            // Grows one slot early: with 128 slots, the enqueue at count 127 makes it 192.
            if (count >= maxLen - 1) grow();
        } else if (count >= maxLen) {
            return false;
        }
        queue[tail] = std::move(obj);
        ++count;
        tail = (tail + 1) % maxLen;
        return true;
    }

    T peek() const { return count == 0 ? T() : queue[head]; }

    T dequeue() {
        if (count == 0) return T();
        T obj = std::move(queue[head]);
        // Releases what the item held now, not when the slot is reused.
        queue[head] = T();
        head = (head + 1) % maxLen;
        --count;
        return obj;
    }

    void grow() {
        int len = hugeLen(static_cast<long long>(maxLen) + maxLen / 2);
        std::vector<T> next(len);
        // Unwraps the ring so that the oldest item lands at index 0.
        for (int i = 0; i < count; ++i) next[i] = std::move(queue[(head + i) % maxLen]);
        queue.swap(next);
        maxLen = len;
        head = 0;
        tail = count == maxLen ? 0 : count;
    }

    static int hugeLen(long long len) {
        if (len < 0) throw std::bad_alloc();
        return static_cast<int>(std::min<long long>(len, MAX_ARRAY_SIZE));
    }

    void clear() {
        head = tail = count = 0;
        for (auto& slot : queue) slot = T();
    }

    T indexOf(int idx) const {
        if (idx < 0 || idx >= count) return T();
        return queue[(head + idx) % maxLen];
    }

  private:
    bool autoGrow;
    int maxLen;
    int tail = 0;
    int head = 0;
    int count = 0;
    std::vector<T> queue;
};
