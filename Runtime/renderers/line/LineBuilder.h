#pragma once
// Turns a polyline into a ribbon that faces the camera: two vertices a point,
// pushed apart sideways in camera space by half the width at that point,
// coloured from a start and end colour or from a table of five keys, with u
// running 0..1 along the line. Line and trail renderers write it straight
// into the device's dynamic buffer as a triangle strip.

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/gfxdevice/buffers/ColoredTexturedVertex.h"
#include "Runtime/objects/serialize/TransferBase.h"

/// One ribbon vertex.
using LineVertex = ColoredTexturedVertex;

/// Keys of a colour table sit at t = 0, 0.25, 0.5, 0.75 and 1.
constexpr int kLineColorKeyCount = 5;

struct LineParameters
{
    /// Where 2 x point count vertices go; not owned.
    LineVertex* outVertices = nullptr;
    /// Grown by every input point (input space, width left out); may be null.
    MinMaxAABB* bounds = nullptr;
    /// kLineColorKeyCount keys, or null for the start and end colours.
    const ColorRGBA32* colorTable = nullptr;
    ColorRGBA32 m_StartColor = ColorRGBA32(0, 0, 0, 0);
    ColorRGBA32 m_EndColor = ColorRGBA32(0, 0, 0, 0);
    /// World to camera of the camera drawing; points are taken through it.
    Matrix4x4f cameraMatrix = Matrix4x4f::identity;
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(startWidth, "startWidth", 0x800);
        transfer.Transfer(endWidth, "endWidth", 0x800);
        transfer.Transfer(m_StartColor, "m_StartColor", 0x800);
        transfer.Transfer(m_EndColor, "m_EndColor", 0x800);
    }
};

/// Writes 2 x count vertices; count must be at least 2 (the renderers check).
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count);

/// The colour at t of a five-key table, in 8-bit fixed point two channels at
/// a time; t = 1 lands 255/256 of the way from key 3 to key 4.
ColorRGBA32 LineColorFromTable(const ColorRGBA32* keys, float t);
/// start and end mixed at t as floats, each channel rounded back to a byte.
ColorRGBA32 LineColorBetween(const ColorRGBA32& start, const ColorRGBA32& end, float t);
