// The window's focus and minimise events reach the SDK as the host's would: one pause when the game
// goes to the background, one resume when it comes back, through the same path the window loop uses.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Window.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVSDKEventDispatcher.h"

namespace {

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(WindowFocus, FocusAndMinimiseBecomeOnePauseAndOneResume) {
    std::vector<std::string> heard;
    auto& bus = KVSDK::KVSDKEventDispatcher::getInstance();
    auto pause = KVSDK::KVEvent::wrap([&](KVSDK::KVEvent&) { heard.push_back("pause"); });
    auto resume = KVSDK::KVEvent::wrap([&](KVSDK::KVEvent&) { heard.push_back("resume"); });
    bus.addEventListener(KVSDK::KVCmd::CMD_SDK_ON_GAME_PAUSE, 1, pause);
    bus.addEventListener(KVSDK::KVCmd::CMD_SDK_ON_GAME_RESUME, 1, resume);
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        std::vector<std::string> heard;
    } cases[] = {
        {"focus lost and back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"pause", "resume"}},
        {"minimised and restored",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {"pause", "resume"}},
        {"minimised without a focus event",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {"pause", "resume"}},
        {"focus gained while focused", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MOVED}, {}},
    };
    for (const auto& c : cases) {
        Window w;  // never opened: only its events
        heard.clear();
        std::vector<WindowEvent> out;
        for (Uint8 what : c.events) w.translate(windowEvent(what), out);
        for (const WindowEvent& e : out) GameApp::forward(e);
        EXPECT_EQ(heard, c.heard) << c.name;
    }
    bus.removeEventListener(KVSDK::KVCmd::CMD_SDK_ON_GAME_PAUSE, pause);
    bus.removeEventListener(KVSDK::KVCmd::CMD_SDK_ON_GAME_RESUME, resume);
}

}  // namespace
