#pragma once
// What the game screens' lobbies share: the visibility rules of the common buttons, the energy
// counter's touch that offers free energy for a video, and the screen point of a hit in the scene.
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Camera;
}
namespace engine::ui {
class Node;
}

class LobbyButtons {
  public:
    struct Common {
        engine::ui::Node* energyInfinite = nullptr;
        engine::ui::Node* addDesk = nullptr;
        engine::ui::Node* share = nullptr;
        engine::ui::Node* privacy = nullptr;
        engine::ui::Node* privacy2 = nullptr;
        engine::ui::Node* moreWonderful = nullptr;
    };
    // energyOffer: whether the unlimited-energy offer shows (the mode's rule); the others follow
    // the remote switches and the SDK.
    static void refresh(const Common& b, bool energyOffer);

    struct EnergyTouch {
        std::string advId;
        std::function<bool()> infinite;
        // The offer dialog's text (shown when b_free_energy_dialog is 1).
        std::string dialogText;
        // Report the video face as shown at the touch.
        bool reportShown = false;
    };
    // A completed click on the counter asks for the video, through the dialog when the remote
    // switch wants it; nothing while energy is infinite or the video is not active.
    static void registerEnergyTouch(engine::ui::Node* counter, EnergyTouch t);

    // The screen point of a world position seen through cam; the stage centre without a camera.
    static glm::vec2 screenPointOf(glm::vec3 world, const engine::Camera* cam);
};
