#pragma once
// Ear clipping of a simple 3D polygon (a ring of points), judged in projection along one axis.
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "framework/core/CompareAxle.h"

class Triangulation {
  public:
    struct Node {
        int id = 0;
        glm::vec3 vertex{0};
        Node* lastNode = nullptr;
        Node* nextNode = nullptr;
    };
    class NodeManager {
      public:
        explicit NodeManager(const std::vector<glm::vec3>& points);
        int LinkedListLength() const { return static_cast<int>(_nodeList.size()); }
        Node* FirstNode() const { return _nodeList.empty() ? nullptr : _nodeList.front(); }
        void remove(Node* n);

      private:
        std::vector<std::unique_ptr<Node>> _storage;
        std::vector<Node*> _nodeList;
    };
    struct SplitResult {
        std::vector<Node*> raisedVertexs;
        std::vector<Node*> concaveVertexs;
        std::vector<Node*> polygonEars;
    };

    explicit Triangulation(std::vector<glm::vec3> polygonVertexs);
    void SetCompareAxle(CompareAxle compareAxle) { _compareAxle = compareAxle; }
    // Three vertex indexes per triangle, or nothing when the polygon has no ear left.
    std::optional<std::vector<int>> GetTriangles();
    std::optional<SplitResult> SplitPolygon();
    bool IsIn(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) const;

  private:
    float axis(glm::vec3 v) const { return v[static_cast<int>(_compareAxle)]; }

    CompareAxle _compareAxle = CompareAxle::Y;
    std::vector<glm::vec3> _polygonVertexs;
    std::vector<int> _vertexsSequence;
    NodeManager _nodeManager;
};
