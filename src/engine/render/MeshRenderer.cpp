/*
 * Gives access to the first material, adding a default one when needed.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (materials_.empty()) materials_.emplace_back();
    return materials_.front();
}

}  // namespace engine
