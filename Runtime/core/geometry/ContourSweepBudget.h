#pragma once
// A bound on the work of tessellating a set of closed contours. The sweep
// tessellator passes over the edges it holds at each point where two edges
// cross, so its time grows with the edges times the crossings: an outline
// that lies almost along one line (8,000 points, two million crossings)
// takes minutes, while one of 8,000 points crossing itself 8,000 times takes
// under a second; and with the pairs of edges side by side (a comb of
// 32,000 points takes seconds). The budget counts both with a sweep along x
// and one along y, contour by contour against the contours taken before,
// and stops at its limits, so counting costs no more than they allow.

#include "Runtime/core/math/Vector2f.h"

#include <cstddef>
#include <vector>

class ContourSweepBudget
{
public:
    /// maxEdgePairs bounds the pairs of edges whose x ranges overlap plus
    /// those whose y ranges do, which the count tests one by one, summed
    /// over every contour offered (taken or not); maxCrossingWork bounds the
    /// taken contours' edges times the points where they cross.
    ContourSweepBudget(size_t maxEdgePairs, size_t maxCrossingWork);

    /// Counts the closed contour's edges (the last point joins the first)
    /// against each other and the taken contours' edges. Takes the contour
    /// and returns true when both stay inside the limits; otherwise the
    /// contour is left out (its pairs are still spent) and false is returned.
    bool Take(const Vector2f* points, size_t count);

    size_t GetEdgePairs() const { return m_EdgePairs; }
    size_t GetCrossings() const { return m_Crossings; }
    size_t GetEdgeCount() const { return m_Taken.size(); }

private:
    struct Edge
    {
        Vector2f a, b;
        float minX, maxX, minY, maxY;
    };
    /// Tests e against the open edges of one list, dropping those that end
    /// before e starts; false once the pair limit is passed.
    bool Meet(const Edge& e, std::vector<const Edge*>& open, size_t& crossings);
    /// The new edges (sorted here) against each other and the taken ones;
    /// false once a limit is passed.
    bool Sweep(std::vector<Edge>& taken, std::vector<Edge>& edges, size_t maxCrossings, size_t& crossings);

    std::vector<Edge> m_Taken;           // by minX
    std::vector<Edge> m_TakenTransposed; // x and y swapped, by minX
    size_t m_MaxEdgePairs;
    size_t m_MaxCrossingWork;
    size_t m_EdgePairs = 0;
    size_t m_Crossings = 0;
};
