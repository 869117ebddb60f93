/*
 * Steps load jobs through engine frames by hand and checks the progress they report, the order of
 * their calls and the result they end with. Each test sets callbacks, adds its work, starts the
 * job with loadAll and, where calls are queued, advances with frames(n). Preloads and the child
 * job hand their done functions to the test, which decides when each wait ends. Results come back
 * through locals captured by reference.
 */
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "CoreFixture.h"
#include "framework/core/TaskManager.h"

namespace {

using TaskManagerTest = CoreFixture;

TEST_F(TaskManagerTest, WorkedProgressExampleWithPreloadsAndAChildJob) {
    auto job = TaskManager::create("t");
    std::vector<float> progress;
    std::optional<bool> result;
    // The total weight is 9: two preloads at 1 each and calls of 1, 5 and 1. Multiplying by 9
    // turns each reported share into whole units.
    job->setLoadingCallback([&](bool ok) { result = ok; }, [&](float p) { progress.push_back(p * 9); });
    std::vector<std::function<void()>> pending;
    job->addResLoad("a", [&](std::function<void()> done) { pending.push_back(done); });
    job->addResLoad("b", [&](std::function<void()> done) { pending.push_back(done); });
    std::vector<uint64_t> callFrames;
    auto frame = [] { return engine::Engine::instance().clock().frameCount(); };
    std::shared_ptr<TaskManager> child;
    SuccessCallback childDone;
    job->addCall([&](SuccessCallback done) { callFrames.push_back(frame()), done(true); }, 1);
    job->addCall(
        [&](SuccessCallback done) {
            callFrames.push_back(frame());
            child = TaskManager::create();
            // With the job as parent, the child's progress fills the weight of the running call:
            // 3/9 plus 5/9 of the child's share, so a finished child brings the job to 8/9.
            child->setParent(job);
            child->addCall([&](SuccessCallback d) { childDone = d; }, 1);
            child->setLoadingCallback(done);
            child->loadAll();
        },
        5);
    job->addCall([&](SuccessCallback done) { callFrames.push_back(frame()), done(false); }, 1);
    job->loadAll();
    job->loadAll();          // starts once
    job->addPrefab("late");  // ignored once loading
    ASSERT_EQ(pending.size(), 2u);
    pending[0]();
    pending[0]();  // a second report of the same preload counts once
    pending[1]();
    frames(3);
    // An ASSERT, since calling an empty std::function on the next line would throw
    // std::bad_function_call.
    ASSERT_TRUE(childDone);
    childDone(true);
    frames(5);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);  // a call's false result does not fail the job
    // 1/9, 2/9 preloads; 2/9 call 0; 3/9 call 1 (child at 0 → 3/9, then 1 → 8/9); 8/9 call 2; 1.
    std::vector<float> want = {1, 2, 2, 3, 3, 8, 8, 9};
    ASSERT_EQ(progress.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(progress[i], want[i], 1e-4) << i;
    ASSERT_EQ(callFrames.size(), 3u);
    EXPECT_LT(callFrames[0], callFrames[1]);
    EXPECT_LT(callFrames[1], callFrames[2]);
    EXPECT_TRUE(job->isLoaded);
    EXPECT_TRUE(job->destroyed);
}

TEST_F(TaskManagerTest, EmptyJobCompletesInsideLoadAll) {
    auto job = TaskManager::create();
    std::vector<float> progress;
    std::optional<bool> result;
    job->setLoadingCallback([&](bool ok) { result = ok; }, [&](float p) { progress.push_back(p); });
    // No frame is stepped in this test, so both callbacks must run before loadAll returns, with 1
    // as the single progress report.
    job->loadAll();
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    EXPECT_EQ(result, std::optional<bool>(true));
}

TEST_F(TaskManagerTest, ThrowingCallEndsTheJobWithFalse) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    auto job = TaskManager::create();
    std::optional<bool> result;
    bool laterRan = false;
    job->setLoadingCallback([&](bool ok) { result = ok; });
    job->addCall([](SuccessCallback) { throw std::runtime_error("x"); }, 1);
    // Three frames would be enough to reach this call, but the exception before it ends the queue.
    job->addCall([&](SuccessCallback d) { laterRan = true, d(true); }, 1);
    job->loadAll();
    frames(3);
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_FALSE(laterRan);
}

}  // namespace
