/*
 * Turns a list of 2D points, held by value, into index triples; Triangulate works on local lists,
 * so it can be called repeatedly.
 */
#pragma once
// Ear clipping of a simple 2D polygon.
#include <glm/vec2.hpp>
#include <vector>

class Triangulator {
  public:
    explicit Triangulator(std::vector<glm::vec2> points) : m_points(std::move(points)) {}
    std::vector<int> Triangulate();
    float Area() const;
    bool Snip(int u, int v, int w, int n, const std::vector<int>& V) const;
    static bool InsideTriangle(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P);

  private:
    std::vector<glm::vec2> m_points;
};
