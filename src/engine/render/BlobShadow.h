#pragma once
// A soft round shadow on the ground under its object, drawn while the main light casts shadows.
#include "engine/scene/Component.h"

namespace engine {

class BlobShadow : public Component {
  public:
    float radius = 0.6f;    // world units, before the object's scale
    float opacity = 0.35f;  // darkness at the centre
};

}  // namespace engine
