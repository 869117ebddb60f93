#include "SharedFixture.h"
#include "modes/shared/PropActivation.h"

namespace {

class Prop : public engine::Component {
  public:
    bool bLoaded = true;
    float posZ = 0;
    bool usedUp = false;
    // Every testUpdate call in order; empty means the prop was never touched.
    std::vector<bool> shown;
    bool needCheckVisible() const { return !usedUp; }
    void testUpdate(bool v) { shown.push_back(v); }
};
class Other : public Prop {};

class PropActivationTest : public SharedFixture {
  protected:
    engine::SceneObject* root = nullptr;
    void SetUp() override {
        SharedFixture::SetUp();
        root = make("stage");
    }
    template <class T = Prop>
    T* prop(float z) {
        auto* p = make("prop", root)->addComponent<T>();
        // Only posZ is set and the object itself stays where it was created, so the walk is judged
        // by posZ alone.
        p->posZ = z;
        return p;
    }
};

TEST_F(PropActivationTest, APropIsShownWithinTwentyUnitsThenLeavesItsList) {
    PropActivation a;
    size_t k = a.addKind<Prop>();
    Prop* far = prop(-20);     // exactly 20 ahead: stays hidden
    Prop* near = prop(-19.99f);
    Prop* passed = prop(1);    // behind the hero: dropped untouched
    Prop* used = prop(-5);     // used up first: dropped untouched
    used->usedUp = true;
    Prop* waiting = prop(-3);  // not in place yet: waits
    waiting->bLoaded = false;
    a.refill(root);
    ASSERT_EQ(a.list<Prop>(k).size(), 5u);
    // The reach is strict: from 0 it ends at -20, so -19.99 is shown and -20 is told to stay
    // hidden.
    a.walk(0);
    EXPECT_EQ(far->shown, std::vector<bool>{false});
    EXPECT_EQ(near->shown, std::vector<bool>{true});
    EXPECT_TRUE(passed->shown.empty());
    EXPECT_TRUE(used->shown.empty());
    EXPECT_TRUE(waiting->shown.empty());
    ASSERT_EQ(a.list<Prop>(k).size(), 2u);  // the far one and the waiting one
    waiting->bLoaded = true;
    // From -1 the reach ends at -21, which now takes in the prop at -20.
    a.walk(-1);
    EXPECT_EQ(far->shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(waiting->shown, std::vector<bool>{true});
    EXPECT_TRUE(a.list<Prop>(k).empty());
}

TEST_F(PropActivationTest, KindsAreListedApartAndARelistTakesNewPlacesOnce) {
    PropActivation a;
    size_t props = a.addKind<Prop>();
    size_t others = a.addKind<Other>();
    prop(-30);
    Other* o = prop<Other>(-40);
    a.refill(root);
    EXPECT_EQ(a.list<Prop>(props).size(), 2u);  // a kind lists its derived classes too
    EXPECT_EQ(a.list<Other>(others).size(), 1u);
    // Moves the object only; posZ still says -40 until the relist reads the new place.
    o->object()->setPosition({0, 0, -10});
    a.relist(root);
    // Relisting must not add the same prop twice.
    EXPECT_EQ(a.list<Other>(others).size(), 1u);
    EXPECT_FLOAT_EQ(o->posZ, -10);
    a.walk(0);
    EXPECT_EQ(o->shown, (std::vector<bool>{true, true}));  // once per kind that lists it
    // A destroyed prop leaves quietly.
    a.refill(root);
    // The list still holds an entry for this prop, so the walk has to cope with an object that is
    // gone.
    root->child(0)->destroyImmediate();
    a.walk(0);
    a.clear();
    EXPECT_TRUE(a.list<Prop>(props).empty());
}

}  // namespace
