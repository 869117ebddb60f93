#pragma once
// A number shown as a row of digit sprites: character c of text uses the texture spritePrefix + c
// ("num_" + "7"); characters without a texture are skipped. The row is centred on the object.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/scene/Component.h"

namespace engine {

class DigitSprites : public Component {
  public:
    std::string spritePrefix;
    glm::vec4 color{1, 1, 1, 1};
    float digitHeight = 1;  // world units
    float spacing = 0;      // extra gap between digits, world units
    TextAlignment alignment = TextAlignment::Center;

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    void setNumber(long long value) { text_ = std::to_string(value); }

  private:
    std::string text_;
};

}  // namespace engine
