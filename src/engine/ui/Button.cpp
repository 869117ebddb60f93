/*
 * Turns touch events into a press state and, on a click, into a selection change and a page change
 * on a controller found above the button. Pressed and selected are separate flags that setState
 * folds into one page of the "button" controller, so a change to either must go through it to
 * show. Title and icon are ordinary direct children found by name, made on first need when no
 * child of the right type exists.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"

namespace engine::ui {

Button::Button() : Button(NodeKind::Button) {}
// Opaque, so the button's own area takes touches even without a background fill.
Button::Button(NodeKind kind) : Component(kind) { setOpaque(true); }

Text* Button::titleField() {
    if (auto* t = dynamic_cast<Text*>(getDirectChild("title"))) return t;
    auto t = std::make_unique<Text>();
    t->setName("title");
    t->setAutoSize(TextAutoSize::None);
    t->setAlign(TextAlign::Center);
    t->setVerticalAlign(TextVAlign::Middle);
    t->setColor({1, 1, 1, 1});
    t->setFontSize(30);
    t->setTouchable(false);
    t->setSize(width(), height());
    return add(std::move(t));
}

void Button::setTitle(std::string t) {
    title_ = std::move(t);
    titleField()->setText(title_);
}

void Button::setIcon(std::string url) {
    icon_ = std::move(url);
    auto* l = dynamic_cast<Loader*>(getDirectChild("icon"));
    if (!l) {
        auto made = std::make_unique<Loader>();
        made->setName("icon");
        made->setSize(width(), height());
        made->setTouchable(false);
        l = add(std::move(made));
    }
    l->setUrl(icon_);
}

void Button::onSizeChanged() {
    // Looks the child up directly instead of through titleField, so a resize doesn't create a
    // title. Only a title at 0,0 follows the button's size; one placed elsewhere keeps its own.
    if (auto* t = dynamic_cast<Text*>(getDirectChild("title")); t && t->x() == 0 && t->y() == 0)
        t->setSize(width(), height());
}

void Button::setSelected(bool s) {
    // Ignored in Common mode, so the mode must be set first, also when both come in as properties.
    if (mode_ == ButtonMode::Common) return;
    selected_ = s;
    setState(down_);
}

void Button::setRelatedController(std::string controller, std::string page) {
    relatedController_ = std::move(controller);
    relatedPage_ = std::move(page);
}

void Button::setState(bool down) {
    down_ = down;
    if (Controller* c = getController("button")) {
        // A selected button stays on "down" after release: down_ false and selected_ true still
        // give showDown true.
        bool showDown = down_ || selected_;
        int page = c->pageIndex(showDown ? "down" : "up");
        if (page >= 0) c->setSelectedIndex(page);
    }
}

void Button::handleEvent(Event& e) {
    switch (e.type) {
        case EventType::TouchBegin:
            setState(true);
            break;
        case EventType::TouchEnd:
        case EventType::RollOut:
            if (down_) setState(false);
            break;
        case EventType::Click:
            if (e.initiator != this && !isAncestorOf(e.initiator)) break;
            if (mode_ == ButtonMode::Check) setSelected(!selected_);
            if (mode_ == ButtonMode::Radio) setSelected(true);
            // The search starts at the parent, so a controller of this name on the button itself
            // is passed over. This runs in every mode, after the selection change.
            if (!relatedController_.empty() && parent())
                if (Controller* c = parent()->findControllerUpward(relatedController_))
                    c->setSelectedPage(relatedPage_);
            break;
        default:
            break;
    }
}

bool Button::setProperty(std::string_view key, const Json& v) {
    auto text = [&] { return v.is_string() ? v.get<std::string>() : std::string(); };
    if (key == "title") {
        setTitle(text());
    } else if (key == "titleColor") {
        // Text that fails to parse leaves the colour alone and creates no title.
        if (auto c = Color::parse(text())) titleField()->setColor(*c);
    } else if (key == "fontSize") {
        titleField()->setFontSize(v.is_number() ? v.get<int>() : 30);
    } else if (key == "bold") {
        titleField()->setBold(v.is_boolean() && v.get<bool>());
    } else if (key == "icon") {
        setIcon(text());
    } else if (key == "mode") {
        std::string m = text();
        mode_ = m == "check" ? ButtonMode::Check : m == "radio" ? ButtonMode::Radio : ButtonMode::Common;
    } else if (key == "selected") {
        setSelected(v.is_boolean() && v.get<bool>());
    } else if (key == "controller") {
        relatedController_ = text();
    } else if (key == "page") {
        relatedPage_ = text();
    } else {
        return Component::setProperty(key, v);
    }
    return true;
}

Json Button::getProperty(std::string_view key) const {
    if (key == "title") return title_;
    if (key == "selected") return selected_;
    return Component::getProperty(key);
}

}  // namespace engine::ui
