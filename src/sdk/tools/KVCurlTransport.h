#pragma once
// The default transport: one worker thread per request (libcurl easy interface, time-outs set);
// completions are posted to the engine's main thread. The destructor waits for the workers, which
// the time-outs bound.
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "sdk/tools/KVHttpTransport.h"

namespace KVSDK {

class KVCurlTransport : public KVHttpTransport {
public:
    KVCurlTransport();
    ~KVCurlTransport() override;
    void send(const KVHttpRequest& request, Done done) override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> finished;
    };
    void reap(bool all);
    std::mutex mutex_;
    std::list<Worker> workers_;
};

}  // namespace KVSDK
