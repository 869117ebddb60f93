/*
 * Exercises the object pool, the state machine, two triangulators and the basic file helpers. The
 * pool manager is a singleton, so the fixture resets it before and after each of its tests. The
 * fixture also collects log lines, because some refusals show up there and not in a return value.
 * The file test needs no fixture and works in its own temporary folder.
 */
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "framework/core/PoolManager.h"
#include "framework/core/SimpleFSM.h"
#include "framework/core/Triangulation.h"
#include "framework/core/Triangulator.h"

namespace {

// Counts the pool's calls, so a test can tell a newly made object from one taken out of the cache.
struct Pooled : ReuseImp {
    int inits = 0, reuses = 0, unuses = 0;
    void init() override { ++inits; }
    void reuse() override { ++reuses; }
    void unuse() override { ++unuses; }
};

struct UnusedHelpers : CoreFixture {
    void SetUp() override {
        CoreFixture::SetUp();
        PoolManager::Inst().reset();
        // Installed after the base SetUp, so logs starts with the test's own messages.
        engine::Log::setSink([this](engine::LogLevel, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        PoolManager::Inst().reset();
        CoreFixture::TearDown();
    }
    std::vector<std::string> logs;
};

TEST_F(UnusedHelpers, PoolManagerLimitsOverloadAndDoublePut) {
    PoolManager& pm = PoolManager::Inst();
    auto auto1 = pm.get<Pooled>("unregistered");
    ASSERT_NE(auto1, nullptr);  // registered on the fly with 1000 and overload
    EXPECT_EQ(auto1->poolKey, "__default_pool_key__");

    pm.register_("p", 2, false);
    // Had this second registration been accepted, the limit would be 5 with overload, and the
    // third get below would return an object.
    pm.register_("p", 5, true);  // refused
    auto a = pm.get<Pooled>("p", "k"), b = pm.get<Pooled>("p", "k");
    EXPECT_EQ(pm.get<Pooled>("p", "k"), nullptr);  // two out, no overload
    EXPECT_TRUE(pm.put(a));
    // Caching the same object twice would let two later gets hand it to two users at once.
    EXPECT_FALSE(pm.put(a));  // already cached
    auto again = pm.get<Pooled>("p", "k");
    EXPECT_EQ(again, a);
    // a has been taken out twice but reused once: the first get creates and inits it, and reuse
    // runs when it comes back from the cache.
    EXPECT_EQ(a->reuses, 1);
    EXPECT_EQ(a->inits, 1);
    // Full stack: the node is disposed but still counted as returned.
    pm.register_("small", 0, true);
    auto s = pm.get<Pooled>("small", "x");
    EXPECT_TRUE(pm.put(s));
    EXPECT_TRUE(s->isDisposed);
    // The count of objects out drops even though the node was disposed. Otherwise each such put
    // would use up the limit for good.
    EXPECT_EQ(pm._getPool("small", "x").referenceCount(), 0);
    EXPECT_FALSE(pm.put(std::make_shared<Pooled>()));  // no pool id
    (void)b;
}

TEST_F(UnusedHelpers, FsmSwitchesAtUpdateOrAtOnce) {
    std::vector<std::string> seen;
    // False defers a switch to the next updateState; true, used further down, performs it inside
    // setNextState.
    SimpleFSM fsm(false);
    fsm.registerState(
        "A", [&](const std::any& d) { seen.push_back("enterA" + std::to_string(eventValue(d, 0))); },
        [&](float) { seen.push_back("execA"); },
        [&] {
            seen.push_back("leaveA");
            fsm.setNextState("A");  // refused: busy
        });
    fsm.registerState("B", [&](const std::any&) {
        seen.push_back("enterB");
        // Unlike a request from a leave callback, one from enter is not turned away as busy, and
        // it keeps B from executing in the same update.
        fsm.setNextState("A", 2);
    });
    fsm.setNextState("A", 1);
    EXPECT_TRUE(seen.empty());
    fsm.updateState(0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"enterA1", "execA"}));
    seen.clear();
    fsm.setNextState("B");
    fsm.updateState(0.1f);  // B's enter asks for A: no execute in this update
    EXPECT_EQ(seen, (std::vector<std::string>{"leaveA", "enterB"}));
    EXPECT_EQ(fsm.getLastState(), "A");
    fsm.setNextState("missing");
    // No update has run since B was entered, so B is still the current state whatever has been
    // requested.
    EXPECT_EQ(fsm.getState(), "B");

    SimpleFSM imm(true);
    imm.registerState("X", [&](const std::any&) { seen.push_back("enterX"); });
    seen.clear();
    imm.setNextState("X");
    EXPECT_EQ(seen, (std::vector<std::string>{"enterX"}));
    bool busy = false;
    // The request made in A's leave callback has no return value to check, so its refusal is
    // looked up in the log.
    for (auto& l : logs) busy |= l.find("is busy.") != std::string::npos;
    EXPECT_TRUE(busy);
}

TEST_F(UnusedHelpers, TriangulationOfASquareAndItsReverse) {
    Triangulation t({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    auto tris = t.GetTriangles();
    ASSERT_TRUE(tris.has_value());
    // Indices into the input points, three per triangle. Both triangles share the diagonal from
    // point 3 to point 1 and together cover the square.
    EXPECT_EQ(*tris, (std::vector<int>{3, 0, 1, 3, 1, 2}));
    // The same corners in the opposite winding give no result: this class needs one direction and
    // does not turn the points round itself.
    Triangulation r({{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}});
    EXPECT_FALSE(r.GetTriangles().has_value());
    EXPECT_EQ(logs.back(), "GetTriangles null");
}

TEST_F(UnusedHelpers, Triangulator2dHandlesBothWindings) {
    std::vector<glm::vec2> sq = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_FLOAT_EQ(Triangulator(sq).Area(), 1.0f);
    // A polygon of n corners gives n - 2 triangles, so four corners make 2 * 3 = 6 indices. The
    // reversed square below gives the same count.
    EXPECT_EQ(Triangulator(sq).Triangulate().size(), 6u);
    std::vector<glm::vec2> rev(sq.rbegin(), sq.rend());
    EXPECT_EQ(Triangulator(rev).Triangulate().size(), 6u);
    EXPECT_TRUE(Triangulator({{0, 0}, {1, 0}}).Triangulate().empty());
}

}  // namespace

#include <unistd.h>

#include <filesystem>

#include "framework/core/FileToolBase.h"

namespace {

TEST(FileToolBase, MissingFileReadsEmptyAndTextRoundTrips) {
    // Its own folder: tests of several builds may run at once.
    auto dir = std::filesystem::temp_directory_path() / ("gr_filetool_" + std::to_string(::getpid()));
    FileToolBase::createDir(dir.string());
    EXPECT_TRUE(FileToolBase::existsDir(dir.string()));
    std::string f = (dir / "a.txt").string();
    EXPECT_EQ(FileToolBase::readAllText(f), "");
    // The text mixes a multi-byte character with ASCII, so the round trip shows that no encoding
    // step alters the bytes.
    FileToolBase::writeAllText(f, "字 text");
    EXPECT_EQ(FileToolBase::readAllText(f), "字 text");
    FileToolBase::deleteFile(f);
    EXPECT_EQ(FileToolBase::readAllText(f), "");
    std::filesystem::remove_all(dir);
}

}  // namespace
