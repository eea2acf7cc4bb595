#pragma once
// A sprite's tight mesh and collider outlines from the opaque pixels of its
// texture rectangle: the region's pixels are read, outlines traced around
// them, simplified and triangulated, and the results moved into the sprite's
// units around its pivot.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"

#include <vector>

class Texture2D;

/// The outputs of GenerateSpriteMesh; any may be null (not wanted).
struct SpriteMeshOutputs
{
    /// One closed path per outline, in sprite units.
    std::vector<std::vector<Vector2f>>* paths = nullptr;
    /// Replaced only when the triangulation gives triangles (UVs 0).
    dynamic_array<SpriteVertex>* vertices = nullptr;
    dynamic_array<UInt16>* indices = nullptr;
    /// The outlines' bounds in region pixels, or the whole region.
    Rectf* rect = nullptr;
    Vector4f* uvTransform = nullptr;
};

/// Traces the texture's pixels inside rect (pixels; the region starts at
/// its floor, ends at its ceiling, clamped to the texture's far edges).
/// detail below 0 is automatic, else 0 (coarse) to 1 (every corner);
/// pixels with alpha above alphaTolerance count as opaque; extrude grows the
/// outlines (0 counts as 1, at most 32). Nothing happens without a texture,
/// with a region that starts outside it or is empty, or when the pixels
/// cannot be read (reported); a mesh of more vertices than 16-bit indices
/// reach is reported and left out.
void GenerateSpriteMesh(Texture2D* texture, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                        float detail, int alphaTolerance, bool holeDetection, unsigned extrude,
                        const SpriteMeshOutputs& out);
