/*
 * Callers append handlers and run() starts them while fewer than the allowed number are working.
 * Each task ends in finished(), which frees its slot and calls run() again, so the queue drains
 * itself. All shared state is guarded by lockObj.
 */
#include "sdk/tools/KVAsyncQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace KVSDK {

KVAsyncQueue::~KVAsyncQueue() {
    std::vector<std::future<void>> tasks;
    {
        std::lock_guard<std::mutex> lock(lockObj);
        closing_ = true;
        queue_.clear();
    }
    // Tasks may still append while they finish; take them until none is left.
    while (true) {
        {
            std::lock_guard<std::mutex> lock(lockObj);
            tasks.swap(tasks_);
        }
        if (tasks.empty()) break;
        // Waiting happens without lockObj, because a finishing task needs that lock in finished().
        for (auto& t : tasks) t.wait();
        tasks.clear();
    }
}

void KVAsyncQueue::addAsyncTask(KVAsyncQueueEventHandler handler) {
    {
        std::lock_guard<std::mutex> lock(lockObj);
        queue_.push_back(std::move(handler));
    }
    // The lock is released first: run() takes the same non-recursive mutex.
    run();
}

bool KVAsyncQueue::IsEmpty() {
    std::lock_guard<std::mutex> lock(lockObj);
    return queue_.empty();
}

int KVAsyncQueue::IsWorkingNum() {
    std::lock_guard<std::mutex> lock(lockObj);
    return working_;
}

void KVAsyncQueue::run() {
    std::lock_guard<std::mutex> lock(lockObj);
    while (!closing_ && working_ < maxRunThreadNum_ && !queue_.empty()) {
        auto handler = std::move(queue_.front());
        queue_.pop_front();
        ++working_;
        // The future must be kept: a discarded std::async future blocks until its task ends, here
        // with lockObj held.
        tasks_.push_back(std::async(std::launch::async, [this, handler] {
            try {
                handler();
            } catch (const std::exception& e) {
                engine::Log::error(std::string("hanler run 发生错误") + e.what());
            }
            finished();
        }));
    }
}

void KVAsyncQueue::finished() {
    {
        std::lock_guard<std::mutex> lock(lockObj);
        --working_;
    }
    run();
}

}  // namespace KVSDK
