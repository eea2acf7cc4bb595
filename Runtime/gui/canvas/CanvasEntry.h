#pragma once
// What a canvas knows of one thing it draws: a UI renderer's draw (its own,
// or a mask's closing draw) or a nested canvas standing in its parent's
// order. The renderer pushes its values in whenever they change; the
// vertices stay the renderer's and are read when the batches are built.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/gfxdevice/buffers/ColoredTexturedVertex.h"

#include <limits>

/// The 24-byte vertex of UI geometry, laid out as the managed UIVertex.
using UIVertex = ColoredTexturedVertex;

enum CanvasEntryKind
{
    kCanvasEntryNormal = 0,
    /// A masking renderer's own draw, which writes the stencil.
    kCanvasEntryMask = 1,
    /// A masking renderer's closing draw, which takes its stencil back.
    kCanvasEntryMaskClose = 2,
};

struct CanvasEntry
{
    SInt32 material = 0;
    SInt32 texture = 0;
    /// From the renderer's local space to the canvas's.
    Matrix4x4f toCanvas = Matrix4x4f::identity;
    Vector3f boundsMin{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity()};
    Vector3f boundsMax{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
    /// The bounds through toCanvas, on x and y.
    Rectf rect{0.0F, 0.0F, 0.0F, 0.0F};
    ColorRGBA32 color{255, 255, 255, 255};
    const UIVertex* vertices = nullptr;
    SInt32 vertexCount = 0;
    SInt32 kind = kCanvasEntryNormal;
    bool isNestedCanvas = false;
};
