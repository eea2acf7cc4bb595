/*
 * Holds a baked light probe set and answers what light reaches a position.
 * GetInterpolatedLightProbe picks a starting cell, FindTetrahedron walks from neighbour to
 * neighbour using the weights of GetBarycentricCoordinates, and the final cell's weights blend its
 * probes' coefficients. Cells outside the hull get their weights from GetOuterCellWeights, which
 * first solves a polynomial for the distance along the hull rays. The lookups index the arrays
 * without range checks, so they depend on CheckTetrahedra having run after the arrays were filled.
 * Lookups change no member; the walk's memory is the hint the caller passes in.
 */
#include "Runtime/camera/lightprobes/LightProbes.h"

#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(LightProbes)
IMPLEMENT_OBJECT_SERIALIZE(LightProbes)

LightProbes::LightProbes(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_BakedPositions(kMemDynamicArray),
      m_BakedCoefficients(kMemDynamicArray),
      m_Tetrahedra(kMemDynamicArray),
      m_HullRays(kMemDynamicArray)
{
}

LightProbes::~LightProbes() = default;

void LightProbes::SetBakedData(const dynamic_array<Vector3f>& positions,
                               const dynamic_array<LightProbeCoefficients>& coefficients,
                               const dynamic_array<Tetrahedron>& tetrahedra, const dynamic_array<Vector3f>& hullRays)
{
    m_BakedPositions.assign(positions.begin(), positions.end());
    m_BakedCoefficients.assign(coefficients.begin(), coefficients.end());
    m_Tetrahedra.assign(tetrahedra.begin(), tetrahedra.end());
    m_HullRays.assign(hullRays.begin(), hullRays.end());
    // Must follow all four copies, because the check compares the arrays with one another.
    CheckTetrahedra();
}

void LightProbes::SetCoefficients(const float* source, int count)
{
    // count is in floats, not sets: two probes need 54. A count of 27 would be reported as 1 set
    // against 2 probes, and the old coefficients would stay.
    const int probeCount = GetProbeCount();
    if (source == nullptr || count != probeCount * kLightProbeCoefficientCount)
    {
        ErrorStringObject(FormatString("Number of coefficient sets (%i) has to be equal to current light probe count "
                                       "(%i).",
                                       count / kLightProbeCoefficientCount, probeCount),
                          GetInstanceID());
        return;
    }
    m_BakedCoefficients.resize_initialized(static_cast<size_t>(probeCount));
    // Sets lie back to back in the source, so probe 1 starts at float 27.
    for (int probe = 0; probe < probeCount; ++probe)
        std::copy_n(source + probe * kLightProbeCoefficientCount, kLightProbeCoefficientCount,
                    m_BakedCoefficients[static_cast<size_t>(probe)].sh);
}

// Stops at the first fault and returns its description; an empty string means that the walk and
// the blend can index the arrays with these cells. A set without cells passes.
std::string LightProbes::DescribeBadTetrahedron() const
{
    const int probeCount = GetProbeCount();
    const int cellCount = GetCellCount();
    const int rayCount = static_cast<int>(m_HullRays.size());
    for (int cell = 0; cell < cellCount; ++cell)
    {
        const Tetrahedron& tetrahedron = m_Tetrahedra[static_cast<size_t>(cell)];
        // CornerCount leaves out the fourth index of an outer cell, which is a negative marker and
        // not a probe.
        for (int i = 0; i < tetrahedron.CornerCount(); ++i)
        {
            const int probe = tetrahedron.indices[i];
            if (probe < 0 || probe >= probeCount)
                return FormatString("cell %d names probe %d as corner %d, outside the %d probes", cell, probe, i,
                                    probeCount);
            // Outer cells also index the hull rays by probe. Inner cells do not, so the ray array
            // may be shorter than the probe array as long as hull probes fit in it.
            if (tetrahedron.IsOuter() && probe >= rayCount)
                return FormatString("outer cell %d names probe %d as corner %d, outside the %d hull rays", cell, probe,
                                    i, rayCount);
        }
        // All four neighbours are checked, for outer cells too, since the walk may step to
        // whichever one the weights select.
        for (int i = 0; i < 4; ++i)
        {
            const int neighbor = tetrahedron.neighbors[i];
            if (neighbor < 0 || neighbor >= cellCount)
                return FormatString("cell %d names cell %d as neighbor %d, outside the %d cells", cell, neighbor, i,
                                    cellCount);
        }
    }
    return std::string();
}

void LightProbes::CheckTetrahedra()
{
    // Every probe needs its light; missing sets are no light rather than bytes past the array.
    const size_t probeCount = m_BakedPositions.size();
    if (m_BakedCoefficients.size() != probeCount)
    {
        ErrorStringObject(FormatString("LightProbes '%s' holds %d coefficient sets for %d probes; the sets are made "
                                       "to match the probes",
                                       GetName(), static_cast<int>(m_BakedCoefficients.size()),
                                       static_cast<int>(probeCount)),
                          GetInstanceID());
        if (m_BakedCoefficients.size() < probeCount)
            m_BakedCoefficients.resize_initialized(probeCount);
    }
    // Runs after the coefficient sets were topped up, so a valid corner index also has a set to
    // read.
    const std::string fault = DescribeBadTetrahedron();
    if (fault.empty())
        return;
    ErrorStringObject(FormatString("LightProbes '%s' has a broken tessellation (%s); its %d cells are dropped and "
                                   "its probes light nothing",
                                   GetName(), fault.c_str(), GetCellCount()),
                      GetInstanceID());
    // Cleared after the report, which still needs the cell count. One bad cell drops them all
    // because the others may name it as a neighbour, and removing it alone would shift the
    // indices.
    m_Tetrahedra.clear();
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, int* rendererHint, float coefficients[27],
                                            int& cellHint, float weights[4], float& t) const
{
    // Zeroed first, so the early returns below give no light and the blend can simply add.
    std::fill(coefficients, coefficients + kLightProbeCoefficientCount, 0.0f);
    const int cellCount = GetCellCount();
    if (cellCount == 0)
    {
        cellHint = -1;
        std::fill(weights, weights + 4, 0.0f);
        return;
    }
    // The caller's own hint wins when it is in range. The renderer's hint may be out of range
    // itself, for example -1 before any lookup; the walk then starts at cell 0.
    if ((cellHint < 0 || cellHint >= cellCount) && rendererHint != nullptr)
        cellHint = *rendererHint;
    int steps = 0;
    FindTetrahedron(position, cellHint, weights, t, steps);
    if (cellHint < 0 || cellHint >= cellCount)
        return;
    // Remembered so that the next lookup for this renderer starts near its last cell.
    if (rendererHint != nullptr)
        *rendererHint = cellHint;
    const Tetrahedron& cell = m_Tetrahedra[static_cast<size_t>(cellHint)];
    // An outer cell blends three probes; its fourth index is negative and must not reach the
    // coefficient array.
    for (int i = 0; i < cell.CornerCount(); ++i)
    {
        const float* source = m_BakedCoefficients[static_cast<size_t>(cell.indices[i])].sh;
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            coefficients[k] += weights[i] * source[k];
    }
}

void LightProbes::FindTetrahedron(const Vector3f& position, int& cell, float weights[4], float& t, int& steps) const
{
    const int cellCount = GetCellCount();
    if (cell < 0 || cell >= cellCount)
        cell = 0;
    steps = 0;
    if (cellCount == 0)
        return;
    // The weights handed back always belong to the cell handed back, also when
    // the walk runs out of steps right after choosing a neighbour.
    int previous = -1;
    int beforePrevious = -1;
    // The step limit guarantees an end even if the neighbours form a loop.
    while (steps < cellCount)
    {
        const Tetrahedron& tetrahedron = m_Tetrahedra[static_cast<size_t>(cell)];
        GetBarycentricCoordinates(m_BakedPositions, m_HullRays, position, tetrahedron, weights, t);
        // Zero counts as inside, so a position on a shared face is accepted by whichever of the
        // two cells is visited first.
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            return;
        // Ends a walk that swings between two cells, as rounding near a shared face can cause.
        // Going 4, 7, 4, the second visit to 4 finds beforePrevious equal to 4 and stops, with the
        // weights of cell 4 already computed.
        if (cell == beforePrevious)
            return;
        // Leaves through the face opposite the corner with the smallest weight, the one the
        // position lies furthest behind in barycentric terms. Weights (0.6, -0.3, 0.8, -0.1) give
        // 1. The strict comparisons settle ties in favour of the later corner.
        int across;
        if (weights[0] < weights[1] && weights[0] < weights[2] && weights[0] < weights[3])
            across = 0;
        else if (weights[1] < weights[2] && weights[1] < weights[3])
            across = 1;
        else if (weights[2] < weights[3])
            across = 2;
        else
            across = 3;
        ++steps;
        if (steps >= cellCount)
            return;
        beforePrevious = previous;
        previous = cell;
        cell = tetrahedron.neighbors[across];
    }
}

void LightProbes::GetBarycentricCoordinates(const dynamic_array<Vector3f>& positions,
                                            const dynamic_array<Vector3f>& hullRays, const Vector3f& position,
                                            const Tetrahedron& cell, float weights[4], float& t)
{
    if (cell.IsOuter())
    {
        GetOuterCellWeights(positions, hullRays, position, cell, weights, t);
        return;
    }
    // Measured from corner 3, so at that corner the first three weights are 0 and the last is 1.
    // The matrix's fourth column is not used for inner cells.
    const Vector3f d = position - positions[static_cast<size_t>(cell.indices[3])];
    const Matrix3x4f& e = cell.matrix;
    for (int row = 0; row < 3; ++row)
        weights[row] = e.Get(row, 0) * d.x + e.Get(row, 1) * d.y + e.Get(row, 2) * d.z;
    // The four weights add up to 1. Past the face opposite corner 3 the first three exceed 1
    // together and this one turns negative.
    weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
}

namespace
{
/// The root of t^3 + a t^2 + b t + c the outer cells were baked for.
float SolveCubic(float a, float b, float c)
{
    // Substituting t = x - A removes the square term and leaves x^3 + 3Qx + 2R = 0. The sign of D
    // then tells one real root from three. Doubles limit the loss when Q^3 and R^2 nearly cancel.
    const double A = static_cast<double>(a) / 3.0;
    const double Q = static_cast<double>(b) / 3.0 - A * A;
    const double R = A * A * A - A * static_cast<double>(b) / 2.0 + static_cast<double>(c) / 2.0;
    const double D = Q * Q * Q + R * R;
    double root;
    if (D >= 0.0)
    {
        const double u = std::sqrt(D) - R;
        // pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
        // first. For t^3 - 8, R is -4, D is 16, u is 8 and the root is 2.
        const double S = u <= 0.0 ? -std::pow(-u, 1.0 / 3.0) : std::pow(u, 1.0 / 3.0);
        // S is 0 only for a triple root (then Q is 0 too).
        root = S == 0.0 ? -A : S - Q / S - A;
    }
    else
    {
        const double magnitude = std::sqrt(-Q * Q * Q);
        // Three real roots; this form yields the largest. For t^3 - 6t^2 + 11t - 6, with roots 1,
        // 2 and 3, it gives 3. The clamp keeps a ratio rounded just past 1 from making acos return
        // NaN.
        const double theta = std::acos(std::clamp(-R / magnitude, -1.0, 1.0));
        const double K = std::pow(magnitude, 1.0 / 3.0);
        root = (K - Q / K) * std::cos(theta / 3.0) - A;
    }
    return static_cast<float>(root);
}

// Treats a tiny a as a linear equation, and returns 0 when b is tiny as well or there is no real
// root. Otherwise takes the root with the positive square root: t^2 - 5t + 6 gives (1 + 5) / 2 =
// 3.
float SolveQuadratic(float a, float b, float c)
{
    if (std::fabs(a) < 1e-5f)
        return std::fabs(b) > 1e-5f ? -c / b : 0.0f;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return 0.0f;
    return (std::sqrt(disc) - b) * (0.5f / a);
}

/// (u, v) of a point in the coordinate plane that drops an axis, ordered so
/// that u1 v2 - v1 u2 of two edges is that axis's normal component.
inline void Project(const Vector3f& p, int droppedAxis, float& u, float& v)
{
    switch (droppedAxis)
    {
    case 0: u = p.y; v = p.z; break;
    case 1: u = p.z; v = p.x; break;
    default: u = p.x; v = p.y; break;
    }
}

// Twice the triangle's area, positive for counter-clockwise corners. The factor cancels because
// the results are used as ratios.
inline float SignedArea(float au, float av, float bu, float bv, float cu, float cv)
{
    return (bu - au) * (cv - av) - (bv - av) * (cu - au);
}
} // namespace

void LightProbes::GetOuterCellWeights(const dynamic_array<Vector3f>& positions,
                                      const dynamic_array<Vector3f>& hullRays, const Vector3f& position,
                                      const Tetrahedron& cell, float weights[4], float& t)
{
    const size_t i0 = static_cast<size_t>(cell.indices[0]);
    const size_t i1 = static_cast<size_t>(cell.indices[1]);
    const size_t i2 = static_cast<size_t>(cell.indices[2]);
    const Vector3f& p0 = positions[i0];
    const Vector3f& p1 = positions[i1];
    const Vector3f& p2 = positions[i2];

    // Positive on the outer side of the hull triangle, given its corner order. With corners
    // (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,-1), so a position at z = -2 gives 2.
    const float s = Dot(position - p0, Cross(p2 - p0, p1 - p0));
    t = s;
    if (s < 0.0f)
    {
        // Inside the hull: the walk crosses the hull face into neighbour 3.
        weights[0] = weights[1] = weights[2] = 0.0f;
        // As the smallest weight, this makes FindTetrahedron choose 3 as the face to cross.
        weights[3] = -1.0f;
        return;
    }

    float coefficient[3];
    for (int row = 0; row < 3; ++row)
    {
        const Matrix3x4f& m = cell.matrix;
        // The position is extended by a 1, so the fourth column adds the constant part.
        coefficient[row] = m.Get(row, 0) * position.x + m.Get(row, 1) * position.y + m.Get(row, 2) * position.z +
                           m.Get(row, 3);
    }
    if (cell.indices[3] == -1)
        t = SolveCubic(coefficient[0], coefficient[1], coefficient[2]);
    else
        t = SolveQuadratic(coefficient[0], coefficient[1], coefficient[2]);

    // Pushes the hull triangle out along its rays until its plane passes through the position; the
    // weights are then taken within that moved triangle.
    const Vector3f q0 = p0 + hullRays[i0] * t;
    const Vector3f q1 = p1 + hullRays[i1] * t;
    const Vector3f q2 = p2 + hullRays[i2] * t;
    const Vector3f n = Cross(q1 - q0, q2 - q0);
    const float ax = std::fabs(n.x);
    const float ay = std::fabs(n.y);
    const float az = std::fabs(n.z);
    int dropped;
    float normal;
    // Dropping the axis with the largest normal component keeps the projected triangle as large as
    // possible, so the division below is not by a value near zero unless the triangle itself is
    // tiny.
    if (ax >= ay && ax >= az)
    {
        dropped = 0;
        normal = n.x;
    }
    else if (ay >= az)
    {
        dropped = 1;
        normal = n.y;
    }
    else
    {
        dropped = 2;
        normal = n.z;
    }
    float pu, pv, u0, v0, u1, v1, u2, v2;
    Project(position, dropped, pu, pv);
    Project(q0, dropped, u0, v0);
    Project(q1, dropped, u1, v1);
    Project(q2, dropped, u2, v2);
    // Area of the triangle with one corner replaced by the position, over the whole; normal is
    // that whole, so the signs cancel whichever way it faces. For a projected triangle (0,0),
    // (1,0), (0,1) and position (0.25, 0.25) the weights are 0.5, 0.25 and 0.25.
    weights[0] = SignedArea(pu, pv, u1, v1, u2, v2) / normal;
    weights[1] = SignedArea(u0, v0, pu, pv, u2, v2) / normal;
    weights[2] = 1.0f - weights[0] - weights[1];
    // Zero passes the walk's inside test, so from here a negative weight among the first three
    // alone sends it on to another cell.
    weights[3] = 0.0f;
}

LightProbes* GetLightProbes()
{
    // Looked up on each call, so a change of scene or of the probes reference takes effect at
    // once.
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}
