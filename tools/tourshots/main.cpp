// tourshots <output folder>: every screen (each "Panel" item) of every shipped layout package as laid
// out, drawn in a hidden window (run it under xvfb-run), one PNG each named <package>_<item>.png, every
// one through the screen check. tourshots.sh <game> <folder> also draws each mode's scene in play.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "shotkit/ShotSession.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    ShotSession session("tourshots", argc > 1 ? argv[1] : ".");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(GR_SOURCE_DIR "/assets/Game/fgui"))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    if (!session.open({})) return 1;
    for (const auto& name : names)
        if (!session.addPackage(name)) return 1;
    bool ok = true;
    int shots = 0;
    for (const auto& name : names) {
        const auto* pkg = engine::ui::Package::getByName(name);
        for (const auto& item : pkg->items()) {
            if (item.kind != "component" || item.name.rfind("Panel", 0) != 0) continue;
            auto obj = engine::ui::Package::createObject(name, item.name);
            if (!obj) {
                ok = false;
                continue;
            }
            engine::ui::Node* n = engine::ui::Root::instance().addChild(std::move(obj));
            ok = session.shot(60, name + "_" + item.name + ".png") && ok;
            n->dispose();
            session.step(2);
            ++shots;
        }
    }
    std::printf("tourshots: %d screens\n", shots);
    session.close();
    return ok ? 0 : 1;
}
