#pragma once
// The desktop window with its OpenGL 3.3 context. The mouse is the finger.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

struct WindowEvent {
    enum Type { Quit, Resize, PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusGained, FocusLost, Wheel };
    Type type;
    float x = 0, y = 0;  // window pixels (drawable), top-left origin
    int key = 0;         // SDL keycode
    float wheel = 0;     // Wheel: notches, positive away from the user (at x, y)
};

class Window {
  public:
    ~Window();
    // Opens a portrait window of the design size scaled to fit the desktop; hidden for offscreen use.
    bool open(int designW, int designH, bool hidden, std::string& error);
    void close();
    // Drains window events.
    void poll(std::vector<WindowEvent>& out);
    // One SDL event as the game's window events. Focus follows the host's rule: losing the input focus
    // or being minimised or hidden is one FocusLost, getting it back one FocusGained.
    void translate(const SDL_Event& e, std::vector<WindowEvent>& out);
    void swap();
    int width() const { return width_; }
    int height() const { return height_; }
    bool isOpen() const { return window_ != nullptr; }

  private:
    void updateSize();
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0;
    float pixelRatio_ = 1;
    bool pressed_ = false;
    bool focused_ = true;
};
