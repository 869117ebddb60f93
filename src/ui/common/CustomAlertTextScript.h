#pragma once
// A rising 3D text: shown, moved up 3 units in 0.5 s, then removed.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class CustomAlertTextScript : public engine::Component {
  public:
    void setText(const std::string& textStr);
    void alertText(const std::string& textStr);

    engine::WeakRef<engine::SceneObject> _3dText;
};
