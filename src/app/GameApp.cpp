#include "app/GameApp.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int GameApp::run(int argc, char** argv) {
    long frames = 600;
    unsigned long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--help") {
            std::printf("usage: game [--headless] [--frames N] [--seed S]\n");
            return 0;
        }
    }
    auto& engine = engine::Engine::instance();
    engine.random().setSeed(seed);
    for (long f = 0; f < frames && !engine.quitRequested(); ++f) engine.step(1.0 / 60.0);
    engine::Log::info(engine::str("ran ", engine.clock().frameCount(), " frames"));
    return engine.exitCode();
}
