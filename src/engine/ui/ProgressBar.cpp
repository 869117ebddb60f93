/*
 * Shows progress by setting the width of the child named "bar" to a share of its full width and
 * writing the value into a text child named "title". Setters store their field and then call
 * update, which works everything out again from the current fields, so values may arrive in any
 * order.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"

namespace engine::ui {

ProgressBar::ProgressBar(NodeKind kind) : Component(kind) {}

void ProgressBar::setValue(double v) {
    value_ = v;
    update();
}
void ProgressBar::setMin(double v) {
    min_ = v;
    update();
}
void ProgressBar::setMax(double v) {
    max_ = v;
    update();
}
void ProgressBar::setTitleType(ProgressTitle t) {
    titleType_ = t;
    update();
}

// An empty or reversed range gives 0, which also avoids dividing by zero. With min 20 and max 120,
// a value of 70 gives 0.5 and 150 is clamped to 1.
float ProgressBar::ratio() const {
    if (max_ <= min_) return 0;
    return static_cast<float>(std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0));
}

// Makes a bar when the layout has none, but not before the size is positive; until then it returns
// null and a later update tries again. The new child is named "bar", so the next call finds it.
Node* ProgressBar::bar() {
    if (Node* b = getDirectChild("bar")) return b;
    if (width() <= 0 || height() <= 0) return nullptr;
    auto g = std::make_unique<Graph>();
    g->setName("bar");
    g->setTouchable(false);
    g->setSize(width(), height());
    g->drawRect(0, {}, barColor_, std::min(cornerRadius(), height() / 2));
    ownBar_ = true;
    return addChildAt(std::move(g), 0);
}

void ProgressBar::update() {
    if (Node* b = bar()) {
        // A bar made here follows the current size and colour, so it is measured and redrawn on
        // each update.
        if (ownBar_) {
            barFullWidth_ = width();
            b->setHeight(height());
            if (auto* g = dynamic_cast<Graph*>(b))
                g->drawRect(0, {}, barColor_, std::min(cornerRadius(), height() / 2));
        } else if (barFullWidth_ < 0) {
            // A layout bar is measured once, before its first resize; negative means not measured
            // yet. Measuring each time would compound: 200 wide at half would become 100, then 50.
            barFullWidth_ = b->width();
        }
        b->setWidth(barFullWidth_ * ratio());
    }
    if (auto* title = dynamic_cast<Text*>(getDirectChild("title"))) {
        auto whole = [](double d) { return std::to_string(static_cast<long long>(std::llround(d))); };
        switch (titleType_) {
            case ProgressTitle::Percent:
                // The percentage uses the clamped ratio, while the other titles print raw numbers:
                // 150 with range 0 to 100 shows "100%" or "150/100".
                title->setText(whole(ratio() * 100.0) + "%");
                break;
            case ProgressTitle::ValueAndMax:
                title->setText(whole(value_) + "/" + whole(max_));
                break;
            case ProgressTitle::Value:
                title->setText(whole(value_));
                break;
            case ProgressTitle::Max:
                title->setText(whole(max_));
                break;
            case ProgressTitle::None:
                break;
        }
    }
}

bool ProgressBar::setProperty(std::string_view key, const Json& v) {
    double d = v.is_number() ? v.get<double>() : 0;
    if (key == "value") {
        setValue(d);
    } else if (key == "min") {
        setMin(d);
    } else if (key == "max") {
        setMax(d);
    } else if (key == "barColor") {
        // A colour that does not parse keeps the current one.
        if (v.is_string()) barColor_ = Color::parse(v.get<std::string>()).value_or(barColor_);
        update();
    } else if (key == "titleType") {
        std::string s = v.is_string() ? v.get<std::string>() : "";
        setTitleType(s == "valueAndMax" ? ProgressTitle::ValueAndMax
                     : s == "value"     ? ProgressTitle::Value
                     : s == "max"       ? ProgressTitle::Max
                     : s == "none"      ? ProgressTitle::None
                                        : ProgressTitle::Percent);
    } else {
        // The base class result tells the caller whether the key is known at all.
        return Component::setProperty(key, v);
    }
    return true;
}

Json ProgressBar::getProperty(std::string_view key) const {
    if (key == "value") return value_;
    return Component::getProperty(key);
}

}  // namespace engine::ui
