#pragma once
// The input queue. The window or a script pushes events at any time; at the start of each frame
// (Input phase) the pending events become the frame's events and the key states are updated.
// The UI root dispatches the frame's touches; gameplay may read them and the key states.
#include <glm/vec2.hpp>
#include <mutex>
#include <set>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class Input {
  public:
    // Pushing is safe from any thread.
    static void push(InputEvent e);
    static void touchBegin(float x, float y, int id = 0);
    static void touchMove(float x, float y, int id = 0);
    static void touchEnd(float x, float y, int id = 0);
    static void keyDown(Key k);
    static void keyUp(Key k);
    static void text(std::string utf8);
    // The mouse wheel turned by notches (positive away from the user) with the pointer at x, y.
    static void wheel(float x, float y, float notches);
    // A tap: begin and end at one point in the same frame.
    static void tap(float x, float y, int id = 0);

    // Moves the pending events into the frame (the Input hook does this; tests may call it).
    static void beginFrame();
    static const std::vector<InputEvent>& frameEvents();
    static bool isKeyHeld(Key k);
    static bool wasKeyPressed(Key k);  // went down during this frame
    static bool isTouching(int id = 0);
    // Where the pointer was last seen (the latest touch begin, move or end), in screen pixels.
    static glm::vec2 pointerPosition();

    // The key of an SDL keycode (SDL_Keycode), Key::None for keys the game does not use.
    static Key keyFromSdl(int sdlKeycode);

    // Adds the frame hook (Input phase, before the UI). Call once at start-up and after Engine::reset.
    static void install();
    // Drops every event and state (tests).
    static void reset();
};

}  // namespace engine
