#pragma once
// A bound on the work of tessellating a set of closed contours. The sweep
// tessellator passes over the edges it holds at each point where two edges
// cross, so its time grows with the edges times the crossings: an outline
// that lies almost along one line (8,000 points, two million crossings)
// takes minutes, while one of 8,000 points crossing itself 8,000 times takes
// under a second; and with the pairs of edges side by side along either
// axis (a comb of 32,000 points takes seconds). The budget counts the pairs
// from the edges' sorted ends, without visiting them, and the crossings with
// a sweep along the axis of fewer pairs, contour by contour with the
// contours taken before; so counting costs no more than the limits allow.

#include "Runtime/core/math/Vector2f.h"

#include <cstddef>
#include <vector>

class ContourSweepBudget
{
public:
    /// maxEdgePairs bounds the taken contours' pairs of edges whose x ranges
    /// overlap plus those whose y ranges do; maxCrossingWork bounds their
    /// edges times the points where they cross.
    ContourSweepBudget(size_t maxEdgePairs, size_t maxCrossingWork);

    /// Counts the closed contour's edges (the last point joins the first)
    /// against each other and the taken contours' edges. Takes the contour
    /// and returns true when both stay inside the limits; otherwise the
    /// contour is left out and false is returned.
    bool Take(const Vector2f* points, size_t count);

    size_t GetEdgePairs() const { return m_PairsAlongX + m_PairsAlongY; }
    size_t GetCrossings() const { return m_Crossings; }
    size_t GetEdgeCount() const { return m_Taken.size(); }

private:
    struct Edge
    {
        Vector2f a, b;
        float minX, maxX, minY, maxY;
    };
    /// The crossings of the new edges (sorted here) with each other and the
    /// taken ones, counted until they pass maxCrossings.
    static size_t Sweep(const std::vector<Edge>& taken, std::vector<Edge>& edges, size_t maxCrossings);

    std::vector<Edge> m_Taken;           // by minX
    std::vector<Edge> m_TakenTransposed; // x and y swapped, by minX
    size_t m_MaxEdgePairs;
    size_t m_PairsAlongX = 0;
    size_t m_PairsAlongY = 0;
    size_t m_MaxCrossingWork;
    size_t m_Crossings = 0;
};
