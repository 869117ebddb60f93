#pragma once
// Runs queued handlers on background tasks, at most maxRunThreadNum at a time, in queue order.
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

namespace KVSDK {

class KVAsyncQueue {
  public:
    using KVAsyncQueueEventHandler = std::function<void()>;
    explicit KVAsyncQueue(int maxRunThreadNum)
        : maxRunThreadNum_(maxRunThreadNum < 1 ? 1 : maxRunThreadNum) {}
    ~KVAsyncQueue();

    void addAsyncTask(KVAsyncQueueEventHandler handler);
    bool IsEmpty();
    void run();
    int IsWorkingNum();

  private:
    void finished();
    int maxRunThreadNum_;
    std::mutex lockObj;
    std::deque<KVAsyncQueueEventHandler> queue_;
    int working_ = 0;
    std::vector<std::future<void>> tasks_;
    bool closing_ = false;
};

}  // namespace KVSDK
