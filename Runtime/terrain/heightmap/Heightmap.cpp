/*
 * Keeps a square grid of 16-bit height samples and answers height, normal and slope queries from
 * it. Beside the samples it holds an error and a height range per patch and level of detail, and a
 * physics height field that colliders stand on. Edits change the samples or their scale, then
 * bring the patch data, the physics field and the colliders up to date, and notify the owner last.
 * The field is reloaded at once only while colliders are registered; otherwise it is marked stale
 * and refilled when GetHeightField is called. Samples are stored x major, while callers' height
 * arrays are z major.
 */
#include "Runtime/terrain/heightmap/Heightmap.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/heightmap/SobelNormal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <xmmintrin.h>

namespace
{
// Turns a sample into a fraction of the full height, without the terrain's vertical scale.
constexpr float kInverseMaxHeight = 1.0f / float(kMaxHeightValue);

/// The lowest and highest of a patch row's samples, step apart.
template <int kStep>
void RowRange(const SInt16* row, int& lowest, int& highest)
{
    // Starts from the first sample and works in 16 bits, then merges into the caller's running
    // range, so calls for a patch's rows add up.
    SInt16 low = row[0], high = row[0];
    for (int b = 1; b < kPatchSamples; ++b)
    {
        low = std::min(low, row[b * kStep]);
        high = std::max(high, row[b * kStep]);
    }
    lowest = std::min(lowest, int(low));
    highest = std::max(highest, int(high));
}

// The same accumulation for coarser levels, where the step is known only at run time. The caller
// has to start lowest and highest at the far ends of int.
void StridedRowRange(const SInt16* row, int step, int& lowest, int& highest)
{
    for (int b = 0; b < kPatchSamples; ++b)
    {
        lowest = std::min(lowest, int(row[b * step]));
        highest = std::max(highest, int(row[b * step]));
    }
}

int SampleValueOf(float normalized)
{
    const float t = normalized * float(kMaxHeightValue) + 0.5f;
    // NaN and everything below 0 store 0, everything from the top up the top;
    // truncation toward zero otherwise. Selects, not branches: a rectangle's
    // conversion runs in vector lanes.
    return static_cast<int>(t >= 0.0f ? std::min(t, float(kMaxHeightValue)) : 0.0f);
}

/// kCount samples from normalized heights: a count fixed at compile time runs in vector lanes.
template <int kCount>
void ConvertSamples(const float* in, SInt16* out)
{
    for (int i = 0; i < kCount; ++i)
        out[i] = static_cast<SInt16>(SampleValueOf(in[i]));
}

/// kCount normalized heights from samples: a count fixed at compile time runs in vector lanes.
template <int kCount>
void ReadSamples(const SInt16* in, float* out)
{
    for (int i = 0; i < kCount; ++i)
        out[i] = float(in[i]) * kInverseMaxHeight;
}

// Has to stay a multiple of four, since WriteTransposed moves blocks of 4 x 4 and has no remainder
// loop.
constexpr int kReadTile = 32;

/// A tile of kReadTile x kReadTile read heights, tile[i][k], written as
/// out[k * stride + i], four by four through the lanes.
void WriteTransposed(const float (&tile)[kReadTile][kReadTile], float* out, size_t stride)
{
    for (int k = 0; k < kReadTile; k += 4)
    {
        for (int i = 0; i < kReadTile; i += 4)
        {
            __m128 r0 = _mm_loadu_ps(&tile[i][k]), r1 = _mm_loadu_ps(&tile[i + 1][k]);
            __m128 r2 = _mm_loadu_ps(&tile[i + 2][k]), r3 = _mm_loadu_ps(&tile[i + 3][k]);
            // Before this a register holds four z values of one x; afterwards it holds four x
            // values of one z, which is a piece of one output row.
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            float* line = out + size_t(k) * stride + size_t(i);
            // Unaligned stores, because the output is the caller's array plus an arbitrary offset.
            _mm_storeu_ps(line, r0);
            _mm_storeu_ps(line + stride, r1);
            _mm_storeu_ps(line + 2 * stride, r2);
            _mm_storeu_ps(line + 3 * stride, r3);
        }
    }
}

/// A sample position held within one sample past either edge of samples
/// (NaN at the first): every index past an edge reads that edge, so no
/// reading changes, while the index and its neighbours stay within int.
float HeldNearTheGrid(float position, int samples)
{
    // Tested first because clamp would pass NaN through, and converting NaN to int is undefined.
    if (std::isnan(position))
        return 0.0f;
    // With 33 samples a position of 1e9 is held at 33; RawHeight then reads sample 32 for both 33
    // and 34.
    return std::clamp(position, -1.0f, float(samples));
}
} // namespace

Heightmap::Heightmap(TerrainData& owner)
    : m_Owner(owner), m_Heights(kMemTerrain), m_PrecomputedError(kMemTerrain), m_MinMaxPatchHeights(kMemTerrain)
{
    // Whole from the start: the smallest flat grid, so that a fresh asset
    // answers every call and saves and loads as a heightmap.
    ResetToResolution(0);
}

// Releasing the field also cleans up the colliders still registered, so none is left standing on
// freed memory.
Heightmap::~Heightmap()
{
    ReleaseHeightField();
}

// Coordinates past an edge read the nearest edge sample, which lets the normal and interpolation
// code ask for neighbours without checks of its own.
int Heightmap::RawHeight(int x, int z) const
{
    // The inner max keeps the upper bound from falling below the lower one on an empty grid, which
    // clamp does not allow.
    x = std::clamp(x, 0, std::max(m_Width - 1, 0));
    z = std::clamp(z, 0, std::max(m_Height - 1, 0));
    // x major order: on a 33 x 33 grid sample (2, 5) lies at 2 * 33 + 5 = 71.
    const size_t index = size_t(x) * size_t(m_Height) + size_t(z);
    return index < m_Heights.size() ? m_Heights[index] : 0;
}

// Gives the height in world units: m_Scale.y is the height of the largest sample value.
float Heightmap::GetHeight(int x, int z) const
{
    return float(RawHeight(x, z)) * (m_Scale.y / float(kMaxHeightValue));
}

// Maps 0..1 onto the steps between samples, one fewer than the samples: with 33 of them, 0.5 lands
// on sample 16 with no remainder. Callers unpack the cell by position, so the order ix, iz, tx, tz
// of its fields matters.
Heightmap::Cell Heightmap::CellAt(float nx, float nz) const
{
    const float fx = HeldNearTheGrid(nx * float(m_Width - 1), m_Width);
    const float fz = HeldNearTheGrid(nz * float(m_Height - 1), m_Height);
    Cell cell;
    cell.ix = static_cast<int>(fx);
    cell.iz = static_cast<int>(fz);
    cell.tx = fx - float(cell.ix);
    cell.tz = fz - float(cell.iz);
    return cell;
}

float Heightmap::GetInterpolatedHeight(float nx, float nz) const
{
    const auto [ix, iz, tx, tz] = CellAt(nx, nz);
    const float h00 = GetHeight(ix, iz);
    const float h11 = GetHeight(ix + 1, iz + 1);
    // A cell is two triangles split along the diagonal from corner 00 to corner 11, and the larger
    // fraction tells which one holds the point. With h00 = 0, h10 = 4, h11 = 10, tx = 0.75 and tz
    // = 0.25 the height is 0 + 3 + 1.5 = 4.5. On the diagonal both formulas agree, so there is no
    // step.
    if (tx > tz)
    {
        const float h10 = GetHeight(ix + 1, iz);
        return h00 + tx * (h10 - h00) + tz * (h11 - h10);
    }
    const float h01 = GetHeight(ix, iz + 1);
    return h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

// Works on world heights and world spacing, so the normal changes with the terrain's size.
// Neighbours past an edge repeat the edge sample.
Vector3f Heightmap::ComputeNormal(int x, int z) const
{
    return SobelNormal([&](int dx, int dz) { return GetHeight(x + dx, z + dz); }, m_Scale.x, m_Scale.z);
}

// Starts with an empty cache, so a call computes four corner normals; loops over nearby points
// should keep a CornerNormals and use the other overload.
Vector3f Heightmap::GetInterpolatedNormal(float nx, float nz) const
{
    CornerNormals corners;
    return GetInterpolatedNormal(nx, nz, corners);
}

// Blends the normals of the cell's four corners and keeps them in corners for the next call. The
// cache knows only the cell's indices, so the caller must start a fresh one after heights or scale
// change, or for another heightmap.
Vector3f Heightmap::GetInterpolatedNormal(float nx, float nz, CornerNormals& corners) const
{
    const auto [ix, iz, tx, tz] = CellAt(nx, nz);
    if (!corners.filled || corners.ix != ix || corners.iz != iz)
    {
        corners.ix = ix;
        corners.iz = iz;
        corners.filled = true;
        corners.n00 = ComputeNormal(ix, iz);
        corners.n10 = ComputeNormal(ix + 1, iz);
        corners.n01 = ComputeNormal(ix, iz + 1);
        corners.n11 = ComputeNormal(ix + 1, iz + 1);
    }
    const Vector3f near = corners.n00 * (1.0f - tx) + corners.n10 * tx;
    const Vector3f far = corners.n01 * (1.0f - tx) + corners.n11 * tx;
    // A blend of unit vectors is shorter than one, so the length is restored at the end.
    return NormalizeUnlessZero(near * (1.0f - tz) + far * tz);
}

float Heightmap::GetSteepness(float nx, float nz) const
{
    // Rounding can leave y slightly above 1, for which acos would return NaN.
    const float y = std::clamp(GetInterpolatedNormal(nx, nz).y, -1.0f, 1.0f);
    // Radians to degrees: 0.5 / pi * 360 is 180 / pi, so a normal with y = 0.7071 gives about 45.
    return std::acos(y) * 0.5f / float(M_PI) * 360.0f;
}

// Writes fractions of the full height, not world heights, to out[k * countX + i], where i runs
// along x and k along z. The caller provides countX * countZ floats; with no samples at all they
// are left untouched.
void Heightmap::GetHeights(int x0, int z0, int countX, int countZ, float* out) const
{
    if (m_Heights.empty())
        return;
    // The sums are made in 64 bits, since a large start plus a large count could overflow int and
    // pass as inside.
    if (x0 >= 0 && z0 >= 0 && countX >= 0 && countZ >= 0 && static_cast<long long>(x0) + countX <= m_Width &&
        static_cast<long long>(z0) + countZ <= m_Height)
    {
        // The grid is x major and the output z major: a tile's grid rows are
        // converted where they lie (whole rows in vector lanes), then written
        // out in the output's order from a small buffer that stays in the cache.
        float tile[kReadTile][kReadTile];
        constexpr int kTile = kReadTile;
        for (int tileI = 0; tileI < countX; tileI += kTile)
        {
            // The last tile in either direction may be narrower: 70 columns are taken as 32, 32
            // and 6.
            const int width = std::min(kTile, countX - tileI);
            for (int tileK = 0; tileK < countZ; tileK += kTile)
            {
                const int depth = std::min(kTile, countZ - tileK);
                for (int i = 0; i < width; ++i)
                {
                    const SInt16* row = m_Heights.data() + size_t(x0 + tileI + i) * size_t(m_Height) + size_t(z0 + tileK);
                    if (depth == kTile)
                        ReadSamples<kTile>(row, tile[i]);
                    else
                        for (int k = 0; k < depth; ++k)
                            tile[i][k] = float(row[k]) * kInverseMaxHeight;
                }
                // The block writer always stores a full tile, so partial ones go element by
                // element to stay within the caller's rectangle.
                if (width == kTile && depth == kTile)
                    WriteTransposed(tile, out + size_t(tileK) * size_t(countX) + size_t(tileI), size_t(countX));
                else
                    for (int k = 0; k < depth; ++k)
                    {
                        float* line = out + size_t(tileK + k) * size_t(countX) + size_t(tileI);
                        for (int i = 0; i < width; ++i)
                            line[i] = tile[i][k];
                    }
            }
        }
        return;
    }
    // A rectangle off the grid reads on along the samples' order, the last
    // sample past either end.
    const long long last = static_cast<long long>(m_Heights.size()) - 1;
    for (int i = 0; i < countX; ++i)
    {
        for (int k = 0; k < countZ; ++k)
        {
            // The index is not clamped per axis. On a 33 x 33 grid x = 0 and z = 33 give index 33,
            // which is sample (1, 0).
            long long index = (static_cast<long long>(x0) + i) * m_Height + z0 + k;
            if (index < 0 || index > last)
                index = last;
            out[size_t(k) * size_t(countX) + size_t(i)] = float(m_Heights[size_t(index)]) * kInverseMaxHeight;
        }
    }
}

Vector3f Heightmap::GetSize() const
{
    // A grid of fewer than two samples spans nothing, not a negative size.
    return Vector3f(m_Scale.x * float(std::max(m_Width - 1, 0)), m_Scale.y,
                    m_Scale.z * float(std::max(m_Height - 1, 0)));
}

// Turns a requested size into one the patch levels can form, at least one level. The request is
// divided by the samples of a patch, raised to a power of two and its exponent taken as the level
// count: 513 / 17 = 30 becomes 32, so 5 levels and 16 * 32 + 1 = 513 samples. A request of 100
// gives 5, then 8, and 129 samples.
int Heightmap::GetAdjustedSize(int requested)
{
    const int a = requested / kPatchSamples;
    int levels = 1;
    if (a > 0)
    {
        // Taking 1 off first keeps an exact power as it is: 4 becomes 3, the shifts fill the bits
        // below the top one and leave 3, and adding 1 gives 4 again.
        std::uint32_t p = std::uint32_t(a) - 1;
        p |= p >> 1;
        p |= p >> 2;
        p |= p >> 4;
        p |= p >> 8;
        p |= p >> 16;
        p += 1;
        int log = 0;
        while ((std::uint32_t(1) << log) < p)
            ++log;
        levels = std::max(log, 1);
    }
    return SamplesForLevels(levels);
}

int Heightmap::GetMaterialIndex() const
{
    const PhysicMaterial* material = m_DefaultPhysicMaterial;
    // No material and a negative index both fall back to index 0.
    return material != nullptr ? std::max(material->GetMaterialIndex(), 0) : 0;
}

int Heightmap::GetPatchIndex(int x, int z, int level) const
{
    return PatchIndex(m_Levels, x, z, level);
}

size_t Heightmap::GetPatchCount() const
{
    return PatchCountForLevels(m_Levels);
}

// A patch whose error is still deferred reports infinity, until RecomputeDeferredErrors replaces
// it.
float Heightmap::GetPatchError(int x, int z, int level) const
{
    const size_t index = size_t(GetPatchIndex(x, z, level));
    return index < m_PrecomputedError.size() ? m_PrecomputedError[index] : 0.0f;
}

AABB Heightmap::GetPatchBounds(int x, int z, int level) const
{
    // A patch spans twice the samples of the level below: 16 steps at level 0, 64 at level 2.
    const float steps = float(kPatchSteps << level);
    const size_t index = size_t(GetPatchIndex(x, z, level)) * 2;
    const float lowest = index + 1 < m_MinMaxPatchHeights.size() ? m_MinMaxPatchHeights[index] : 0.0f;
    const float highest = index + 1 < m_MinMaxPatchHeights.size() ? m_MinMaxPatchHeights[index + 1] : 0.0f;
    // Stored ranges are fractions of the terrain's height, so they are multiplied by m_Scale.y
    // here.
    const Vector3f minimum(float(x) * steps * m_Scale.x, lowest * m_Scale.y, float(z) * steps * m_Scale.z);
    const Vector3f maximum(float(x + 1) * steps * m_Scale.x, highest * m_Scale.y, float(z + 1) * steps * m_Scale.z);
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

// Tells whether the patch may be read straight from the array. A patch's last sample is (x + 1) *
// span, shared with its neighbour, so it has to lie below m_Width: with 33 samples, patch 1 of
// level 0 ends at 32 and is inside. The size test covers a sample array that does not match the
// grid.
bool Heightmap::PatchInside(int x, int z, int level) const
{
    const int span = kPatchSteps << level;
    return (x + 1) * span < m_Width && (z + 1) * span < m_Height && x >= 0 && z >= 0 &&
           m_Heights.size() == size_t(m_Width) * size_t(m_Height);
}

// Fills 17 x 17 world heights, x major, taking every 2^level-th sample. A patch that is not wholly
// inside goes through GetHeight, whose clamping makes any coordinate readable.
void Heightmap::ReadPatchSamples(int x, int z, int level, float* samples) const
{
    const int step = 1 << level;
    if (!PatchInside(x, z, level))
    {
        for (int a = 0; a < kPatchSamples; ++a)
            for (int b = 0; b < kPatchSamples; ++b)
                samples[a * kPatchSamples + b] = GetHeight((kPatchSteps * x + a) * step, (kPatchSteps * z + b) * step);
        return;
    }
    const float toWorld = m_Scale.y / float(kMaxHeightValue);
    for (int a = 0; a < kPatchSamples; ++a)
    {
        const SInt16* row = m_Heights.data() + size_t((kPatchSteps * x + a) * step) * size_t(m_Height) +
                            size_t(kPatchSteps * z * step);
        for (int b = 0; b < kPatchSamples; ++b)
            samples[a * kPatchSamples + b] = float(row[b * step]) * toWorld;
    }
}

// The error is the largest vertical distance, in world units, between the real samples and the
// patch's coarse grid interpolated at the same places. At level 1, with coarse heights 0 and 4 and
// a real sample of 5 between them, the coarse surface gives 2 and the error is 3.
float Heightmap::ComputePatchError(int x, int z, int level) const
{
    // The finest level uses every sample, so it cannot differ from them.
    if (level == 0)
        return 0.0f;
    float grid[kPatchSamples * kPatchSamples];
    ReadPatchSamples(x, z, level, grid);
    const int step = 1 << level;
    // The step is a power of two, so its inverse and the fractions below are exact, and coarse
    // samples are met with a fraction of exactly 0.
    const float inverseStep = 1.0f / float(step);
    const int firstX = kPatchSteps * x * step;
    const int firstZ = kPatchSteps * z * step;
    const int span = kPatchSteps * step;
    const float toWorld = m_Scale.y / float(kMaxHeightValue);
    // A consistent heightmap holds every sample a patch covers; the clamped
    // reads are the fallback for one that does not.
    const bool inside = PatchInside(x, z, level);
    float error = 0.0f;
    for (int i = 0; i <= span; ++i)
    {
        const float fx = float(i) * inverseStep;
        const int ix = static_cast<int>(fx);
        const float tx = fx - float(ix);
        // On the patch's last line ix is already the final coarse sample; the limit stops the read
        // of a row past the grid, and its weight tx is 0 there.
        const int ix1 = std::min(ix + 1, kPatchSteps);
        const float* near = grid + ix * kPatchSamples;
        const float* far = grid + ix1 * kPatchSamples;
        const SInt16* row = inside ? m_Heights.data() + size_t(firstX + i) * size_t(m_Height) + size_t(firstZ) : nullptr;
        for (int j = 0; j <= span; ++j)
        {
            const float fz = float(j) * inverseStep;
            const int iz = static_cast<int>(fz);
            const float tz = fz - float(iz);
            const int iz1 = std::min(iz + 1, kPatchSteps);
            const float a = near[iz] * (1.0f - tx) + far[iz] * tx;
            const float b = near[iz1] * (1.0f - tx) + far[iz1] * tx;
            const float coarse = a * (1.0f - tz) + b * tz;
            const float real = row != nullptr ? float(row[j]) * toWorld : GetHeight(firstX + i, firstZ + j);
            error = std::max(error, std::fabs(coarse - real));
        }
    }
    return error;
}

// Stores the lowest and highest of the patch's own 17 x 17 samples as a pair at twice its index.
// On coarser levels the samples skipped in between do not count.
void Heightmap::UpdatePatchMinMax(int x, int z, int level)
{
    const size_t index = size_t(GetPatchIndex(x, z, level)) * 2;
    if (index + 1 >= m_MinMaxPatchHeights.size())
        return;
    const int step = 1 << level;
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    if (PatchInside(x, z, level))
    {
        for (int a = 0; a < kPatchSamples; ++a)
        {
            const SInt16* row =
                m_Heights.data() + size_t((kPatchSteps * x + a) * step) * size_t(m_Height) + size_t(kPatchSteps * z * step);
            // The finest level's rows are contiguous: 17 neighbouring samples,
            // which the compiler takes in vector lanes.
            if (step == 1)
                RowRange<1>(row, lowest, highest);
            else
                StridedRowRange(row, step, lowest, highest);
        }
    }
    else
    {
        for (int a = 0; a < kPatchSamples; ++a)
        {
            for (int b = 0; b < kPatchSamples; ++b)
            {
                const int value = RawHeight((kPatchSteps * x + a) * step, (kPatchSteps * z + b) * step);
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
        }
    }
    // The world height divided by scale.y, as the samples' world heights give it.
    const float toWorld = m_Scale.y / float(kMaxHeightValue);
    // A height scale of 0 would divide 0 by 0, so the range is stored as 0 instead.
    m_MinMaxPatchHeights[index] = m_Scale.y != 0.0f ? float(lowest) * toWorld / m_Scale.y : 0.0f;
    m_MinMaxPatchHeights[index + 1] = m_Scale.y != 0.0f ? float(highest) * toWorld / m_Scale.y : 0.0f;
}

// Refreshes the patches touched by a rectangle of samples, on every level. With defer the costly
// error is only marked with infinity, while the height range is always brought up to date, so
// patch bounds are right in the meantime.
void Heightmap::UpdatePatchErrors(int x0, int z0, int width, int height, bool defer)
{
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int side = PatchesPerSide(m_Levels, level);
        const int step = 1 << level;
        for (int z = 0; z < side; ++z)
        {
            const int first_z = kPatchSteps * z * step;
            // Both ends are inclusive, because neighbouring patches share their border samples: a
            // change to sample 16 alone reaches patches 0 and 1 of level 0.
            if (!(first_z + kPatchSamples * step >= z0 && z0 + height >= first_z))
                continue;
            for (int x = 0; x < side; ++x)
            {
                const int first_x = kPatchSteps * x * step;
                if (!(first_x + kPatchSamples * step >= x0 && x0 + width >= first_x))
                    continue;
                const size_t index = size_t(GetPatchIndex(x, z, level));
                if (index < m_PrecomputedError.size())
                    m_PrecomputedError[index] =
                        defer ? std::numeric_limits<float>::infinity() : ComputePatchError(x, z, level);
                UpdatePatchMinMax(x, z, level);
            }
        }
    }
}

void Heightmap::RecomputeAllPatches()
{
    UpdatePatchErrors(0, 0, m_Width, m_Height, false);
}

// Computes the errors that a deferred edit left at infinity and returns the indices of those
// patches in out, whose earlier contents are dropped. It does not notify the owner; the list is
// the caller's way to learn what changed.
void Heightmap::RecomputeDeferredErrors(std::vector<int>& out)
{
    out.clear();
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int side = PatchesPerSide(m_Levels, level);
        for (int z = 0; z < side; ++z)
        {
            for (int x = 0; x < side; ++x)
            {
                const int index = GetPatchIndex(x, z, level);
                if (size_t(index) >= m_PrecomputedError.size() ||
                    m_PrecomputedError[size_t(index)] != std::numeric_limits<float>::infinity())
                    continue;
                m_PrecomputedError[size_t(index)] = ComputePatchError(x, z, level);
                UpdatePatchMinMax(x, z, level);
                out.push_back(index);
            }
        }
    }
}

// Packs the height into the low 16 bits, the material's low seven bits at bit 16 and again at bit
// 24, and sets bit 23. Height 0x1234 with material 3 gives 0x03831234. The height must not be
// negative, or its sign bits would cover the material.
std::uint32_t Heightmap::SampleWord(int value, int material) const
{
    const std::uint32_t m = std::uint32_t(material) & 0x7Fu;
    return std::uint32_t(value) | m << 16 | 0x800000u | m << 24;
}

// Takes fractions of the full height, z major with countX values per row, and stores them rounded
// in the grid. Samples come first, as the physics field and the patch data are both derived from
// them, and the owner hears of the change last.
void Heightmap::SetHeights(int x0, int z0, int countX, int countZ, const float* in, bool defer)
{
    // Only the part of the rectangle on the grid is written: a rectangle past
    // an edge must neither wrap into the next row nor reach the physics
    // samples outside the field.
    const int firstX = std::max(x0, 0);
    const int firstZ = std::max(z0, 0);
    const int endX = static_cast<int>(std::min<long long>(static_cast<long long>(x0) + countX, m_Width));
    const int endZ = static_cast<int>(std::min<long long>(static_cast<long long>(z0) + countZ, m_Height));
    // An empty rectangle, or one wholly off the grid, writes nothing but still notifies the owner.
    if (endX <= firstX || endZ <= firstZ || in == nullptr)
    {
        NotifyOwner(defer ? kHeightsChangedLodDeferred : kHeightsChanged);
        return;
    }
    const int rows = endX - firstX;
    const int columns = endZ - firstZ;
    // The grid is x major and the input z major: a tile's input rows are
    // converted where they lie (whole rows in vector lanes), then turned into
    // the grid's order from a small buffer that stays in the cache.
    constexpr int kTile = 32;
    SInt16 tile[kTile][kTile];
    for (int tileX = firstX; tileX < endX; tileX += kTile)
    {
        const int width = std::min(kTile, endX - tileX);
        for (int tileZ = firstZ; tileZ < endZ; tileZ += kTile)
        {
            const int depth = std::min(kTile, endZ - tileZ);
            for (int j = 0; j < depth; ++j)
            {
                // Offsets are counted from x0 and z0 rather than the clipped start, so the input
                // stays aligned: with x0 = -2 the first written column comes from the third value
                // of the input row.
                const float* source = in + size_t(tileZ + j - z0) * size_t(countX) + size_t(tileX - x0);
                if (width == kTile)
                    ConvertSamples<kTile>(source, tile[j]);
                else
                    for (int i = 0; i < width; ++i)
                        tile[j][i] = static_cast<SInt16>(SampleValueOf(source[i]));
            }
            for (int i = 0; i < width; ++i)
            {
                SInt16* column = m_Heights.data() + size_t(tileX + i) * size_t(m_Height) + size_t(tileZ);
                for (int j = 0; j < depth; ++j)
                    column[j] = tile[j][i];
            }
        }
    }
    // A stale field takes every sample when a collider next asks for it.
    if (m_HeightField != nullptr && !m_HeightFieldStale)
    {
        const int material = GetMaterialIndex();
        // Only the changed rectangle is sent, x major like the field, whose rows run along x.
        dynamic_array<std::uint32_t> samples(size_t(rows) * size_t(columns), kMemTempAlloc);
        for (int x = firstX; x < endX; ++x)
            for (int z = firstZ; z < endZ; ++z)
                samples[size_t(x - firstX) * size_t(columns) + size_t(z - firstZ)] =
                    SampleWord(m_Heights[size_t(x) * size_t(m_Height) + size_t(z)], material);
        if (IPhysics* physics = GetIPhysics())
        {
            // The last argument is the row's length in bytes, four for each packed sample.
            if (!physics->ReplaceHeightFieldSamples(m_HeightField, firstX, firstZ, rows, columns, samples.data(),
                                                    columns * 4))
                ErrorString("The terrain's physics height field refused its changed samples");
        }
        RebuildColliders();
    }
    UpdatePatchErrors(firstX, firstZ, rows, columns, defer);
    NotifyOwner(defer ? kHeightsChangedLodDeferred : kHeightsChanged);
}

// Stores the spacing between samples, not the size: 320 units over 33 samples give 10. The height
// samples stay as they are.
void Heightmap::SetSize(const Vector3f& size)
{
    m_Scale.x = m_Width > 1 ? size.x / float(m_Width - 1) : size.x;
    m_Scale.y = size.y;
    m_Scale.z = m_Height > 1 ? size.z / float(m_Height - 1) : size.z;
    // Patch errors are world distances, so a new vertical scale makes all of them out of date.
    RecomputeAllPatches();
    RefreshHeightField();
    RebuildColliders();
    NotifyOwner(kHeightsChanged);
}

// Replaces the grid with a flat one and leaves scale, physics, colliders and owner alone; those
// are up to the caller. The patch arrays need no computing, since zero errors and zero ranges are
// right for flat ground.
void Heightmap::ResetToResolution(int requested)
{
    const int size = GetAdjustedSize(requested);
    int levels = 0;
    while (SamplesForLevels(levels) < size)
        ++levels;
    m_Width = size;
    m_Height = size;
    m_Levels = levels;
    // Emptied first so that old samples are not carried over into the new grid.
    m_Heights.clear();
    m_Heights.resize_initialized(size_t(size) * size_t(size), SInt16(0));
    m_PrecomputedError.clear();
    m_PrecomputedError.resize_initialized(PatchCountForLevels(levels), 0.0f);
    m_MinMaxPatchHeights.clear();
    m_MinMaxPatchHeights.resize_initialized(PatchCountForLevels(levels) * 2, 0.0f);
}

// The heights are lost and the sample spacing is kept, so the terrain's extent changes with the
// resolution: at a spacing of 10, going from 33 to 65 samples turns 320 units into 640 until
// SetSize is called.
void Heightmap::SetResolution(int requested)
{
    if (requested > kMaxHeightmapResolution)
    {
        WarningString(FormatString("Heightmap resolution %d is above the largest, %d: %d is used", requested,
                                   kMaxHeightmapResolution, kMaxHeightmapResolution));
        requested = kMaxHeightmapResolution;
    }
    // Resolves the material before the height field is rebuilt with it.
    (void)GetMaterialIndex();
    ResetToResolution(requested);
    RefreshHeightField();
    RebuildColliders();
    NotifyOwner(kHeightsChanged);
}

// Each packed physics sample carries the material's index, so a new material means refilling the
// whole field.
void Heightmap::SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultPhysicMaterial = material;
    RefreshHeightField();
    RebuildColliders();
}

// Checks that the loaded sizes agree, as the patch code indexes by them. The level count is tested
// first because the later tests compute sizes from it, and the first mismatch is the one reported.
// Returns false after resetting the grid, so the heightmap is usable either way.
bool Heightmap::ValidateLoadedData()
{
    const char* fault = nullptr;
    if (m_Levels < 0 || m_Levels > kMaxHeightmapLevels)
        fault = "its level count is outside 0..8";
    else if (m_Width != m_Height)
        fault = "it is not square";
    else if (m_Width != SamplesForLevels(m_Levels))
        fault = "its size is not 16 x 2^levels + 1";
    else if (m_Heights.size() != size_t(m_Width) * size_t(m_Height))
        fault = "it does not hold width x height samples";
    else if (m_PrecomputedError.size() != PatchCountForLevels(m_Levels))
        fault = "its patch errors do not match its levels";
    else if (m_MinMaxPatchHeights.size() != 2 * PatchCountForLevels(m_Levels))
        fault = "its patch height ranges do not match its levels";
    if (fault == nullptr)
        return true;
    // Reported before the reset, while the members still hold the loaded sizes.
    ErrorStringObject(FormatString("The terrain data %s has an unusable heightmap (%d x %d, %d levels): %s; it is "
                                   "reset to a flat heightmap",
                                   m_Owner.GetName(), m_Width, m_Height, m_Levels, fault),
                      m_Owner.GetInstanceID());
    ResetToResolution(0);
    return false;
}

void Heightmap::BuildHeightFieldSamples(dynamic_array<std::uint32_t>& samples) const
{
    const int material = GetMaterialIndex();
    // Left uninitialized because the loop writes every element. Loaded samples may be negative,
    // hence the floor at 0 before packing.
    samples.resize_uninitialized(m_Heights.size());
    for (size_t i = 0; i < m_Heights.size(); ++i)
        samples[i] = SampleWord(std::max<int>(m_Heights[i], 0), material);
}

// The way to get a current field: it is created on first use and refilled if stale. The result is
// null when there is no physics module to create it.
void* Heightmap::GetHeightField()
{
    if (m_HeightField == nullptr)
        CreateHeightField();
    else if (m_HeightFieldStale)
        ReloadHeightField();
    return m_HeightField;
}

void Heightmap::CreateHeightField()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // Called again with a field in place, it refreshes that one instead of creating a second and
    // losing the first.
    if (m_HeightField != nullptr)
    {
        RefreshHeightField();
        return;
    }
    dynamic_array<std::uint32_t> samples(kMemTerrain);
    BuildHeightFieldSamples(samples);
    HeightFieldDescription description;
    // Rows run along x and columns along z, matching the x major order of the samples.
    description.rows = m_Width;
    description.columns = m_Height;
    description.samples = samples.data();
    m_HeightField = physics->CreateHeightField(&description);
}

void Heightmap::RefreshHeightField()
{
    if (m_HeightField == nullptr)
        return;
    // Only a collider's shape reads the field, and a collider gets it from
    // GetHeightField: without one, the samples (67 MB for the largest
    // heightmap) are built when one asks, from the heights of that time.
    if (m_Colliders.empty())
    {
        m_HeightFieldStale = true;
        return;
    }
    ReloadHeightField();
}

// Refills the existing field with the current heights and material, whatever the number of
// colliders.
void Heightmap::ReloadHeightField()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // Cleared only once physics is known to be there, so without it the field stays marked as
    // stale.
    m_HeightFieldStale = false;
    dynamic_array<std::uint32_t> samples(kMemTerrain);
    BuildHeightFieldSamples(samples);
    HeightFieldDescription description;
    description.rows = m_Width;
    description.columns = m_Height;
    description.samples = samples.data();
    if (!physics->ReloadHeightField(m_HeightField, description))
        ErrorString("The terrain's physics height field refused its new samples");
}

void Heightmap::ReleaseHeightField()
{
    if (m_HeightField == nullptr)
        return;
    // A collider that is no user of the asset still stands on the field.
    CleanupColliders();
    if (IPhysics* physics = GetIPhysics())
        physics->ReleaseHeightField(m_HeightField);
    // Reset together with the stale flag, so that a later GetHeightField starts over with a new
    // field.
    m_HeightField = nullptr;
    m_HeightFieldStale = false;
}

// The field is made before the colliders are rebuilt, since they take their shape from it.
void Heightmap::AwakeAfterLoad()
{
    CreateHeightField();
    RebuildColliders();
}

// Registering twice has no further effect. The list holds plain pointers and does not own them, so
// a collider must be removed before it is destroyed.
void Heightmap::AddCollider(Collider& collider)
{
    if (std::find(m_Colliders.begin(), m_Colliders.end(), &collider) == m_Colliders.end())
        m_Colliders.push_back(&collider);
}

void Heightmap::RemoveCollider(Collider& collider)
{
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), &collider), m_Colliders.end());
}

void Heightmap::CleanupColliders()
{
    // Goes through a copy of the list, so a collider may add or remove itself during the call
    // without upsetting the loop.
    for (Collider* collider : std::vector<Collider*>(m_Colliders))
        collider->Cleanup();
}

// Has to follow any change to the field, so that colliders pick up the new samples; it works on a
// copy for the same reason as CleanupColliders.
void Heightmap::RebuildColliders()
{
    for (Collider* collider : std::vector<Collider*>(m_Colliders))
        collider->Create(nullptr);
}

void Heightmap::NotifyOwner(int flags)
{
    m_Owner.NotifyUsers(flags);
}
