/*
 * Passes texts to a background thread through the single slot waiting_, guarded by m_. hand fills
 * the slot and wakes run, which empties it, calls write_ with the mutex released and queues the
 * outcome for takeResults. wait and stop sleep until the slot is empty and writing_ is false.
 */
#include "framework/data/RecordWriter.h"

RecordWriter::RecordWriter(Write write, Done done) : write_(std::move(write)), done_(std::move(done)) {}

RecordWriter::~RecordWriter() { stop(); }

bool RecordWriter::hand(uint64_t ticket, std::string name, std::string text) {
    std::lock_guard<std::mutex> lock(m_);
    // A job still in the slot is dropped here, and no Result is ever queued for it.
    waiting_ = Job{ticket, std::move(name), std::move(text)};
    wake_.notify_one();
    if (thread_.joinable()) return false;
    quit_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void RecordWriter::wait() {
    std::unique_lock<std::mutex> lock(m_);
    settled_.wait(lock, [this] { return !waiting_ && !writing_; });
}

std::vector<RecordWriter::Result> RecordWriter::takeResults() {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<Result> out;
    out.swap(results_);
    return out;
}

void RecordWriter::stop() {
    std::thread t;
    {
        std::unique_lock<std::mutex> lock(m_);
        settled_.wait(lock, [this] { return !waiting_ && !writing_; });
        quit_ = true;
        wake_.notify_one();
        // Moving the handle out leaves thread_ not joinable, so a later hand starts a new thread.
        // The join comes after the unlock because run needs m_ to return.
        t = std::move(thread_);
    }
    if (t.joinable()) t.join();
    std::lock_guard<std::mutex> lock(m_);
    results_.clear();
}

void RecordWriter::run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || quit_; });
        if (!waiting_) return;  // asked to stop with nothing left
        Job job = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        bool ok = write_(job.name, job.text);
        lock.lock();
        writing_ = false;
        results_.push_back(Result{job.ticket, ok});
        if (!waiting_) settled_.notify_all();
        if (done_) {
            lock.unlock();
            done_();
            lock.lock();
        }
    }
}
