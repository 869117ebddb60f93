/*
 * Cuts a 2D polygon into triangles of point indexes. Triangulate keeps the remaining corners in V,
 * ordered counter-clockwise with the help of Area, and asks Snip whether the next corner can go;
 * Snip uses InsideTriangle to look for points in the way.
 */
#include "framework/core/Triangulator.h"

#include <algorithm>
#include <limits>

std::vector<int> Triangulator::Triangulate() {
    std::vector<int> indices;
    int n = static_cast<int>(m_points.size());
    if (n < 3) return indices;
    std::vector<int> V(n);
    bool forward = Area() > 0;
    for (int i = 0; i < n; ++i) V[i] = forward ? i : (n - 1) - i;
    int nv = n;
    // Allows 2 * nv tries in a row without a cut, then gives up; each cut renews the allowance.
    int count = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        if ((count--) <= 0) return indices;  // not a simple polygon
        int u = v;
        // nv shrinks with each cut, so the old v may now lie past the end.
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (Snip(u, v, w, nv, V)) {
            indices.push_back(V[u]);
            indices.push_back(V[v]);
            indices.push_back(V[w]);
            for (int s = v, t = v + 1; t < nv; ++s, ++t) V[s] = V[t];
            --nv;
            count = 2 * nv;
        }
    }
    // Reversing turns each triangle clockwise: a unit square gives 3,0,1,1,2,3 and ends as
    // 3,2,1,1,0,3.
    std::reverse(indices.begin(), indices.end());
    return indices;
}

// Positive for counter-clockwise points with y up, negative for clockwise ones; p trails q,
// starting at the last point to close the ring.
float Triangulator::Area() const {
    int n = static_cast<int>(m_points.size());
    float a = 0;
    for (int p = n - 1, q = 0; q < n; p = q++)
        a += m_points[p].x * m_points[q].y - m_points[q].x * m_points[p].y;
    return a * 0.5f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& V) const {
    glm::vec2 A = m_points[V[u]], B = m_points[V[v]], C = m_points[V[w]];
    // Rejects a corner that is straight or bends inwards; only a strictly positive cross product
    // passes.
    if (std::numeric_limits<float>::denorm_min() > ((B.x - A.x) * (C.y - A.y)) - ((B.y - A.y) * (C.x - A.x)))
        return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(A, B, C, m_points[V[p]])) return false;
    }
    return true;
}

// Expects A, B, C counter-clockwise; points on an edge count as inside.
bool Triangulator::InsideTriangle(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P) {
    float ax = C.x - B.x, ay = C.y - B.y, bx = A.x - C.x, by = A.y - C.y, cx = B.x - A.x, cy = B.y - A.y;
    float apx = P.x - A.x, apy = P.y - A.y, bpx = P.x - B.x, bpy = P.y - B.y, cpx = P.x - C.x,
          cpy = P.y - C.y;
    float aCrossBp = ax * bpy - ay * bpx;
    float cCrossAp = cx * apy - cy * apx;
    float bCrossCp = bx * cpy - by * cpx;
    return aCrossBp >= 0 && bCrossCp >= 0 && cCrossAp >= 0;
}
