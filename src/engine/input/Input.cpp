/*
 * Collects input events from any thread and turns them into a per-frame snapshot. The push helpers
 * append to a pending list under a mutex; beginFrame moves that list into the frame's events and
 * replays it, in order, to update the held and pressed keys, the active touches and the pointer.
 * The query methods read that state, so an event shows up in them only after the next beginFrame.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL_keycode.h>

#include <map>

#include "engine/core/Engine.h"

namespace engine {
namespace {
// held and touching carry over from frame to frame until a matching up or end event; pressed
// covers one frame only. The mutex guards all the fields.
struct State {
    std::mutex mutex;
    std::vector<InputEvent> pending;
    std::vector<InputEvent> frame;
    std::set<Key> held, pressed;
    std::set<int> touching;
    glm::vec2 pointer{0, 0};
};
State& state() {
    static State* s = new State;  // kept for the whole run; pushed to from the window thread
    return *s;
}
}  // namespace

void Input::push(InputEvent e) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.pending.push_back(std::move(e));
}

void Input::touchBegin(float x, float y, int id) {
    push({InputEvent::Type::TouchBegin, id, x, y, Key::None, {}});
}
void Input::touchMove(float x, float y, int id) {
    push({InputEvent::Type::TouchMove, id, x, y, Key::None, {}});
}
void Input::touchEnd(float x, float y, int id) {
    push({InputEvent::Type::TouchEnd, id, x, y, Key::None, {}});
}
void Input::keyDown(Key k) { push({InputEvent::Type::KeyDown, 0, 0, 0, k, {}}); }
void Input::keyUp(Key k) { push({InputEvent::Type::KeyUp, 0, 0, 0, k, {}}); }
void Input::text(std::string utf8) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::move(utf8);
    push(std::move(e));
}
void Input::wheel(float x, float y, float notches) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.x = x;
    e.y = y;
    e.wheel = notches;
    push(std::move(e));
}
void Input::tap(float x, float y, int id) {
    touchBegin(x, y, id);
    touchEnd(x, y, id);
}

// A second call within one frame discards the first call's events and pressed keys.
void Input::beginFrame() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.frame = std::move(s.pending);
    // A moved-from vector has unspecified contents, so it is cleared explicitly before new events
    // are pushed.
    s.pending.clear();
    s.pressed.clear();
    for (auto& e : s.frame) {
        if (e.isTouch()) s.pointer = {e.x, e.y};
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                // A repeated KeyDown for a key already held is not a new press. A down and up
                // within one frame leave the key in pressed but not in held, so a quick stroke is
                // still seen by wasKeyPressed.
                if (!s.held.count(e.key)) s.pressed.insert(e.key);
                s.held.insert(e.key);
                break;
            case InputEvent::Type::KeyUp:
                s.held.erase(e.key);
                break;
            case InputEvent::Type::TouchBegin:
                s.touching.insert(e.touchId);
                break;
            case InputEvent::Type::TouchEnd:
                s.touching.erase(e.touchId);
                break;
            default:
                break;
        }
    }
}

// The reference points at the live list: the next beginFrame or reset changes its contents.
const std::vector<InputEvent>& Input::frameEvents() { return state().frame; }

bool Input::isKeyHeld(Key k) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.held.count(k) > 0;
}

bool Input::wasKeyPressed(Key k) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.pressed.count(k) > 0;
}

bool Input::isTouching(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.touching.count(id) > 0;
}

glm::vec2 Input::pointerPosition() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.pointer;
}

Key Input::keyFromSdl(int k) {
    // SDL keycodes of letters and digits are their lower-case ASCII codes, the same values Key
    // uses, so a cast is enough.
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return static_cast<Key>(k);
    switch (k) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            break;
    }
    // Both ranges are consecutive, so the offset carries over: SDLK_F3 is 2 past SDLK_F1, which
    // gives Key::F1 (1007) + 2 = 1009, Key::F3.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    return Key::None;
}

void Input::install() {
    Engine::instance().addHook(
        FramePhase::Input, [] { beginFrame(); }, -100);
}

void Input::reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
    s.frame.clear();
    s.held.clear();
    s.pressed.clear();
    s.touching.clear();
    s.pointer = {0, 0};
}

}  // namespace engine
