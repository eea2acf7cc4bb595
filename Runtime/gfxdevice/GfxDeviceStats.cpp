/*
 * Keeps the frame's draw and batch counters and works out the screen's memory. Draws and batches
 * feed separate counters through one add that stops at the range's ends, while tick totals are
 * plain 64-bit sums. Resetting and copying leave the screen parameters alone, so saved counters
 * can be put back without disturbing them.
 */
#include "Runtime/gfxdevice/GfxDeviceStats.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

GfxDeviceStats::GfxDeviceStats()
{
    // Gives 4 + 1 * (4 + 4) = 12 bytes a pixel, 49152 in all.
    SetScreenParams(64, 64, 4, 4, 4, 0);
    renderTextureBytes = 0;
}

void GfxDeviceStats::SetScreenParams(int width, int height, int back, int front, int depth, int samples)
{
    screenWidth = width;
    screenHeight = height;
    if (back >= 0)
        backBytesPerPixel = back;
    if (front >= 0)
        frontBytesPerPixel = front;
    if (depth >= 0)
        depthBytesPerPixel = depth;
    if (samples >= 0)
        antialiasSamples = samples;
    // Back and depth are counted once per sample, front just once, and 0 samples counts as 1. With
    // 4 bytes each and 4 samples: 4 + 4 * 8 = 36.
    const int64_t perPixel =
        frontBytesPerPixel + std::max(1, antialiasSamples) * (backBytesPerPixel + depthBytesPerPixel);
    screenBytes = static_cast<int32_t>(static_cast<int64_t>(screenWidth) * screenHeight * perPixel);
}

void GfxDeviceStats::ResetCounters()
{
    std::memset(stateChanges, 0, sizeof(stateChanges));
    drawCalls = triangles = primitives = vertices = 0;
    batches = batchedDrawCalls = batchedTriangles = batchedVertices = 0;
    shadowCasters = 0;
    drawTicks = batchTicks = furtherCounter = 0;
    secondCount = 0;
    secondTicksA = secondTicksB = 0;
}

// The start and active flag of a timing under way are not copied; this object keeps its own.
void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    std::memcpy(stateChanges, other.stateChanges, sizeof(stateChanges));
    drawCalls = other.drawCalls;
    triangles = other.triangles;
    primitives = other.primitives;
    vertices = other.vertices;
    batches = other.batches;
    batchedDrawCalls = other.batchedDrawCalls;
    batchedTriangles = other.batchedTriangles;
    batchedVertices = other.batchedVertices;
    shadowCasters = other.shadowCasters;
    drawTicks = other.drawTicks;
    batchTicks = other.batchTicks;
    furtherCounter = other.furtherCounter;
    secondCount = other.secondCount;
    secondTicksA = other.secondTicksA;
    secondTicksB = other.secondTicksB;
    renderTime = other.renderTime;
    renderTimeCounter = other.renderTimeCounter;
}

namespace
{
void AddHeld(int32_t& counter, int64_t amount)
{
    // The amount is clamped first so that the 64-bit sum cannot overflow; 2147483000 plus 1000
    // then stops at 2147483647.
    const int64_t sum = std::clamp<int64_t>(counter + std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX), INT32_MIN,
                                            INT32_MAX);
    counter = static_cast<int32_t>(sum);
}
} // namespace

void GfxDeviceStats::AddDrawCall(int64_t primitiveCount, int64_t vertexCount)
{
    AddHeld(drawCalls, 1);
    AddHeld(triangles, primitiveCount);
    AddHeld(primitives, primitiveCount);
    AddHeld(vertices, vertexCount);
}

// Leaves drawCalls alone; the merged draws go into batchedDrawCalls.
void GfxDeviceStats::AddBatch(int64_t primitiveCount, int64_t vertexCount, int64_t draws, uint64_t ticks)
{
    AddHeld(batches, 1);
    AddHeld(batchedDrawCalls, draws);
    AddHeld(batchedTriangles, primitiveCount);
    AddHeld(batchedVertices, vertexCount);
    batchTicks += ticks;
}
