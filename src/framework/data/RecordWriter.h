#pragma once
// The save record's writer thread. The main thread hands it the encoded record and goes on with the
// frame; the thread writes one text at a time, in the order handed, and a text handed while an older
// one still waits replaces it (only the newest record matters). What each write came to waits for the
// main thread to take it.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class RecordWriter {
  public:
    // Runs on the writer thread: writes text whole under name, true when it is on disk.
    using Write = std::function<bool(const std::string& name, const std::string& text)>;
    // Runs on the writer thread after each write, unlocked; it may only hand work to the main thread.
    using Done = std::function<void()>;
    struct Result {
        uint64_t ticket;
        bool ok;
    };

    RecordWriter(Write write, Done done);
    // Writes what still waits, then stops the thread.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Hands a text to write; ticket names it in the results. Starts the thread when it is not running
    // (true then).
    bool hand(uint64_t ticket, std::string name, std::string text);
    // Blocks until nothing waits or is being written.
    void wait();
    // The writes finished since the last call, oldest first.
    std::vector<Result> takeResults();
    // Waits, stops the thread (the next hand starts it again) and forgets the results.
    void stop();

  private:
    struct Job {
        uint64_t ticket;
        std::string name;
        std::string text;
    };
    void run();

    Write write_;
    Done done_;
    std::mutex m_;
    std::condition_variable wake_;     // a job waits, or the thread is to stop
    std::condition_variable settled_;  // nothing waits or is being written
    std::optional<Job> waiting_;
    bool writing_ = false;
    bool quit_ = false;
    std::vector<Result> results_;
    std::thread thread_;
};
