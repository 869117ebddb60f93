#pragma once
// Sprite atlases the engine is asked for by tag: the game installs the handler that loads them; a
// request without a handler is answered with null at once.
#include <functional>
#include <memory>
#include <string>

#include "engine/res/Asset.h"

namespace engine {

class SpriteAtlasRequests {
  public:
    using Answer = std::function<void(AssetPtr atlas)>;
    using Handler = std::function<void(const std::string& tag, Answer answer)>;

    static void setHandler(Handler handler);
    static bool hasHandler();
    static void request(const std::string& tag, Answer answer);
};

}  // namespace engine
