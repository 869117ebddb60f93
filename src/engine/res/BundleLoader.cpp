/*
 * Queues file reads and asset decodes as jobs and finishes them on a later frame. A request call
 * returns its request object at once, while the job waits in a shared queue. The frame hook calls
 * onFrame, which runs, fails or keeps each job. The work itself is synchronous inside that call,
 * so a large bundle takes its time from that frame.
 */
#include "engine/res/BundleLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/FrameHook.h"

namespace engine {
namespace {
// One queued request. A finished job calls either run or fail, not both.
struct Job {
    uint64_t frame;   // frame that made the request
    double deadline;  // engine real time after which it fails
    std::function<void()> run;
    std::function<void(const std::string&)> fail;
};
struct State {
    std::deque<Job> jobs;
    FrameHook hook;
    bool paused = false;
    double defaultTimeout = 30;
    std::string contentRoot;
};
State& state() {
    static State s;
    return s;
}
std::string exeDir() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the string is built from the returned length.
    std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.find_last_of('/'));
}
}  // namespace

std::string BundleLoader::contentRoot() {
    return state().contentRoot.empty() ? exeDir() + "/content" : state().contentRoot;
}

void BundleLoader::setContentRoot(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // "/data/content//" is stored as "/data/content", since callers add their own slash; a lone
    // "/" stays. An empty path brings back the folder beside the executable.
    state().contentRoot = p;
}

std::string BundleLoader::contentUrl() { return "file://" + contentRoot() + "/"; }

bool BundleLoader::readFile(const std::string& urlOrPath, std::string& out, std::string* error) {
    std::string path = urlOrPath;
    if (path.rfind("file://", 0) == 0) {
        path = path.substr(7);
    } else if (path.find("://") != std::string::npos) {
        if (error) *error = "unsupported URL";
        return false;
    }
    // Non-blocking open and a regular-file check: a FIFO or device never stalls the frame.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file tested is the one that gets read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = "not a regular file";
        return false;
    }
    out.clear();
    // The size is only a hint for the reservation; the loop reads until end of file.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

void BundleLoader::enqueue(std::function<void()> run, std::function<void(const std::string&)> fail,
                           double timeout) {
    State& s = state();
    // reset removes the hook, so every request installs it rather than relying on an earlier one.
    s.hook.install(FramePhase::Completions, [] { onFrame(); });
    Clock& c = Engine::instance().clock();
    // The deadline is fixed now: at time 100 with timeout 0 and the default of 30 it is 130, and a
    // later change of the default does not move it.
    s.jobs.push_back(Job{c.frameCount(), c.unscaledTime() + (timeout > 0 ? timeout : s.defaultTimeout),
                         std::move(run), std::move(fail)});
}

std::shared_ptr<BundleRequest> BundleLoader::readAsync(const std::string& url, double timeoutSeconds) {
    auto req = std::make_shared<BundleRequest>(url);
    // Both functions hold the request by shared pointer, so it lives until its job is gone even if
    // the caller drops it.
    enqueue(
        [req] {
            std::string bytes, why;
            if (!readFile(req->url(), bytes, &why)) {
                req->finish(nullptr, why);  // the request names its URL
                return;
            }
            auto bundle = AssetBundle::parse(bytes, &why);
            req->finish(bundle, bundle ? "" : why);
        },
        [req](const std::string& why) { req->finish(nullptr, why); }, timeoutSeconds);
    return req;
}

std::shared_ptr<AssetRequest> BundleLoader::loadAssetAsync(const std::shared_ptr<AssetBundle>& bundle,
                                                           const std::string& assetName, AssetType type,
                                                           double timeoutSeconds) {
    auto req = std::make_shared<AssetRequest>();
    // The captured bundle pointer keeps the bundle alive while the job waits. A null bundle is
    // reported through the request like other failures.
    enqueue(
        [req, bundle, assetName, type] {
            if (!bundle) {
                req->finish(nullptr, "no bundle");
                return;
            }
            std::string why;
            AssetPtr a = bundle->loadAsset(assetName, type, &why);
            req->finish(a, a ? "" : why);
        },
        [req](const std::string& why) { req->finish(nullptr, why); }, timeoutSeconds);
    return req;
}

void BundleLoader::onFrame() {
    State& s = state();
    Clock& c = Engine::instance().clock();
    // Only the requests present now: those made by completions run in a later frame.
    size_t n = s.jobs.size();
    std::deque<Job> keep;
    // The empty test is needed because a completion may call reset, which clears the queue during
    // this loop.
    for (size_t i = 0; i < n && !s.jobs.empty(); ++i) {
        Job job = std::move(s.jobs.front());
        // Taken off the queue before it runs, since completions may add jobs to the same deque.
        s.jobs.pop_front();
        try {
            // A request made in frame 7 runs in frame 8 at the earliest, so callers can register
            // onComplete first. This test precedes the deadline, so a job that is late but able to
            // run still runs; timeouts strike jobs held back, as while paused.
            if (!s.paused && job.frame < c.frameCount()) {
                job.run();
            } else if (c.unscaledTime() > job.deadline) {
                job.fail("timed out");
            } else {
                keep.push_back(std::move(job));
            }
        } catch (const std::exception& e) {
            // The job is already off the queue and is not retried; the remaining jobs go on.
            Log::error(str("asset load completion threw: ", e.what()));
        }
    }
    // Pushing to the front in reverse restores the order: kept A, B and new C end as A, B, C.
    for (auto it = keep.rbegin(); it != keep.rend(); ++it) s.jobs.push_front(std::move(*it));
}

void BundleLoader::setDefaultTimeout(double seconds) { state().defaultTimeout = seconds > 0 ? seconds : 30; }
void BundleLoader::setPaused(bool paused) { state().paused = paused; }
size_t BundleLoader::pending() { return state().jobs.size(); }

void BundleLoader::reset() {
    State& s = state();
    // Waiting jobs are dropped without calling run or fail. The content root is kept.
    s.jobs.clear();
    s.hook.remove();
    s.paused = false;
    s.defaultTimeout = 30;
}

}  // namespace engine
