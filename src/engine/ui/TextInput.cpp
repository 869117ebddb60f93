/*
 * Edits text at its end only: typed text is appended, Backspace removes the last character, and
 * changes are announced to the field's own listeners. A click takes the keyboard focus from the
 * root, which then passes keys and text here.
 */
#include "engine/ui/TextInput.h"

#include "engine/ui/Root.h"

namespace engine::ui {
namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte character
// counts as one.
size_t codePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

// With a fixed size the box keeps its dimensions while the user types.
TextInput::TextInput() : Text(NodeKind::TextInput) { setAutoSize(TextAutoSize::None); }

void TextInput::insertText(std::string_view utf8) {
    if (!editable_ || utf8.empty()) return;
    std::string t = text();
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (maxLength_ > 0 && codePoints(t) >= static_cast<size_t>(maxLength_)) break;
        // Control characters other than newline are dropped.
        if (c >= 0x20 || c == '\n') t.append(utf8.substr(i, n));
        i += n;
    }
    // Nothing was added, for instance because the limit was already reached, so no Changed is
    // fired.
    if (t == text()) return;
    setText(std::move(t));
    fire(EventType::Changed);
}

void TextInput::handleKey(Key k) {
    if (k == Key::Backspace && editable_ && !text().empty()) {
        std::string t = text();
        size_t i = t.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
        t.erase(i);
        setText(std::move(t));
        fire(EventType::Changed);
    } else if (k == Key::Enter) {
        fire(EventType::Submit);
    } else if (k == Key::Escape) {
        if (Root* r = root(); r && r->focus() == this) r->setFocus(nullptr);
    }
}

void TextInput::fire(EventType type) {
    Event e;
    e.type = type;
    e.sender = e.initiator = this;
    listeners(type).call(e);
}

void TextInput::handleEvent(Event& e) {
    if (e.type == EventType::Click && editable_)
        if (Root* r = root()) r->setFocus(this);
}

bool TextInput::setProperty(std::string_view key, const Json& v) {
    if (key == "prompt") {
        prompt_ = v.is_string() ? v.get<std::string>() : "";
    } else if (key == "maxLength") {
        maxLength_ = v.is_number() ? v.get<int>() : 0;
    } else if (key == "editable") {
        // Only an explicit false makes the field read-only.
        editable_ = !v.is_boolean() || v.get<bool>();
    } else {
        return Text::setProperty(key, v);
    }
    return true;
}

}  // namespace engine::ui
