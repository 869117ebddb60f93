#pragma once
// What the services need of the screens built above them (tutorial, sounds, alerts, video recorder,
// banner panels). Their owners fill these at start-up; unset hooks fall back to a safe default.
#include <functional>
#include <string>

#include "engine/core/Log.h"

namespace engine::ui {
class Component;
}
struct AdvUserData;
struct NativeAdvLoadedData;

struct ServiceHooks {
    // mgrGuide::isGuiding
    static inline std::function<bool()> isGuiding;
    // mgrGuide::isAllGuideFinished (ads and jump views wait for it); unset means finished
    static inline std::function<bool()> isAllGuideFinished;
    // mgrAlert::alertText (toast)
    static inline std::function<void(const std::string&)> alertText;
    // mgrAlert::alertDialog (yes/no); the callback gets true for yes
    static inline std::function<void(const std::string&, std::function<void(bool)>)> alertDialog;
    // mgrSound: music switch, pause and resume
    static inline std::function<bool()> isMusicOn;
    static inline std::function<void()> pauseMusic;
    static inline std::function<void()> resumeMusic;
    // mgrVideoRecorder: isStartRecording, lastRecordVideoTime (seconds)
    static inline std::function<bool()> isStartRecording;
    static inline std::function<float()> lastRecordVideoTime;
    // ResLoader: the UI package "main" is loaded
    static inline std::function<bool()> isMainPackageLoaded;
    // PanelLocalBanner: show (make visible or open), hide with its empty state, is one open, and run
    // an action once its layout is loaded
    static inline std::function<void()> showBanner;
    static inline std::function<void()> hideBanner;
    static inline std::function<bool()> hasBanner;
    // The banner panel and its content are visible
    static inline std::function<bool()> isBannerShown;
    static inline std::function<void(std::function<void()>)> whenBannerLoaded;
    // The banner panel's native ad was clicked (the ad id shown in it)
    static inline std::function<void(const std::string&)> clickBanner;
    // mgrSound::playSound: a button's click sound by its sound file name
    static inline std::function<void(const std::string&)> playClickSound;
    // Puts a jump-to-other-game view into box and centres it there once it has its games
    static inline std::function<void(engine::ui::Component* box)> addJumpView;
    // PanelLocalInterstitial, opened as a single instance
    static inline std::function<void(const NativeAdvLoadedData&)> openInterstitial;
    // The debug menu (debug tools); unset, the settings and game screens' debug taps do nothing
    static inline std::function<void()> openDebugMenu;
    // Ends the game (after "/c/exitGame" on platforms where the host does not)
    static inline std::function<void()> quitGame;

    // A toast through alertText, or a log line while no alert service is installed.
    static void toast(const std::string& text) {
        if (alertText)
            alertText(text);
        else
            engine::Log::info("[tip] " + text);
    }

    static void reset() {
        isGuiding = nullptr;
        isAllGuideFinished = nullptr;
        clickBanner = nullptr;
        playClickSound = nullptr;
        addJumpView = nullptr;
        alertText = nullptr;
        alertDialog = nullptr;
        isMusicOn = nullptr;
        pauseMusic = nullptr;
        resumeMusic = nullptr;
        isStartRecording = nullptr;
        lastRecordVideoTime = nullptr;
        isMainPackageLoaded = nullptr;
        showBanner = nullptr;
        hideBanner = nullptr;
        hasBanner = nullptr;
        isBannerShown = nullptr;
        whenBannerLoaded = nullptr;
        openInterstitial = nullptr;
        quitGame = nullptr;
        openDebugMenu = nullptr;
    }
};
