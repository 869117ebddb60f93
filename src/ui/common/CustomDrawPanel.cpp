/*
 * Turns a finger's path into spaced points. A touch clears the old drawing and sets the first
 * point; moves go through draw(), which fills the gap from the last point, and addPoint(), which
 * refuses crowded spots. getWorldPointList() converts the result to scene units.
 */
#include "ui/common/CustomDrawPanel.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/ui/Event.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Package.h"

void CustomDrawPanel::getExportNodeNames() { touchNode = getChildAs<engine::ui::Graph>("cc_touchNode"); }

void CustomDrawPanel::onCreate() {
    if (!touchNode) return;
    touchNode->onTouchBegin().add([this](engine::ui::Event& e) {
        clear();
        e.captureTouch();
        draw(touchNode->globalToLocal(e.position));
    });
    touchNode->onTouchMove().add([this](engine::ui::Event& e) {
        glm::vec2 p = touchNode->globalToLocal(e.position);
        // Moves outside the pad are skipped, but the captured touch goes on and can draw again on
        // return.
        if (p.x < 0 || p.y < 0 || p.x > touchNode->width() || p.y > touchNode->height()) return;
        draw(p);
    });
}

bool CustomDrawPanel::draw(glm::vec2 pos) {
    if (pointList.empty()) return addPoint(pos);
    glm::vec2 p = pointList.back();
    // With distance 16 a step is about 32: a move of 100 gives 3 points, 33.3 apart. A move of 16
    // rounds to 0, so the loop, and its division by k, is not entered.
    int k = static_cast<int>(std::nearbyint(glm::distance(pos, p) / (2 * distance)));  // halves to even
    bool added = false;
    for (int g = 1; g <= k; ++g) added |= addPoint(p + (pos - p) * (static_cast<float>(g) / k));
    return added;
}

bool CustomDrawPanel::addPoint(glm::vec2 pos) {
    // Compares with all points, so a path crossing itself adds none near the crossing.
    for (auto& q : pointList) {
        if (glm::distance(q, pos) < distance) return false;
    }
    if (debug_point) {
        auto marker = engine::ui::Package::createObject("main", "draw_circle");
        if (marker) {
            marker->setSize(distance, distance);
            marker->setPivot(0.5f, 0.5f, true);
            marker->setXY(pos.x, pos.y);
            addChild(std::move(marker));
        }
    }
    // The toolkit has no line shape; the points are the drawing.
    pointList.push_back(pos);
    return true;
}

void CustomDrawPanel::clear() {
    if (debug_point) {
        // Goes backwards so removals don't shift the indices still to visit; child 0 is kept.
        for (int i = numChildren() - 1; i >= 1; --i) getChildAt(i)->dispose();
    }
    pointList.clear();
}

std::vector<glm::vec3> CustomDrawPanel::getWorldPointList() const {
    std::vector<glm::vec3> out;
    for (auto& p : pointList) {
        // Centres the point, flips x and scales so that distance becomes 0.3: 32 right of centre
        // at distance 16 gives x -0.6.
        out.push_back(glm::vec3(-(p.x - width() / 2), p.y - height() / 2, 0) * (0.3f / distance));
    }
    return out;
}
