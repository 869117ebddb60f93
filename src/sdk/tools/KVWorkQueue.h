#pragma once
// A first-in first-out work queue served by a background worker: items go to the UserWork handlers,
// one after another (WorkSequential) or each on a task of its own. Handlers must not touch
// main-thread objects. The destructor waits for the work in progress.
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace KVSDK {

template <typename T>
class KVWorkQueue {
  public:
    using Handler = std::function<void(KVWorkQueue&, const T&)>;
    KVWorkQueue() = default;
    explicit KVWorkQueue(size_t) {}
    ~KVWorkQueue() {
        std::thread t;
        {
            std::lock_guard<std::mutex> lock(lockObj);
            t = std::move(worker_);
        }
        if (t.joinable()) t.join();
        for (auto& f : tasks_) f.wait();
    }

    void EnqueueItem(T item) {
        std::thread old;
        {
            std::lock_guard<std::mutex> lock(lockObj);
            queue_.push_back(std::move(item));
            if (IsWorking) return;
            IsWorking = true;  // set under the same lock as the emptiness test: no item is left behind
            old = std::move(worker_);
            worker_ = std::thread([this] { doUserWork(); });
        }
        if (old.joinable()) old.join();
    }
    bool IsEmpty() {
        std::lock_guard<std::mutex> lock(lockObj);
        return queue_.empty();
    }
    bool WorkSequential = true;
    void addUserWork(Handler h) {
        std::lock_guard<std::mutex> lock(lockObj);
        handlers_.push_back(std::move(h));
    }

  private:
    void doUserWork() {
        while (true) {
            T item;
            std::vector<Handler> handlers;
            bool sequential;
            {
                std::lock_guard<std::mutex> lock(lockObj);
                if (queue_.empty()) {
                    IsWorking = false;
                    return;
                }
                item = std::move(queue_.front());
                queue_.pop_front();
                handlers = handlers_;
                sequential = WorkSequential;
            }
            if (item == T{}) continue;
            if (sequential) {
                for (auto& h : handlers) h(*this, item);
            } else {
                auto f = std::async(std::launch::async, [this, handlers, item] {
                    for (auto& h : handlers) h(*this, item);
                });
                std::lock_guard<std::mutex> lock(lockObj);
                tasks_.push_back(std::move(f));
            }
        }
    }
    std::mutex lockObj;
    std::deque<T> queue_;
    std::vector<Handler> handlers_;
    bool IsWorking = false;
    std::thread worker_;
    std::vector<std::future<void>> tasks_;
};

}  // namespace KVSDK
