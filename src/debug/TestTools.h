#pragma once
// An editor-time particle check: with `refresh` set by hand in a scene editor, a change of its values
// logs the start-lifetime curve of the particle system beside it. This game has no scene editor, so
// nothing calls onValidate in a running game.
#include "engine/scene/Component.h"

class TestTools : public engine::Component {
  public:
    // The editor's value-change hook.
    void onValidate();

    float dis = 0.3f;  // not read
    bool refresh = false;
};
