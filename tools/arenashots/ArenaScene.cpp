// The arena run with a look set up once the run moves, for screenshots of the hero:
//   arenascene --look squad|demon|pendant [game options]   (e.g. --autoplay --mode arena --frames N
//   --screenshot F under xvfb-run)
// squad: the weapon squad of weapon 1; demon: the demon way, then two levels; pendant: the right way,
// then two levels.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using M = mgrChallengeVedIdovGame;

namespace {
std::string look;

// Role points that reach the role row of level.
int pointsOf(int level) {
    const auto* row = db::get_challenge_mao_shan_role_level_up_atk_level_db(std::to_string(level));
    return row ? row->point : 0;
}

void apply() {
    if (look == "squad") {
        M::weaponId = 1;
        KVEventDispatcher::DispatchEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, false);
        return;
    }
    bool demon = look == "demon";
    M::bWrongWay = demon;
    M::bRightWay = !demon;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE);
    M::addRoleLevelPoint(pointsOf(2) - M::roleLevelPoint);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--look") == 0 && i + 1 < argc) {
            look = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    engine::Engine::instance().addHook(engine::FramePhase::PreUpdate, [] {
        static int wait = -1;
        if (look.empty() || wait == 0) return;
        if (!M::bStart || !M::bRunNodeLoaded) return;
        // A second after the start: the first rows are on their way.
        if (wait < 0) wait = 60;
        if (--wait > 0) return;
        apply();
        std::printf("arenascene: %s\n", look.c_str());
    });
    return GameApp::run(static_cast<int>(args.size()), args.data());
}
