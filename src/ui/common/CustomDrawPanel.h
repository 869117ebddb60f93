/*
 * Holds one drawing at a time, in touchNode's local coordinates and in the order drawn.
 */
#pragma once
// A finger-drawing pad: collects points at least `distance` apart along the finger's path.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Graph;
}

class CustomDrawPanel : public CustomComponent {
  public:
    // Shared by all pads; when on, addPoint() also places a marker for each point.
    static inline bool debug_point = false;

    std::string getSourceName() override { return "ui://main/CustomDrawPanel"; }
    void getExportNodeNames() override;
    void onCreate() override;

    void clear();
    bool draw(glm::vec2 pos);
    bool addPoint(glm::vec2 pos);
    std::vector<glm::vec3> getWorldPointList() const;

    engine::ui::Graph* touchNode = nullptr;
    std::vector<glm::vec2> pointList;
    // Also sets the scale of getWorldPointList(), so changing it resizes the result.
    float distance = 16;
};
