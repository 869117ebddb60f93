#pragma once
// Something that completes on a later frame, on the main thread: poll isDone() once per frame or
// register onComplete.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    // Runs fn once the operation is done (at once when it already is).
    void onComplete(std::function<void()> fn) {
        if (done_) {
            fn();
        } else {
            waiters_.push_back(std::move(fn));
        }
    }

  protected:
    void complete(std::string error) {
        if (done_) return;
        done_ = true;
        error_ = std::move(error);
        auto waiters = std::move(waiters_);
        for (auto& w : waiters) w();
    }

  private:
    bool done_ = false;
    std::string error_;
    std::vector<std::function<void()>> waiters_;
};

}  // namespace engine
