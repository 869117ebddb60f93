/*
 * Holds one process-wide handler and forwards each request that has an answer callback to it;
 * setting a handler replaces the last one, and an empty one removes it.
 */
#include "engine/res/SpriteAtlasRequests.h"

namespace engine {

namespace {
SpriteAtlasRequests::Handler& handler() {
    static SpriteAtlasRequests::Handler h;
    return h;
}
}  // namespace

void SpriteAtlasRequests::setHandler(Handler h) { handler() = std::move(h); }

bool SpriteAtlasRequests::hasHandler() { return static_cast<bool>(handler()); }

void SpriteAtlasRequests::request(const std::string& tag, Answer answer) {
    if (!answer) return;
    if (!handler()) return answer(nullptr);
    handler()(tag, std::move(answer));
}

}  // namespace engine
