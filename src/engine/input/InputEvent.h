#pragma once
// One input event: a touch (or the mouse as finger), a key or typed text.
#include <string>

namespace engine {

// Keys the game and the debug screens use; letters and digits are their lower-case ASCII codes.
enum class Key : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Left = 1000,
    Right,
    Up,
    Down,
    Home,
    End,
    Back,  // the phone's back key
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

constexpr Key keyForChar(char c) { return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

struct InputEvent {
    enum class Type { TouchBegin, TouchMove, TouchEnd, KeyDown, KeyUp, Text, Wheel };
    Type type = Type::TouchBegin;
    int touchId = 0;     // 0 for the mouse
    float x = 0, y = 0;  // screen pixels, origin top-left
    Key key = Key::None;
    std::string text;  // UTF-8 of a Text event
    float wheel = 0;   // a Wheel event's notches at x, y, positive away from the user

    bool isTouch() const {
        return type == Type::TouchBegin || type == Type::TouchMove || type == Type::TouchEnd;
    }
};

}  // namespace engine
