/*
 * Runs the UI for each frame: input events become touches, touches become events on nodes, then
 * transitions and frame hooks advance, and retired nodes are deleted last. A touch is hit-tested
 * to one target, whose chain of parents receives the event by bubbling; nodes that captured the
 * touch get moves and ends even when the pointer is elsewhere. Handlers may delete nodes, remove
 * hooks or start transitions at any point, so chains are held as weak references and lists are
 * copied before they are walked. The engine calls in here only after install().
 */
#include "engine/ui/Root.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/List.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Transition.h"

namespace engine::ui {
namespace {
// Allocated once and not freed, so no static destructor deletes leftover nodes at program exit.
std::vector<std::unique_ptr<Node>>& graveyard() {
    static auto* g = new std::vector<std::unique_ptr<Node>>;
    return *g;
}
bool contains(const std::vector<WeakRef<Node>>& v, const Node* n) {
    return std::any_of(v.begin(), v.end(), [&](auto& w) { return w.get() == n; });
}
}  // namespace

Root::Root() { setScreenSize(576, 1024); }

Root& Root::instance() {
    static Root* r = new Root;  // kept for the whole run
    return *r;
}

void Root::install() {
    Root& r = instance();
    Engine& e = Engine::instance();
    // Dropping the hooks of an earlier install keeps a second call from processing input and
    // updates twice per frame.
    for (int id : r.engineHooks_) e.removeHook(id);
    r.engineHooks_ = {
        e.addHook(
            FramePhase::Input, [] { instance().processInput(); }, 0),
        e.addHook(
            FramePhase::Tweens,
            [] { instance().update(static_cast<float>(Engine::instance().clock().unscaledDeltaTime())); },
            100),
        e.addHook(
            FramePhase::EndOfFrame, [] { flushRetired(); }, 100),
    };
}

// The design size is restored before setScreenSize, which derives the scale from it. The flush
// comes last so that nodes retired by the clearing above are deleted too. nextHookId_ carries on,
// so an old hook id cannot match a new hook.
void Root::reset() {
    Root& r = instance();
    r.removeChildren();
    r.clearAllListeners();
    r.touches_.clear();
    r.playing_.clear();
    r.hooks_.clear();
    r.focus_.reset();
    r.designW_ = 576;
    r.designH_ = 1024;
    r.setScreenSize(576, 1024);
    flushRetired();
}

void Root::setDesignSize(float w, float h) {
    designW_ = std::max(1.f, w);
    designH_ = std::max(1.f, h);
    setScreenSize(screenW_, screenH_);
}

// The smaller ratio wins, so the whole design area stays visible and the other axis gains room. A
// 1152 x 1536 screen with the 576 x 1024 design gives min(2, 1.5) = 1.5 and a root of 768 x 1024
// units. The lower limit of 1 keeps the divisions valid.
void Root::setScreenSize(float w, float h) {
    screenW_ = std::max(1.f, w);
    screenH_ = std::max(1.f, h);
    float s = std::min(screenW_ / designW_, screenH_ / designH_);
    setScale(s, s);
    setSize(screenW_ / s, screenH_ / s);
}

// Carries the matrix down the tree and maps the point back into each node's own space. A component
// is tested after its children and counts as hit only when opaque, so a transparent container lets
// touches through to what lies behind it.
Node* Root::hit(Node* n, const glm::mat3& parentM, glm::vec2 p) {
    if (!n->effectiveVisible() || !n->touchable() || n->isDisposed()) return nullptr;
    glm::mat3 m = parentM * n->localToParentMatrix();
    // A node scaled to nothing has no inverse matrix and cannot be hit, nor can its children.
    if (std::abs(glm::determinant(m)) < 1e-12f) return nullptr;
    glm::vec2 local(glm::inverse(m) * glm::vec3(p, 1));
    if (auto* c = dynamic_cast<Component*>(n)) {
        if (c->clipChildren() && !c->containsLocal(local)) return nullptr;
        // Goes from last to first, so among overlapping siblings the later child wins.
        for (int i = c->numChildren() - 1; i >= 0; --i)
            if (Node* h = hit(c->getChildAt(i), m, p)) return h;
        return c->opaque() && c->containsLocal(local) ? c : nullptr;
    }
    if (n->kind() == NodeKind::Group) return nullptr;
    return n->containsLocal(local) ? n : nullptr;
}

Node* Root::hitTest(glm::vec2 p) {
    Node* h = hit(this, glm::mat3(1.f), p);
    // Falling back to the root means callers always have a target and need no null check.
    return h ? h : this;
}

// Lists the target first and the topmost parent last. The path is fixed before any handler runs,
// so reparenting during delivery does not change who receives the event.
std::vector<WeakRef<Node>> Root::chainOf(Node* target) {
    std::vector<WeakRef<Node>> out;
    for (Node* n = target; n; n = n->parent()) out.emplace_back(n);
    return out;
}

Event Root::makeEvent(EventType type, int id, glm::vec2 pos) {
    Event e;
    e.type = type;
    e.touchId = id;
    e.position = pos;
    return e;
}

// The node's own handler runs before its listeners and may delete the node, hence the checks of
// ref. The capture request is cleared at the end so that the next node in the chain doesn't
// inherit it.
void Root::deliver(Node* n, Event& e, Touch* t) {
    WeakRef<Node> ref(n);
    e.sender = n;
    n->handleEvent(e);
    if (ref) n->listeners(e.type).call(e);
    if (e.captureRequested() && t && ref && !contains(t->captures, n)) t->captures.emplace_back(n);
    e.clearCaptureRequest();
}

void Root::bubble(Node* target, Event& e, Touch* t) {
    auto chain = chainOf(target);
    e.initiator = target;
    for (auto& w : chain) {
        Node* n = w.get();
        if (!n) continue;
        deliver(n, e, t);
        if (e.isPropagationStopped()) break;
    }
}

// Nodes on the chain are skipped because bubble() already covers that path. The list is copied
// since a delivery may add captures, and each node gets a fresh event, so stopping propagation in
// one doesn't affect the others.
void Root::deliverToCaptures(Touch& t, const std::vector<WeakRef<Node>>& chain, Event& e) {
    auto caps = t.captures;
    for (auto& w : caps) {
        Node* n = w.get();
        if (!n || contains(chain, n)) continue;
        Event copy = makeEvent(e.type, e.touchId, e.position);
        copy.initiator = n;
        deliver(n, copy, &t);
    }
}

// Only the difference between the old and new chains is notified. Moving from child A to child B
// of the same parent sends RollOut to A and RollOver to B, and nothing to the parent. These events
// go to each node directly, without bubbling.
void Root::updateHover(Touch& t, Node* target, int id) {
    auto now = chainOf(target);
    auto before = t.hover;
    t.hover = now;
    for (auto& w : before) {
        Node* n = w.get();
        if (!n || contains(now, n)) continue;
        Event e = makeEvent(EventType::RollOut, id, t.pos);
        e.initiator = n;
        deliver(n, e, nullptr);
    }
    for (auto& w : now) {
        Node* n = w.get();
        if (!n || contains(before, n)) continue;
        Event e = makeEvent(EventType::RollOver, id, t.pos);
        e.initiator = n;
        deliver(n, e, nullptr);
    }
}

void Root::touchBegin(int id, glm::vec2 pos) {
    // A begin for an id still in use drops the old touch, with its captures and hover state, and
    // starts afresh.
    touches_.erase(id);
    Touch& t = touches_[id];
    t.pos = t.beginPos = pos;
    Node* target = hitTest(pos);
    t.beginChain = chainOf(target);
    updateHover(t, target, id);
    Event e = makeEvent(EventType::TouchBegin, id, pos);
    bubble(target, e, &t);
}

void Root::touchMove(int id, glm::vec2 pos) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch& t = it->second;
    t.pos = pos;
    Node* target = hitTest(pos);
    updateHover(t, target, id);
    Event e = makeEvent(EventType::TouchMove, id, pos);
    bubble(target, e, &t);
    deliverToCaptures(t, chainOf(target), e);
}

void Root::touchEnd(int id, glm::vec2 pos) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // The touch leaves the map before any handler runs, so cancelClick() has to be called before
    // the touch ends to take effect.
    Touch t = std::move(it->second);
    touches_.erase(it);
    t.pos = pos;
    Node* target = hitTest(pos);
    auto endChain = chainOf(target);
    Event e = makeEvent(EventType::TouchEnd, id, pos);
    bubble(target, e, &t);
    deliverToCaptures(t, endChain, e);
    if (!t.clickCancelled) {
        // The click goes to the deepest node that was under the pointer at both begin and end.
        for (auto& w : endChain) {
            Node* n = w.get();
            // Pressing on one child and releasing on its sibling clicks their common parent, the
            // first node of the end chain also found in the begin chain.
            if (n && contains(t.beginChain, n)) {
                Event c = makeEvent(EventType::Click, id, pos);
                bubble(n, c, nullptr);
                break;
            }
        }
    }
    // Uses the hover chain of the last begin or move, since a release ends hovering without
    // computing a new one.
    for (auto& w : t.hover) {
        if (Node* n = w.get()) {
            Event r = makeEvent(EventType::RollOut, id, pos);
            r.initiator = n;
            deliver(n, r, nullptr);
        }
    }
}

// The tap goes to whatever hit-testing finds at the centre, so a node lying on top receives it
// instead.
void Root::tapNode(Node* n, int id) {
    if (!n || n->isDisposed()) return;
    glm::vec2 c = n->localToGlobal({n->width() / 2, n->height() / 2});
    touchBegin(id, c);
    touchEnd(id, c);
}

void Root::wheel(glm::vec2 pos, float notches) {
    for (Node* n = hitTest(pos); n; n = n->parent()) {
        auto* list = dynamic_cast<List*>(n);
        // A list with nothing to scroll is passed over, so the wheel reaches an outer list that
        // can.
        if (list && list->maxScrollPos() > 0) {
            list->scrollByWheel(notches);
            return;
        }
    }
}

void Root::cancelClick(int id) {
    auto it = touches_.find(id);
    if (it != touches_.end()) it->second.clickCancelled = true;
}

void Root::processInput() {
    for (const InputEvent& e : Input::frameEvents()) {
        switch (e.type) {
            case InputEvent::Type::TouchBegin:
                touchBegin(e.touchId, {e.x, e.y});
                break;
            case InputEvent::Type::TouchMove:
                touchMove(e.touchId, {e.x, e.y});
                break;
            case InputEvent::Type::TouchEnd:
                touchEnd(e.touchId, {e.x, e.y});
                break;
            case InputEvent::Type::Wheel:
                wheel({e.x, e.y}, e.wheel);
                break;
            case InputEvent::Type::KeyDown:
                // Focus is looked up for each event, because an earlier one in the same frame may
                // have moved it.
                if (TextInput* f = focus()) f->handleKey(e.key);
                break;
            case InputEvent::Type::Text:
                if (TextInput* f = focus()) f->insertText(e.text);
                break;
            default:
                break;
        }
    }
}

void Root::setFocus(TextInput* t) { focus_.reset(t); }
// A field that is off stage reports no focus, but the reference is kept and counts again once the
// field is back. The cast relies on setFocus() being the one place that stores a node here.
TextInput* Root::focus() const {
    Node* n = focus_.get();
    return n && n->onStage() ? static_cast<TextInput*>(n) : nullptr;
}

void Root::addPlaying(Transition* t) {
    // A second entry would advance the transition twice per frame.
    for (auto& w : playing_)
        if (w.get() == t) return;
    playing_.emplace_back(t);
}

void Root::update(float dt) {
    // Works on a copy because an update may start other transitions; those get their first step in
    // the next frame.
    auto playing = playing_;
    for (auto& w : playing)
        if (Transition* t = w.get()) t->update(dt);
    std::erase_if(playing_, [](auto& w) { return !w.get() || !w.get()->isPlaying(); });
    auto hooks = hooks_;
    for (auto& h : hooks) {
        if (h.hasOwner) {
            Node* o = h.owner.get();
            // An owner that is off stage pauses its hook; a deleted owner has it removed at the
            // end of this pass.
            if (!o || !o->onStage()) continue;
        }
        // A hook that ran earlier in this pass may have removed this one from hooks_ while it is
        // still in the copy.
        bool stillThere = std::any_of(hooks_.begin(), hooks_.end(), [&](auto& x) { return x.id == h.id; });
        if (!stillThere) continue;
        try {
            h.fn();
        } catch (const std::exception& ex) {
            Log::error(str("ui frame hook failed: ", ex.what()));
        }
    }
    std::erase_if(hooks_, [](auto& h) { return h.hasOwner && !h.owner.get(); });
}

int Root::addFrameHook(Node* owner, std::function<void()> fn) {
    int id = nextHookId_++;
    // Whether there was an owner is stored apart, since an empty weak reference alone could mean
    // either no owner or a deleted one.
    hooks_.push_back({id, owner != nullptr, WeakRef<Node>(owner), std::move(fn)});
    return id;
}

void Root::removeFrameHook(int id) {
    std::erase_if(hooks_, [&](auto& h) { return h.id == id; });
}

void Root::retire(std::unique_ptr<Node> n) {
    if (n) graveyard().push_back(std::move(n));
}

// Deleting a node may retire more nodes. Each batch is moved out first so they land in the emptied
// list, and the loop runs until none are left.
void Root::flushRetired() {
    while (!graveyard().empty()) {
        auto batch = std::move(graveyard());
        graveyard().clear();
        batch.clear();
    }
}

}  // namespace engine::ui
