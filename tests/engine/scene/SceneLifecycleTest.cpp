/*
 * Pins down when components get their hooks, in what order, and what happens when objects are
 * hidden, moved, destroyed or freed, even in the middle of a frame. Most tests attach components
 * that append "id.hook" entries to one shared log, step the engine, and then compare the log or
 * count entries in it. Clearing the log between steps is what separates one frame's entries from
 * the next. Two tests work without the log: one compares the update order with a plain tree walk
 * after random changes, the other counts calls per hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {
// Shared by all recorders, so the order of entries shows the order of calls across different
// objects.
std::vector<std::string> g_log;

// Logs each hook it receives under its own id; fixedUpdate is not overridden and so leaves no
// entry.
struct Recorder : Component {
    std::string id;
    // Runs inside update, after the entry is logged, so a test can change the scene while the
    // frame is under way. An empty function is skipped.
    std::function<void()> onUpdate;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void awake() override { g_log.push_back(id + ".awake"); }
    void start() override { g_log.push_back(id + ".start"); }
    void update() override {
        g_log.push_back(id + ".update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { g_log.push_back(id + ".late"); }
    void onDestroy() override { g_log.push_back(id + ".destroy"); }
};

class SceneLifecycle : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Cleared after the base reset, so anything logged while the world is being reset is
        // dropped too.
        g_log.clear();
    }
};
}  // namespace

// The frame goes phase by phase over the whole tree: all starts, then all updates, then all late
// updates. Within a phase a1 comes before b, because a's subtree is finished before its sibling
// begins.
TEST_F(SceneLifecycle, StartRunsOnceBeforeFirstUpdateParentsBeforeChildrenInHierarchyOrder) {
    SceneObject* root = scene().createObject("root");
    SceneObject* a = root->createChild("a");
    SceneObject* b = root->createChild("b");
    SceneObject* a1 = a->createChild("a1");
    // Added in an order unlike the hierarchy's on purpose.
    a1->addComponent<Recorder>("a1");
    b->addComponent<Recorder>("b");
    root->addComponent<Recorder>("root");
    a->addComponent<Recorder>("a");
    // Adding a component to an active object logs its awake at once; those entries are not part of
    // the frame under test.
    g_log.clear();
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"root.start", "a.start", "a1.start", "b.start", "root.update",
                                               "a.update", "a1.update", "b.update", "root.late", "a.late",
                                               "a1.late", "b.late"}));
    g_log.clear();
    step();
    // The second frame must update root again without starting it again.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "root.start"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "root.update"), 1);
}

TEST_F(SceneLifecycle, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    SceneObject* o = scene().createObject("o");
    auto* r = o->addComponent<Recorder>("r");
    bool added = false;
    r->onUpdate = [&] {
        // The flag keeps the second frame from adding another component.
        if (!added) added = true, o->addComponent<Recorder>("late");
    };
    step();
    // The new component is on an object that is being updated right now, yet it must get neither
    // update nor lateUpdate in this frame.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late.update"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late.late"), 0);
    g_log.clear();
    step();
    auto start = std::find(g_log.begin(), g_log.end(), "late.start");
    auto upd = std::find(g_log.begin(), g_log.end(), "late.update");
    ASSERT_NE(start, g_log.end());
    // Both iterators point into the same log, so the smaller one was logged earlier.
    EXPECT_LT(start, upd);
}

TEST_F(SceneLifecycle, InactiveObjectsWaitWithAwakeAndGetNoHooks) {
    SceneObject* parent = scene().createObject("p");
    // The parent is hidden before the child exists. The child's own flag stays on, so this tests
    // activity inherited through the hierarchy.
    parent->setActive(false);
    SceneObject* c = parent->createChild("c");
    c->addComponent<Recorder>("c");
    step(2);
    EXPECT_TRUE(g_log.empty());
    parent->setActive(true);
    // awake runs inside setActive, before any frame is stepped, while start still waits for the
    // next step.
    EXPECT_EQ(g_log, std::vector<std::string>{"c.awake"});
    step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.start"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.update"), 1);
}

TEST_F(SceneLifecycle, DestroyDuringUpdateReadsNullAtOnceAndIsFreedAtEndOfFrame) {
    // The killer is created first, so its update comes before the victim's and can still prevent
    // it.
    SceneObject* killer = scene().createObject("killer");
    SceneObject* victim = scene().createObject("victim");
    SceneObject* child = victim->createChild("child");
    victim->addComponent<Recorder>("victim");
    child->addComponent<Recorder>("child");
    auto* k = killer->addComponent<Recorder>("killer");
    WeakRef<SceneObject> vRef(victim), cRef(child);
    // The token expires when the object's memory is released, whereas a WeakRef already reads null
    // after destroy(). Holding both lets the test tell the two moments apart.
    std::weak_ptr<char> token = victim->aliveToken();
    k->onUpdate = [&] {
        if (vRef) vRef->destroy();
        // Refs read null at once, but the memory stays until the end of the frame.
        EXPECT_FALSE(vRef);
        EXPECT_FALSE(cRef);
        EXPECT_FALSE(token.expired());
        EXPECT_EQ(scene().find("victim"), nullptr);
    };
    step();
    EXPECT_TRUE(token.expired());
    // Only the killer is left as a root.
    EXPECT_EQ(scene().rootCount(), 1);
    // Started the same frame, but no update or late update once destroyed; onDestroy ran.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "victim.update"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "victim.late"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "victim.destroy"), 1);
    // The child was never destroyed by name; its onDestroy comes from the destruction of its
    // parent.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "child.destroy"), 1);
}

TEST_F(SceneLifecycle, DestroyImmediateFreesSubtreeAndComponentDestroyRemovesOnlyIt) {
    SceneObject* a = scene().createObject("a");
    SceneObject* b = a->createChild("b");
    auto* ra = a->addComponent<Recorder>("ra");
    auto* extra = a->addComponent<Recorder>("extra");
    WeakRef<SceneObject> bRef(b);
    WeakRef<Component> extraRef(extra);
    extra->destroy();
    // A destroyed component disappears from refs and lookups at once; its removal from the list
    // and its onDestroy are checked after the next step.
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(a->getComponent<Recorder>(), ra);
    step();
    EXPECT_EQ(a->components().size(), 1u);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "extra.destroy"), 1);
    // No step follows here: the immediate form must clear the ref and the child count before it
    // returns.
    b->destroyImmediate();
    EXPECT_FALSE(bRef);
    EXPECT_EQ(a->childCount(), 0);
}

// The tree is root with children a and x, and a holds another x and the inactive hand. The two
// objects named x show which lookups go deep and which stop at direct children.
TEST_F(SceneLifecycle, LookupsWalkDepthFirstInHierarchyOrder) {
    SceneObject* root = scene().createObject("root");
    SceneObject* a = root->createChild("a");
    SceneObject* deep = a->createChild("x");
    SceneObject* b = root->createChild("x");
    a->createChild("hand")->setActive(false);
    EXPECT_EQ(root->findDescendant("x"), deep);  // a's subtree comes before b
    // findChild looks at direct children only, so it skips the deeper x that findDescendant meets
    // first.
    EXPECT_EQ(root->findChild("x"), b);
    EXPECT_EQ(root->findPath("a/hand"), a->findChild("hand"));
    EXPECT_EQ(root->findPath("a/none"), nullptr);
    // The path starts with the top object's own name, while findPath above takes a path relative
    // to the object it is called on.
    EXPECT_EQ(deep->path(), "root/a/x");
    auto* r1 = deep->addComponent<Recorder>("1");
    auto* r2 = b->addComponent<Recorder>("2");
    a->findChild("hand")->addComponent<Recorder>("3");
    // The component on the inactive hand is left out unless the call passes true, which raises the
    // count from 2 to 3.
    EXPECT_EQ(root->getComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r1, r2}));
    EXPECT_EQ(root->getComponentsInChildren<Recorder>(true).size(), 3u);
    // The search upwards includes the object itself, and so finds its own component.
    EXPECT_EQ(deep->getComponentInParent<Recorder>(), r1);
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), r1);
}

namespace {
// Asks for its object to be freed while that object is already being destroyed, so the destruction
// code is entered a second time from within itself.
struct FreesItsObject : Component {
    void onDestroy() override { object()->destroyImmediate(); }
};
}  // namespace

TEST_F(SceneLifecycle, OnDestroyThatFreesItsOwnObjectIsSafe) {
    SceneObject* a = scene().createObject("a");
    // c frees itself while a's children are being destroyed. That shortens the child list during
    // the walk, and d, next in line, must still get exactly one onDestroy.
    a->createChild("c")->addComponent<FreesItsObject>();
    a->createChild("d")->addComponent<Recorder>("d");
    a->addComponent<FreesItsObject>();
    a->destroy();
    step();
    EXPECT_EQ(scene().rootCount(), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "d.destroy"), 1);  // the sibling was not skipped
    SceneObject* b = scene().createObject("b");
    b->addComponent<FreesItsObject>();
    // The same nested call, this time starting from the immediate path instead of the end of the
    // frame.
    b->destroyImmediate();
    EXPECT_EQ(scene().rootCount(), 0);
}

TEST_F(SceneLifecycle, ComponentFreedDuringAHookGetsNoHookAndItsReplacementWaits) {
    // A frees b's object at once and puts a new object in its place: b's freed memory may hold the new
    // component, which still waits for its start next frame.
    SceneObject* a = scene().createObject("a");
    SceneObject* b = scene().createObject("b");
    auto* ra = a->addComponent<Recorder>("a");
    b->addComponent<Recorder>("b");
    step();
    g_log.clear();
    ra->onUpdate = [&] {
        ra->onUpdate = nullptr;
        scene().find("b")->destroyImmediate();
        scene().createObject("c")->addComponent<Recorder>("c");
    };
    step();
    // The destroy and awake entries fall inside a's update, since both calls act at once. c gets
    // no update or late update here, even though it was added before those phases were over.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.update", "b.destroy", "c.awake", "a.late"}));
    g_log.clear();
    step();
    // One frame later c is a normal member: its start precedes all updates, and it follows a in
    // both later phases.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.start", "a.update", "c.update", "a.late", "c.late"}));
}

// The scene keeps each subtree's hook list between changes; after any mix of changes the update order
// must still be a fresh depth-first walk's, and activeInHierarchy the walk up the parents.
TEST_F(SceneLifecycle, HookOrderAndActiveFlagsFollowEveryKindOfChange) {
    // Records its own address on every update, so the list shows both which components ran and in
    // what order.
    struct Counter : Component {
        std::vector<const Component*>* seen;
        explicit Counter(std::vector<const Component*>* s) : seen(s) {}
        void update() override { seen->push_back(this); }
    };
    std::vector<const Component*> seen;
    std::vector<WeakRef<SceneObject>> objects;
    std::vector<WeakRef<Component>> comps;
    objects.emplace_back(scene().createObject("top"));
    // A fixed seed gives the same sequence of changes in every run, so a failing round number can
    // be reproduced.
    uint32_t rnd = 12345;
    auto next = [&](uint32_t n) {
        rnd = rnd * 1103515245u + 12345u;
        // The low 8 bits are dropped because in a generator that wraps at a power of two they
        // repeat after short periods.
        return (rnd >> 8) % n;
    };
    // Refs to freed objects stay in the list and read null, so picking retries up to 20 times. It
    // can still return null, and callers must handle that.
    auto pick = [&]() -> SceneObject* {
        for (int tries = 0; tries < 20; ++tries)
            if (SceneObject* o = objects[next(static_cast<uint32_t>(objects.size()))].get()) return o;
        return nullptr;
    };
    // Works out the expected flag the slow way: one hidden or destroyed object anywhere up the
    // chain makes it false.
    auto walkActive = [](const SceneObject* o) {
        for (; o; o = o->parent())
            if (!o->activeSelf() || !o->isAlive()) return false;
        return true;
    };
    // The reference order: an object's own components first, then each child's subtree in turn. It
    // is a std::function because the lambda has to call itself.
    std::function<void(const SceneObject&, std::vector<const Component*>&)> walk =
        [&](const SceneObject& s, std::vector<const Component*>& out) {
            // Returning here drops the whole subtree, not just this object.
            if (!s.isAlive() || !s.activeSelf()) return;
            for (auto& c : s.components())
                if (c->enabled() && c->isAlive()) out.push_back(c.get());
            for (int i = 0; i < s.childCount(); ++i) walk(*s.child(i), out);
        };
    for (int round = 0; round < 400; ++round) {
        SceneObject* o = pick();
        if (!o) o = scene().createObject("top");
        switch (next(9)) {
            case 0:
            case 1:
                // Two of the nine cases create objects, and one in four of those becomes a new
                // root instead of a child of o.
                objects.emplace_back(next(4) == 0 ? scene().createObject("top") : o->createChild("c"));
                break;
            case 2:
                comps.emplace_back(o->addComponent<Counter>(&seen));
                break;
            case 3:
                o->setActive(!o->activeSelf());
                break;
            case 4:
                // The target may be o itself or lie below it. The expected order is read from the
                // tree afterwards, so a refused move is checked as well as an accepted one.
                if (SceneObject* to = pick()) o->setParent(to);
                break;
            case 5:
                o->setSiblingIndex(static_cast<int>(next(3)));
                break;
            case 6:
                if (!comps.empty())
                    if (Component* c = comps[next(static_cast<uint32_t>(comps.size()))].get())
                        c->setEnabled(!c->enabled());
                break;
            case 7:
                // Splits evenly three ways: 1/3 frees the object at once, 2/3 * 1/2 = 1/3 destroys
                // it with freeing deferred, and the remaining 1/3 is left for destroying a single
                // component.
                if (next(3) == 0) o->destroyImmediate();
                else if (next(2) == 0) o->destroy();
                else if (!comps.empty())
                    if (Component* c = comps[next(static_cast<uint32_t>(comps.size()))].get()) c->destroy();
                break;
            default:
                o->setParent(nullptr);
                break;
        }
        std::vector<const Component*> expected;
        for (int i = 0; i < scene().root().childCount(); ++i) walk(*scene().root().child(i), expected);
        seen.clear();
        // Only the update pass is run, without a full frame. A component added in this round is
        // already expected in it.
        scene().runUpdate();
        ASSERT_EQ(seen, expected) << "round " << round;
        for (auto& ref : objects) {
            if (SceneObject* s = ref.get()) ASSERT_EQ(s->activeInHierarchy(), walkActive(s)) << "round " << round;
        }
        // Runs only in rounds 0, 7, 14 and so on, so destroyed objects can remain in the tree for
        // several rounds and the update pass has to skip them.
        if (round % 7 == 0) scene().runEndOfFrame();
    }
}

// A component stops being called for hooks it leaves empty, but each one it has keeps coming.
TEST_F(SceneLifecycle, EachOverriddenHookKeepsComingAfterTheEmptyOnesStop) {
    // Each component type below overrides exactly one hook and raises one counter, so a hook that
    // is wrongly dropped shows up as a low count.
    struct Counts {
        int start = 0, fixed = 0, update = 0, late = 0;
    } counts;
    struct StartOnly : Component {
        Counts* n;
        explicit StartOnly(Counts* c) : n(c) {}
        void start() override { ++n->start; }
    };
    struct FixedOnly : Component {
        Counts* n;
        explicit FixedOnly(Counts* c) : n(c) {}
        void fixedUpdate() override { ++n->fixed; }
    };
    struct LateOnly : Component {
        Counts* n;
        explicit LateOnly(Counts* c) : n(c) {}
        void lateUpdate() override { ++n->late; }
    };
    struct UpdateOnly : Component {
        Counts* n;
        explicit UpdateOnly(Counts* c) : n(c) {}
        void update() override { ++n->update; }
    };
    SceneObject* o = scene().createObject("o");
    o->addComponent<StartOnly>(&counts);
    o->addComponent<FixedOnly>(&counts);
    SceneObject* kid = o->createChild("kid");
    // The other two go on a child, so the hooks have to be kept up through a subtree and not just
    // on one object.
    kid->addComponent<LateOnly>(&counts);
    kid->addComponent<UpdateOnly>(&counts);
    step(5);
    // Hidden and shown again, the object's list is rebuilt without the component that has no hooks.
    o->setActive(false);
    step(2);
    o->setActive(true);
    step(5);
    // Showing the object again does not start its components a second time.
    EXPECT_EQ(counts.start, 1);
    // Five frames before hiding and five after give 10; the two hidden frames add nothing. A
    // default frame brings one fixed update.
    EXPECT_EQ(counts.fixed, 10);
    EXPECT_EQ(counts.update, 10);
    EXPECT_EQ(counts.late, 10);
}
