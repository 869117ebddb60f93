/*
 * Cuts a polygon into triangles by removing one ear at a time from a ring of linked nodes.
 * GetTriangles calls SplitPolygon until two nodes are left; each call adds three indexes to
 * _vertexsSequence and shortens the ring. Both keep their progress in the object, so the compare
 * axis has to be set before the first call.
 */
#include "framework/core/Triangulation.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"

Triangulation::NodeManager::NodeManager(const std::vector<glm::vec3>& points) {
    int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        auto node = std::make_unique<Node>();
        node->id = i;
        node->vertex = points[i];
        _nodeList.push_back(node.get());
        _storage.push_back(std::move(node));
    }
    for (int i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the index of the first node's predecessor from going
        // negative.
        _nodeList[i]->lastNode = _nodeList[(i + n - 1) % n];
        _nodeList[i]->nextNode = _nodeList[(i + 1) % n];
    }
}

// Only unlinks the node: _storage still owns it, so pointers in a SplitResult stay valid while the
// manager lives.
void Triangulation::NodeManager::remove(Node* n) {
    n->lastNode->nextNode = n->nextNode;
    n->nextNode->lastNode = n->lastNode;
    _nodeList.erase(std::remove(_nodeList.begin(), _nodeList.end(), n), _nodeList.end());
}

// _nodeManager reads _polygonVertexs, so that member must stay declared before it.
Triangulation::Triangulation(std::vector<glm::vec3> polygonVertexs)
    : _polygonVertexs(std::move(polygonVertexs)), _nodeManager(_polygonVertexs) {}

std::optional<std::vector<int>> Triangulation::GetTriangles() {
    // Each pass removes one node, so 5 points give 3 triangles and 9 indexes. Fewer than 3 points
    // give an empty list, not nullopt.
    while (_nodeManager.LinkedListLength() > 2) {
        if (!SplitPolygon()) {
            engine::Log::info("GetTriangles null");
            return std::nullopt;
        }
    }
    return _vertexsSequence;
}

std::optional<Triangulation::SplitResult> Triangulation::SplitPolygon() {
    Node* first = _nodeManager.FirstNode();
    if (!first || _nodeManager.LinkedListLength() < 3) return std::nullopt;
    SplitResult r;
    Node* v = first;
    do {
        // A positive component along the axis marks a concave corner; zero counts as raised. With
        // Y, the ring (0,0,0), (1,0,0), (1,0,1), (0,0,1) gives -1 at each corner, so all four are
        // raised.
        glm::vec3 c = glm::cross(v->vertex - v->lastNode->vertex, v->nextNode->vertex - v->vertex);
        (axis(c) > 0 ? r.concaveVertexs : r.raisedVertexs).push_back(v);
        v = v->nextNode;
    } while (v != first);
    for (Node* e : r.raisedVertexs) {
        bool inside = false;
        // Tests the nodes outside the corner's own triangle. With three nodes left there are none,
        // so a raised corner is an ear at once.
        for (Node* p = e->nextNode->nextNode; p != e->lastNode; p = p->nextNode) {
            if (IsIn(p->vertex, e->lastNode->vertex, e->vertex, e->nextNode->vertex)) {
                inside = true;
                break;
            }
        }
        if (!inside) r.polygonEars.push_back(e);
    }
    if (r.polygonEars.empty()) return std::nullopt;
    Node* e = r.polygonEars.front();
    _vertexsSequence.push_back(e->lastNode->id);
    _vertexsSequence.push_back(e->id);
    _vertexsSequence.push_back(e->nextNode->id);
    _nodeManager.remove(e);
    return r;
}

bool Triangulation::IsIn(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) const {
    glm::vec3 u = p - a, v = p - b, w = p - c;
    float x = axis(glm::cross(u, v)), y = axis(glm::cross(v, w)), z = axis(glm::cross(w, u));
    // Accepting either sign makes the test work for both windings. A point on an edge counts as
    // inside and so blocks the ear.
    return (x >= 0 && y >= 0 && z >= 0) || (x <= 0 && y <= 0 && z <= 0);
}
