/*
 * Refuses every host class query and static call; the set insert's result tells a class's first
 * refusal, the one that is logged, from later ones.
 */
#include "engine/host/DesktopHost.h"

#include "engine/core/Log.h"

namespace engine {

bool DesktopHost::hasClass(const std::string&) { return false; }

bool DesktopHost::callStatic(const std::string& className, const std::string& method,
                             const std::vector<std::string>&) {
    if (warned_.insert(className).second)
        Log::warn(str("host class ", className, " is not available on desktop (", method, " dropped)"));
    return false;
}

}  // namespace engine
