#pragma once
// A 3D number built from digit templates: children "originNumber" (one template per character, named
// by it) and "showNumber" (the drawn row, centred on its origin). Redraws only when the value changes.
#include <glm/vec4.hpp>
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class CustomNumberScript : public engine::Component {
  public:
    void awake() override;
    void update() override { refreshShowNumber(false); }
    void onDestroy() override { cleanOldShowing(); }

    void refreshShowNumber(bool bForce);
    void cleanOldShowing();
    void resetNumber();

    float numberWidth = 0.23f;
    float xGap = 0.02f;
    glm::vec4 numberColor{1, 1, 1, 1};
    std::string numberValue = "0";
    float fontScale = 1;
    std::string lastShowNumberValue = "0";
    std::map<std::string, engine::WeakRef<engine::SceneObject>> originNumberObjectDict;

  private:
    engine::SceneObject* showNumber() const;
};
