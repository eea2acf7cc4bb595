#pragma once
// The device's counters of the frame in progress: draws, primitives,
// batches, times and the screen's memory. The devices and the shader code
// count; the base device resets, saves and restores.

#include <cstdint>

class GfxDeviceStats
{
public:
    GfxDeviceStats();
    virtual ~GfxDeviceStats() = default;

    /// Negative arguments other than width and height keep what was set
    /// before; the screen bytes are recomputed every time.
    virtual void SetScreenParams(int width, int height, int backBytesPerPixel, int frontBytesPerPixel,
                                 int depthBytesPerPixel, int antialiasSamples);
    virtual void ReservedSlot1() {}

    /// Zeroes the counters; the screen parameters, the render-texture bytes
    /// and the timing stay.
    void ResetCounters();
    /// Copies the counters, both times and the render time.
    void CopyCountersFrom(const GfxDeviceStats& other);

    /// One draw of the device (not a batch). The counts may be a script's
    /// (a procedural draw's vertices times instances): the counters stay at
    /// the ends of their range instead of overflowing.
    void AddDrawCall(int64_t primitives, int64_t vertices);
    /// One batch of draws merged into one API draw.
    void AddBatch(int64_t primitives, int64_t vertices, int64_t draws, uint64_t ticks);

    /// The slot of stateChanges that counts render-target switches.
    static constexpr int kRenderTargetChangeCounter = 4;
    int32_t stateChanges[5] = {};
    int32_t drawCalls = 0;
    int32_t triangles = 0;
    int32_t primitives = 0;
    int32_t vertices = 0;
    int32_t batches = 0;
    int32_t batchedDrawCalls = 0;
    int32_t batchedTriangles = 0;
    int32_t batchedVertices = 0;
    /// Caster draws of the frame's shadow maps.
    int32_t shadowCasters = 0;
    /// Host clock ticks.
    uint64_t drawTicks = 0;
    uint64_t batchTicks = 0;
    uint64_t furtherCounter = 0;
    int32_t secondCount = 0;
    uint64_t secondTicksA = 0;
    uint64_t secondTicksB = 0;

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t backBytesPerPixel = 0;
    int32_t frontBytesPerPixel = 0;
    int32_t depthBytesPerPixel = 0;
    int32_t antialiasSamples = 0;
    int32_t screenBytes = 0;
    int64_t renderTextureBytes = 0;

    double renderTimingStart = 0.0;
    /// Seconds.
    float renderTime = 0.0f;
    int32_t renderTimeCounter = 0;
    bool renderTimingActive = false;
};
