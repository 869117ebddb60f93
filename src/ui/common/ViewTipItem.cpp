/*
 * Turns tip messages into a stack of rising, fading text lines. A message goes through textOf to
 * playItem, which restarts the line already showing that text, reuses the oldest line of a full
 * list or adds a new one, and then has layout place the stack. Movement is split in two: layout
 * sets the y of the line itself, while the tweens move animNode inside it. The holder and the list
 * are static weak references, so init has to run before the first message.
 */
#include "ui/common/ViewTipItem.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "ui/base/PanelBase.h"
#include "ui/base/ExportNode.h"
#include "ui/base/UiTween.h"

engine::WeakRef<engine::ui::Component> ViewTipItem::centerNode;
std::vector<engine::WeakRef<ViewTipItem>> ViewTipItem::itemList;

namespace {

using engine::Tweens;

// A sequence built once and restarted for every show.
engine::SequencePtr keptSequence() {
    // Starts paused so steps can be added before it runs, and without auto-kill so it survives its
    // own end.
    auto s = Tweens::sequence();
    s->pause();
    s->setAutoKill(false);
    return s;
}

// any_cast matches exact types and converts nothing, hence one test for each kind of payload. An
// empty value, a null C string or any other type gives "".
std::string textOf(const std::any& v) {
    if (auto* s = std::any_cast<std::string>(&v)) return *s;
    if (auto* c = std::any_cast<const char*>(&v)) return *c ? *c : "";
    if (auto* i = std::any_cast<int>(&v)) return std::to_string(*i);
    if (auto* f = std::any_cast<float>(&v)) return engine::str(*f);
    if (auto* d = std::any_cast<double>(&v)) return engine::str(*d);
    return "";
}

}  // namespace

void ViewTipItem::init() {
    // While the holder lives a second call does nothing, so the listener is not registered twice.
    if (centerNode) return;
    auto& root = engine::ui::Root::instance();
    auto holder = std::make_unique<engine::ui::Component>();
    holder->setName("ViewTipItemNode");
    holder->setBatching(true);
    // A toast only tells: taps go through it to what lies under it.
    holder->setTouchable(false);
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::TOP);
    // Without the layer the holder is freed on return and centerNode stays empty, so init can be
    // called again later.
    if (!layer) return;
    auto* node = layer->add(std::move(holder));
    // Puts the origin at the middle of the screen; the y constants of the lines count from there,
    // negative upwards.
    node->setXY(root.width() * 0.5f, root.height() * 0.5f);
    centerNode.reset(node);
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, onMsgUiShowTip);
}

void ViewTipItem::reset() {
    centerNode.reset();
    itemList.clear();
}

void ViewTipItem::onMsgUiShowTip(const std::any& text) { playItem(textOf(text)); }

void ViewTipItem::playItem(const std::string& msg) {
    engine::ui::Component* holder = centerNode.get();
    if (!holder) {
        engine::Log::warn("ViewTipItem: toast before init: " + msg);
        return;
    }
    // Drops the lines whose view is gone, so the loop below can dereference each entry.
    std::erase_if(itemList, [](const auto& r) { return !r; });
    for (auto& r : itemList) {
        // A finished line has its text cleared, so without the isDone_ test an empty message would
        // match it.
        if (!r->isDone_ && r->m_text == msg) {
            r->keepAnim();
            return;
        }
    }
    ViewTipItem* line = nullptr;
    // With four lines in the list the last one, the oldest, is taken over even if it is still on
    // show.
    if (static_cast<int>(itemList.size()) >= max_size) {
        line = itemList.back().get();
        itemList.pop_back();
    } else {
        auto made = std::make_unique<ViewTipItem>();
        made->create(nullptr);
        line = holder->add(std::move(made));
    }
    itemList.insert(itemList.begin(), engine::WeakRef<ViewTipItem>(line));
    line->setText(msg);
    // Has to run before layout: play clears isDone_, and layout stops counting at the first
    // finished line.
    line->play();
    layout();
}

// The title bar of the topmost panel on show that has one, in root coordinates (false: none).
bool ViewTipItem::titleBar(float& top, float& bottom) {
    for (int layer = PANEL_LAYER::COUNT - 1; layer >= 0; --layer) {
        auto panels = Director::stackOf(layer);
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
            PanelBase* p = *it;
            if (!p || !p->isLoaded() || !p->resNode || !p->effectiveVisible()) continue;
            // A visible "titleBar" wins over "title" in the same panel; a panel with neither is
            // passed over for the one below it.
            for (const char* name : {"titleBar", "title"}) {
                engine::ui::Node* t = p->resNode->getChild(name);
                if (!t || !t->effectiveVisible()) continue;
                top = t->localToRoot({0, 0}).y;
                bottom = t->localToRoot({0, t->height()}).y;
                return true;
            }
        }
    }
    return false;
}

void ViewTipItem::layout() {
    int shown = 0;
    while (shown < static_cast<int>(itemList.size()) && itemList[shown] && !itemList[shown]->isDone_) ++shown;
    if (shown == 0) return;
    // The newest line's band centre once risen, in the holder's coordinates; older lines stack above.
    float newest = start_y + offset_y;
    float top = 0, bottom = 0;
    engine::ui::Component* holder = centerNode.get();
    if (holder && titleBar(top, bottom)) {
        // Clear of the title bar: the stack goes below it when a line would cover it.
        float barTop = holder->rootToLocal({0, top}).y - kTitleGap;
        float barBottom = holder->rootToLocal({0, bottom}).y + kTitleGap;
        // The bands of all shown lines as one block. Three lines with the newest at -238 reach
        // from -406 to -210.
        float stackTop = newest + delta_y * static_cast<float>(shown - 1) - kLineHalf;
        float stackBottom = newest + kLineHalf;
        // Edges that only touch do not count as an overlap. With barBottom at -380, those three
        // lines move to a newest centre of -212; the oldest is then at -352 and its band starts
        // exactly at -380.
        if (stackTop < barBottom && stackBottom > barTop)
            newest = barBottom + kLineHalf - delta_y * static_cast<float>(shown - 1);
    }
    // Takes the rise off again, because animNode still travels by offset_y: a single line is put
    // at -150 and ends up at -238.
    for (int k = 0; k < shown; ++k)
        itemList[k]->setXY(0, newest - offset_y + delta_y * static_cast<float>(k));
}

void ViewTipItem::getExportNodeNames() {
    bindExports(
        *this, *this, "cc_",
        {exportField(&ViewTipItem::animNode, "animNode"), exportField(&ViewTipItem::textLabel, "textLabel")});
}

void ViewTipItem::onCreate() {
    setVisible(false);
    if (animNode) buildNormalTween();
}

// A sequence paused part-way and restarted later did not always run to its end, and a line whose
// end never came stayed up at alpha 0 for good: each show builds its sequence afresh.
void ViewTipItem::buildNormalTween() {
    // Two live sequences would move the same node, so the old one goes first.
    if (normalTween) normalTween->kill();
    normalTween = keptSequence();
    normalTween->append(UiTween::yTo(animNode, offset_y, 0.2f));
    // Joined to the rise, so the fade-in runs within its 0.2 s; with the 2 s hold and the 0.2 s
    // fade-out the line lasts 2.4 s.
    normalTween->join(UiTween::alphaTo(animNode, 1, 0.15f));
    normalTween->appendInterval(2);
    normalTween->append(UiTween::alphaTo(animNode, 0, 0.2f));
    engine::WeakRef<ViewTipItem> self(this);
    normalTween->appendCallback([self] {
        if (self) self->onActionFinish();
    });
    normalTween->setTarget(this);
}

void ViewTipItem::buildKeepTween() {
    if (keepTween) keepTween->kill();
    keepTween = keptSequence();
    // Grows back from the zero scale that keepAnim sets; the line does not rise a second time.
    keepTween->append(UiTween::scaleTo(animNode, {1, 1}, 0.2f));
    keepTween->appendInterval(2);
    keepTween->append(UiTween::alphaTo(animNode, 0, 0.2f));
    engine::WeakRef<ViewTipItem> self(this);
    keepTween->appendCallback([self] {
        if (self) self->onActionFinish();
    });
    keepTween->setTarget(this);
}

void ViewTipItem::setText(const std::string& text) {
    m_text = text;
    if (!textLabel) return;
    textLabel->setText(text);
    float rootW = engine::ui::Root::instance().width();
    float w = textLabel->width();
    // Shrinks text as wide as the screen or wider to fit: 900 on a 720 root gives 0.8 on both
    // axes. The test for w above 0 prevents a division by zero.
    float s = (w >= rootW && w > 0) ? rootW / w : 1.0f;
    textLabel->setScale(s, s);
}

void ViewTipItem::play() {
    // A line taken over from a full list may still be running either sequence, and both drive
    // animNode.
    if (normalTween) normalTween->pause();
    if (keepTween) keepTween->pause();
    isDone_ = false;
    setVisible(true);
    resetNode();
    if (!animNode) return;
    buildNormalTween();
    normalTween->restart();
}

void ViewTipItem::keepAnim() {
    if (normalTween) normalTween->pause();
    if (!animNode) return;
    // Jumps to the state after the rise, since the line may have been caught while still rising or
    // already fading.
    animNode->setAlpha(1);
    animNode->setY(offset_y);
    animNode->setScale(0, 0);
    buildKeepTween();
    keepTween->restart();
    if (textLabel) textLabel->setText(m_text);
}

void ViewTipItem::resetNode() {
    if (!animNode) return;
    animNode->setXY(0, 0);
    animNode->setAlpha(0);
}

// Ends a show but leaves the line in itemList for reuse. With its text cleared, the same message
// sent later starts a new show.
void ViewTipItem::onActionFinish() {
    setVisible(false);
    isDone_ = true;
    m_text = "";
}
