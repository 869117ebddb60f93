#pragma once
// Places an end-scene template, chosen by name, under its own object a second after it starts.
#include <string>

#include "engine/scene/Component.h"

class GameEndLoader : public engine::Component {
  public:
    std::string endName;

    void start() override;
    static std::string endPath(const std::string& name);
    static constexpr int kPriority = 20;
};
