/*
 * Owns the SDL window and its GL context and turns SDL events into the game's own WindowEvent
 * list. open creates both, poll drains the SDL queue through translate, and swap presents the
 * frame. updateSize keeps the drawable size and the pixel ratio that pointer positions are
 * multiplied by, so receivers work in drawable pixels. The focus and pressed flags last between
 * polls and filter out repeated or unmatched events.
 */
#include "app/Window.h"

#include <algorithm>

#include "app/render/Gl.h"

Window::~Window() { close(); }

bool Window::open(int designW, int designH, bool hidden, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int w = designW, h = designH;
    SDL_Rect usable;
    if (!hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // Shrinks the window to 92 percent of the usable desktop and keeps its proportions; the
        // 1.0 stops it from growing past the design size. A 1000 x 2000 design on 1920 x 1000 gets
        // a scale of 0.46, about 460 x 920.
        float scale = std::min({1.0f, usable.h * 0.92f / designH, usable.w * 0.92f / designW});
        w = std::max(1, static_cast<int>(designW * scale));
        h = std::max(1, static_cast<int>(designH * scale));
    }
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    window_ = SDL_CreateWindow("Gate Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = SDL_GetError();
        // Leaves no half-open state: after a failed context both handles are null, so close and
        // swap do nothing.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // A visible window waits for the vertical sync; a hidden one swaps without waiting.
    SDL_GL_SetSwapInterval(hidden ? 0 : 1);
    updateSize();
    return true;
}

// The context goes before the window it was made for. Clearing both handles lets the destructor
// run after an explicit close.
void Window::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

void Window::updateSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // On a high-density display the two sizes differ: 400 units wide with 800 pixels gives 2. A
    // zero width falls back to 1.
    pixelRatio_ = ww > 0 ? static_cast<float>(width_) / ww : 1.0f;
}

void Window::poll(std::vector<WindowEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
}

void Window::translate(const SDL_Event& e, std::vector<WindowEvent>& out) {
    // Minimising can raise several of the window events below in a row; only a real change of
    // focused_ is reported, so the receiver gets one loss and one gain.
    auto focus = [&](bool on) {
        if (focused_ == on) return;
        focused_ = on;
        out.push_back({on ? WindowEvent::FocusGained : WindowEvent::FocusLost});
    };
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({WindowEvent::Quit});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL can send both events for one resize, so the same size may be queued twice.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateSize();
                    out.push_back(
                        {WindowEvent::Resize, static_cast<float>(width_), static_cast<float>(height_)});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    focus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    focus(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                pressed_ = true;
                out.push_back({WindowEvent::PointerDown, e.button.x * pixelRatio_, e.button.y * pixelRatio_});
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves count only as part of a drag, so hovering produces no events.
            if (pressed_)
                out.push_back({WindowEvent::PointerMove, e.motion.x * pixelRatio_, e.motion.y * pixelRatio_});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here is dropped, which keeps downs and ups paired.
            if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
                pressed_ = false;
                out.push_back({WindowEvent::PointerUp, e.button.x * pixelRatio_, e.button.y * pixelRatio_});
            }
            break;
        case SDL_MOUSEWHEEL: {
            float notches = e.wheel.preciseY;
            // SDL reports the reversed sign in flipped mode, so it is turned back. Purely
            // horizontal scrolling gives 0 and is dropped below.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0)
                out.push_back({WindowEvent::Wheel, e.wheel.mouseX * pixelRatio_, e.wheel.mouseY * pixelRatio_, 0, notches});
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key gives one KeyDown, since the system's repeats are filtered out.
            if (!e.key.repeat) out.push_back({WindowEvent::KeyDown, 0, 0, e.key.keysym.sym});
            break;
        case SDL_KEYUP:
            out.push_back({WindowEvent::KeyUp, 0, 0, e.key.keysym.sym});
            break;
        default:
            break;
    }
}

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}
