/*
 * Shows short rising numbers from a small reusable set. init() puts a holder in the middle of the
 * TOP layer; playItem() takes a new or the oldest number, sets its text and restarts its tween. A
 * finished number is only hidden: it stays in the holder and in itemList until its turn comes
 * again.
 */
#include "ui/common/CustomDamageNum.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "ui/base/UiTween.h"

void CustomDamageNum::init() {
    // centerNode is weak, so once the holder has been destroyed, init() builds a new one.
    if (centerNode) return;
    engine::ui::Component* layer = Director::getLayer(PANEL_LAYER::TOP);
    if (!layer) return;
    auto& root = engine::ui::Root::instance();
    auto holder = std::make_unique<engine::ui::Component>();
    holder->setName("Damage");
    holder->setBatching(true);
    auto* h = layer->add(std::move(holder));
    h->setXY(root.width() / 2, root.height() / 2);
    centerNode.reset(h);
}

void CustomDamageNum::reset() {
    // Forgets the holder and the numbers without disposing of them.
    centerNode.reset();
    itemList.clear();
}

void CustomDamageNum::playItem(const std::string& text, glm::vec3 worldPos) {
    engine::ui::Component* holder = centerNode.get();
    if (!holder) return;
    // Numbers destroyed elsewhere leave empty references, which must not count towards max_size.
    std::erase_if(itemList, [](const auto& r) { return !r; });
    CustomDamageNum* num = nullptr;
    if (static_cast<int>(itemList.size()) >= max_size) {
        // The front started longest ago and is taken even if still visible; it goes to the back
        // below, so the 21st call reuses the first number.
        num = itemList.front().get();
        itemList.pop_front();
    } else {
        std::unique_ptr<engine::ui::Node> n = engine::ui::Package::createObject("main", "CustomDamageNum");
        auto* made = dynamic_cast<CustomDamageNum*>(n.get());
        if (!made) return;  // built as its class only when registered
        n.release();
        num = holder->add(std::unique_ptr<CustomDamageNum>(made));
    }
    itemList.emplace_back(num);
    num->setText(text);
    num->play();
    // z is dropped; x and y are read as global UI coordinates.
    glm::vec2 p = holder->globalToLocal(glm::vec2(worldPos));
    num->setXY(p.x, p.y);
}

void CustomDamageNum::getExportNodeNames() { textDamage = getChildAs<engine::ui::Text>("cc_textDamage"); }

void CustomDamageNum::onCreate() {
    if (!textDamage) return;
    normalTween = engine::Tweens::sequence();
    normalTween->pause();
    // Keeps the sequence alive after it ends, as play() restarts it.
    normalTween->setAutoKill(false);
    // Timeline: rise 0 to 0.15 s with the fade-in over the first 0.1 s, hold to 0.25 s, fade out
    // to 0.4 s, then the callback.
    normalTween->append(UiTween::yTo(textDamage, offset_y, 0.15f));
    textDamage->setAlpha(0);
    normalTween->join(UiTween::alphaTo(textDamage, 1, 0.1f));
    normalTween->appendInterval(0.1f);
    normalTween->append(UiTween::alphaTo(textDamage, 0, 0.15f));
    engine::WeakRef<CustomDamageNum> self(this);
    normalTween->appendCallback([self] {
        if (self) self->onActionFinish();
    });
    normalTween->setTarget(this);
}

void CustomDamageNum::play() {
    if (!isDone_ && normalTween) normalTween->pause();
    // Every play rises from the start, also after a finished one.
    if (textDamage) {
        textDamage->setXY(0, 0);
        textDamage->setAlpha(0);
    }
    isDone_ = false;
    setVisible(true);
    if (normalTween) normalTween->restart();
}

void CustomDamageNum::setText(const std::string& text) {
    if (textDamage) textDamage->setText(text);
}

void CustomDamageNum::onActionFinish() {
    setVisible(false);
    isDone_ = true;
}
