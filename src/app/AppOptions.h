#pragma once
// The game's command line.
#include <cstdint>
#include <string>

struct AppOptions {
    bool headless = false;
    bool autoplay = false;
    bool realtime = false;
    bool frameTimes = false;  // log the frames' times at exit
    bool help = false;
    long frames = -1;  // -1: until quit (window) or the default headless length
    uint64_t seed = 0;
    bool seedSet = false;
    int autoplayStages = 3;
    bool stagesSet = false;  // given with --stages
    int bonusStage = 0;      // 1 or 2: play that bonus stage, entered with the debug menu's event pair
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    std::string mode = "normal";  // what the scripted player plays: normal, challenge, arena, bonus or all
    std::string error;            // set when the command line could not be read

    static AppOptions parse(int argc, char** argv);
    static std::string usage();
};
