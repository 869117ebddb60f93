/*
 * Walks the UI tree from a top node down, passing each shown node to a callback together with its
 * path, a moving flag and the clip of its ancestors. sample() uses that walk to store boxes by
 * node address, and check() uses it again to judge the nodes whose box is still the same.
 * Positions are compared in root coordinates, so nodes of different parents can be set against one
 * screen box. A check without an earlier sample judges every node that is not moving.
 */
#include "shotkit/ScreenCheck.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/tween/Tweens.h"
#include "engine/ui/Component.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transition.h"

namespace {

using engine::ui::Component;
using engine::ui::Node;
using engine::ui::NodeKind;
using Box = ScreenCheck::Box;

// Takes the box around all four corners, since on a turned node any corner can be the outermost: a
// 100 x 20 node turned by 90 degrees gives a box 20 wide and 100 high.
Box boxOf(const Node& n) {
    glm::vec2 c[4] = {n.localToRoot({0, 0}), n.localToRoot({n.width(), 0}), n.localToRoot({0, n.height()}),
                      n.localToRoot({n.width(), n.height()})};
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Boxes that do not meet give a reversed result, which empty() recognises: x ranges 0 to 10 and 20
// to 30 give x0 = 20 and x1 = 10.
Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool empty(const Box& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }

// Alpha of 0.01 or less counts as hidden. walk() stops at a hidden node, so nothing below it is
// visited either.
bool shown(const Node& n) { return n.visible() && n.effectiveVisible() && n.alpha() > 0.01f; }

bool playsTransition(const Node& n) {
    auto* c = dynamic_cast<const Component*>(&n);
    if (!c) return false;
    for (int i = 0; i < c->numTransitions(); ++i)
        if (auto* t = c->getTransitionAt(i); t && t->isPlaying()) return true;
    return false;
}

std::string px(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string boxText(const Box& b) {
    return "(" + px(b.x0) + "," + px(b.y0) + ")-(" + px(b.x1) + "," + px(b.y1) + ")";
}

// Every shown node under top, with its path, whether it or an ancestor moves and the clip above it.
void walk(const Node& top, const std::function<void(const Node&, const std::string&, bool moving, const Box& clip)>& f) {
    // The moving flag and the clip are passed by value: what one child adds reaches its own
    // descendants but not its siblings.
    std::function<void(const Node&, const std::string&, bool, Box)> visit = [&](const Node& n, const std::string& path,
                                                                                bool moving, Box clip) {
        if (!shown(n)) return;
        moving = moving || engine::Tweens::isTweening(&n) || playsTransition(n);
        f(n, path, moving, clip);
        auto* c = dynamic_cast<const Component*>(&n);
        if (!c) return;
        // Narrowed only after the callback ran for this node, so a clipping component is itself
        // measured against its ancestors' clip and not its own.
        if (c->clipChildren()) clip = intersect(clip, boxOf(n));
        for (int i = 0; i < c->numChildren(); ++i) {
            const Node* ch = c->getChildAt(i);
            if (!ch) continue;
            // Unnamed children are told apart by their index, so the third child of a panel
            // appears as "#2" and a finding can still be traced.
            std::string name = ch->name().empty() ? "#" + std::to_string(i) : ch->name();
            visit(*ch, path.empty() ? name : path + "/" + name, moving, clip);
        }
    };
    // Paths start below the root, or at a subtree's own top.
    bool root = &top == static_cast<const Node*>(&engine::ui::Root::instance());
    // The starting clip is far larger than any screen, so it cuts nothing until a clipping
    // component narrows it. The UI root gets an empty path, which check() skips; a subtree's top
    // gets a path and is judged too.
    visit(top, root ? "" : (top.name().empty() ? "#top" : top.name()), false, Box{-1e9f, -1e9f, 1e9f, 1e9f});
}

// A component without a background or outline draws nothing of its own (only its children show).
bool drawsItself(const Node& n) {
    if (n.kind() == NodeKind::Group) return false;
    auto* c = dynamic_cast<const Component*>(&n);
    return !c || c->fillColor() || c->lineSize() > 0;
}

// Matches the end of the path on whole names only: "PanelMain/sun" covers "Layer/PanelMain/sun",
// but neither "OldPanelMain/sun" nor the child "PanelMain/sun/ray", which needs an entry of its
// own.
bool meantToBleed(const std::string& path) {
    for (const auto& b : ScreenCheck::bleeds()) {
        std::string end = b.path;
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0 &&
            (path.size() == end.size() || path[path.size() - end.size() - 1] == '/'))
            return true;
    }
    return false;
}

}  // namespace

const std::vector<ScreenCheck::Bleed>& ScreenCheck::bleeds() {
    static const std::vector<Bleed> list = {
        {"PanelMain/sun", "scenery: the sun stands in the corner, cut by the screen's edge"},
        {"PanelMain/road", "scenery: the road runs on past the bottom edge"},
        {"PanelLoading/sun", "scenery: the sun stands in the corner, cut by the screen's edge"},
        {"PanelLoading/hill1", "scenery: the hills' rounded feet lie below the bottom edge"},
        {"PanelLoading/hill2", "scenery: the hills' rounded feet lie below the bottom edge"},
        {"PanelSplash/sun", "scenery: the sun stands in the corner, cut by the screen's edge"},
        {"PanelSplash/road", "scenery: the road runs on past the bottom edge"},
        {"panelMask", "the dim behind a dialog is drawn larger than the design screen to cover any screen's shape"},
        {"PanelGuide/CC_graphHand", "parked off the screen until the guide moves it to its target"},
    };
    return list;
}

// Starts from an empty map, so nodes that have gone since the last sample drop out. The stored
// addresses serve only as lookup keys and are not followed.
void ScreenCheck::sample() {
    sampled_.clear();
    walk(engine::ui::Root::instance(),
         [this](const Node& n, const std::string&, bool, const Box&) { sampled_[&n] = boxOf(n); });
}

std::vector<std::string> ScreenCheck::check(const std::string& screen) {
    return check(screen, engine::ui::Root::instance());
}

std::vector<std::string> ScreenCheck::check(const std::string& screen, const Node& top, bool edges) {
    std::vector<std::string> out;
    const Box screenBox{-kSlack, -kSlack, kWidth + kSlack, kHeight + kSlack};
    walk(top, [&](const Node& n, const std::string& path, bool moving, const Box& clip) {
        if (path.empty() || moving) return;
        Box b = boxOf(n);
        auto was = sampled_.find(&n);
        // With a sample at hand, a node that was not in it or whose box differs at all is still
        // settling. An empty sample turns this test off.
        if (!sampled_.empty() && (was == sampled_.end() || !(was->second == b))) return;
        Box seen = intersect(b, clip);
        if (empty(seen)) return;  // clipped away or of no size
        if (n.kind() == NodeKind::Text || n.kind() == NodeKind::RichText) {
            const auto& t = static_cast<const engine::ui::Text&>(n);
            // Both and Shrink pass without measuring. For the other modes both directions must fit
            // within the slack: in a box 100 wide a text of 101 passes and one of 102 is reported.
            bool fits = t.autoSize() == engine::ui::TextAutoSize::Both ||
                        t.autoSize() == engine::ui::TextAutoSize::Shrink ||
                        (t.textWidth() <= t.width() + kSlack && t.textHeight() <= t.height() + kSlack);
            if (!t.text().empty() && !fits)
                out.push_back(screen + ": " + path + ": text \"" + t.text() + "\" measures " + px(t.textWidth()) +
                              " x " + px(t.textHeight()) + " in a box of " + px(t.width()) + " x " +
                              px(t.height()));
        }
        // Tests the part left after clipping, so an overhang that an ancestor cuts off is no
        // finding. With the slack the limits are -1 to 577 across and -1 to 1025 down.
        if (edges && drawsItself(n) && !meantToBleed(path) &&
            (seen.x0 < screenBox.x0 || seen.y0 < screenBox.y0 || seen.x1 > screenBox.x1 || seen.y1 > screenBox.y1))
            out.push_back(screen + ": " + path + ": leaves the " + px(kWidth) + " x " + px(kHeight) + " screen at " +
                          boxText(seen));
    });
    return out;
}
