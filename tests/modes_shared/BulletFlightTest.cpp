/*
 * Plays the same bullet flight twice, once as a Sequence of separate tweens and once as a
 * BulletFlight, and demands identical motion on every frame. makeRig builds two equal bullets,
 * layOut gives both timelines the same delay, turns and callbacks, and the main loop steps them
 * together while sameLook compares them. The callbacks log the frame they fire on, so timing is
 * compared as well as position. A last test destroys the bullet in mid-flight.
 */
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "SharedFixture.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Sequence.h"
#include "modes/shared/BulletFlight.h"
#include "modes/shared/VolleyPattern.h"

using engine::SceneObject;

namespace {

struct Case {
    const char* name;
    bool delayed;
    float flight;
    // Earliest start of the dip, in seconds after the move starts. The dip otherwise starts 0.5
    // before the move ends: a flight of 1.6 dips at 1.1, and one of 0.7 at 0.2, or at 0.5 with a
    // floor of 0.5.
    float dipFloor;
    bool endAtMoveEnd;
    bool sprite;
    int killAt;  // frame of a kill, or -1
};

// A bullet with its sprite, somewhere on a turned carrier, and what its callbacks saw.
struct Rig {
    // Plain pointers that do not keep the objects alive, so a rig is of no use after its scene is
    // reset.
    SceneObject* bullet;
    SceneObject* spr;
    std::vector<int> shown, ended;
    engine::TweenPtr timeline;
};

const glm::vec3 kBy(0.5f, 0.25f, -18.0f), kLean(0, 0, 7.3f), kDip(-20, 0, 0);

// The turned carrier and the sprite's own starting rotation matter: a flight that worked in world
// space, or turned from zero instead of from the current pose, would differ from the separate
// tweens.
void makeRig(Rig& r, const std::string& name) {
    SceneObject* carrier = engine::Scene::instance().createObject(name);
    carrier->setLocalRotation(glm::quat(glm::vec3(0, 0.4f, 0)));
    r.bullet = carrier->createChild("bullet");
    r.bullet->setLocalPosition({1.1f, 0.5f, 2.3f});
    r.spr = r.bullet->createChild("spr");
    r.spr->setLocalRotation(glm::quat(glm::vec3(0.1f, 0.2f, 0.3f)));
}

// The volley's timeline around its move and turns, as the shooter lays it out.
void layOut(engine::Sequence& seq, Rig& r, const Case& c, const int& frame, const engine::TweenPtr& move,
            const engine::TweenPtr& lean, const engine::TweenPtr& dip) {
    // The callbacks added below hold references to the rig and the frame counter, so both must
    // outlive the timeline.
    seq.setTarget(r.bullet);
    const float wait = VolleyPattern::kDelaySeconds;
    if (c.delayed) {
        seq.appendInterval(wait);
        seq.appendCallback([&r, &frame] { r.shown.push_back(frame); });
    }
    seq.append(move);
    if (c.sprite) {
        float start = c.delayed ? wait : 0;
        // Inserted at a set time, so the turns run beside the move instead of after it.
        seq.insert(start, lean);
        seq.insert(start + std::max(c.dipFloor, c.flight - 0.5f), dip);
    }
    auto end = [&r, &frame] { r.ended.push_back(frame); };
    // The two ends differ when the dip outlasts the move. A flight of 0.7 with a dip floor of 0.5
    // dips until 1.0, and an appended end waits for that, while an inserted one fires at 0.7, both
    // plus the delay.
    if (c.endAtMoveEnd)
        seq.insertCallback((c.delayed ? wait : 0) + c.flight, end);
    else
        seq.appendCallback(end);
}

void sameLook(const Rig& a, const Rig& b, const char* what, int frame) {
    // Bit for bit: the game's runs must play the same with either timeline.
    EXPECT_TRUE(a.bullet->localPosition() == b.bullet->localPosition()) << what << " frame " << frame;
    EXPECT_TRUE(a.spr->localRotation() == b.spr->localRotation()) << what << " frame " << frame;
}

class BulletFlightTest : public SharedFixture {};

TEST_F(BulletFlightTest, AFlightPlaysExactlyAsTheSequenceOfSeparateTweens) {
    const Case cases[] = {
        {"plain", false, 1.6f, 0, false, true, -1},
        {"delayed", true, 1.6f, 0, false, true, -1},
        {"short: lean and dip overlap", false, 0.7f, 0, false, true, -1},
        {"dip floor", true, 0.7f, 0.5f, false, true, -1},
        {"ends with its move", true, 1.2f, 0.5f, true, true, -1},
        {"no sprite", false, 1.0f, 0, true, false, -1},
        {"killed in flight", true, 1.6f, 0, false, true, 40},
        {"killed before it shows", true, 1.6f, 0, false, true, 1},
    };
    for (const Case& c : cases) {
        engine::Scene::instance().reset();
        engine::Tweens::reset();
        int frame = 0;
        Rig plain, flight;
        makeRig(plain, "plain");
        makeRig(flight, "flight");

        auto seq = engine::Tweens::sequence();
        auto move = engine::SceneTweens::localMoveBy(plain.bullet, kBy, c.flight);
        move->setEase(engine::Ease::Linear);
        // These stay null without a sprite, and layOut then leaves them alone.
        engine::TweenPtr lean, dip;
        if (c.sprite) {
            lean = engine::SceneTweens::localRotateBy(plain.spr, kLean, 0.5f);
            lean->setEase(engine::Ease::Linear);
            dip = engine::SceneTweens::localRotateBy(plain.spr, kDip, 0.5f);
            dip->setEase(engine::Ease::Linear);
        }
        layOut(*seq, plain, c, frame, move, lean, dip);
        plain.timeline = seq;

        auto f = std::make_shared<BulletFlight>(flight.bullet, kBy, c.flight, c.sprite ? flight.spr : nullptr,
                                                kLean, kDip);
        engine::Tweens::add(f);
        // The flight is itself a Sequence and supplies its own three parts, so the same layOut
        // serves both timelines.
        layOut(*f, flight, c, frame, f->move(), f->lean(), f->dip());
        flight.timeline = f;

        // The steps vary from 0.6 to 1.4 of a sixtieth of a second and average one, so 200 of them
        // cover about 3.3 seconds.
        for (frame = 0; frame < 200; ++frame) {
            if (frame == c.killAt) {
                plain.timeline->kill(false);
                flight.timeline->kill(false);
            }
            // Uneven frames, so the playhead lands between and on the steps' ends.
            engine::Engine::instance().step((1.0 / 60) * (1 + 0.4 * ((frame * 7) % 5 - 2) / 2.0));
            sameLook(plain, flight, c.name, frame);
        }
        EXPECT_EQ(plain.shown, flight.shown) << c.name;
        EXPECT_EQ(plain.ended, flight.ended) << c.name;
        // A kill without completion must not fire the end callback, so killed flights log no end.
        EXPECT_EQ(flight.ended.size(), c.killAt < 0 ? 1u : 0u) << c.name;
        // A kill at frame 1 comes after a single step, while the delay still runs, so the bullet
        // was neither shown nor moved.
        EXPECT_EQ(flight.shown.size(), c.delayed && c.killAt != 1 ? 1u : 0u) << c.name;
        EXPECT_FALSE(flight.timeline->isActive()) << c.name;
        if (c.killAt != 1) EXPECT_NE(flight.bullet->localPosition(), glm::vec3(1.1f, 0.5f, 2.3f)) << c.name;
    }
}

TEST_F(BulletFlightTest, AFlightWhoseBulletIsDestroyedEndsWithoutTouchingIt) {
    Rig r;
    makeRig(r, "carrier");
    int frame = 0;
    Case c{"", true, 1.0f, 0, false, true, -1};
    auto f = std::make_shared<BulletFlight>(r.bullet, kBy, c.flight, r.spr, kLean, kDip);
    engine::Tweens::add(f);
    layOut(*f, r, c, frame, f->move(), f->lean(), f->dip());
    // The flight is under way by count of frames, not finished: 20 steps, against a delay plus one
    // second of flight.
    for (frame = 0; frame < 20; ++frame) step();
    r.bullet->destroyImmediate();
    for (; frame < 120; ++frame) step();
    EXPECT_FALSE(f->isActive());
    // Losing the bullet ends the timeline without its end callback.
    EXPECT_TRUE(r.ended.empty());
}

}  // namespace
