#pragma once
// One patch of one level in a camera's patch tree: this frame's decision,
// last frame's, and the vertex buffer it draws from while drawn.

#include "Runtime/core/geometry/AABB.h"

#include <cstddef>
#include <cstdint>

class QuadTreeNodeRenderer;
class VBO;

enum class PatchState : std::uint8_t
{
    /// Covered by a drawn ancestor, or not visited this frame.
    Hidden = 0,
    /// The four children decide.
    Split = 1,
    Drawn = 2,
};

enum PatchNodeFlags : std::uint8_t
{
    /// Drawn with the splat passes rather than the base map.
    kPatchNear = 1,
    kPatchVerticesDirty = 2,
    kPatchIndicesDirty = 4,
    /// Its kept renderers were made for a near patch.
    kPatchRenderersNear = 8,
};

struct alignas(64) PatchNode
{
    // What a frame's walk reads and writes of every node it visits, first and
    // within one cache line (the node is aligned to one); the rest only when a
    // node starts or stops being drawn.
    /// World bounds for the distance test.
    AABB lodBounds = AABB::zero;
    /// World-space error of drawing this patch instead of its descendants; +infinity while deferred.
    float error = 0.0f;
    int x = 0, z = 0, level = 0;
    PatchState state = PatchState::Hidden;
    PatchState previousState = PatchState::Hidden;
    std::uint8_t flags = 0;
    /// The edge mask the uploaded indices were built for.
    int edgeMask = -1;
    /// The tree's render settings those renderers were made with; 0 when their bounds are old.
    std::uint32_t rendererSettings = 0;
    /// The renderers it queued while drawn, kept for the next frame that draws
    /// it the same way; chained through QuadTreeNodeRenderer::GetNextKept.
    QuadTreeNodeRenderer* renderers = nullptr;

    VBO* vertexBuffer = nullptr;
    int firstIndex = 0;
    int indexCount = 0;
    /// 1 (triangle strip) once indices are uploaded.
    int topology = 0;
    int firstVertex = 0;
    int vertexCount = 0;
    /// Terrain-local bounds of the uploaded vertices.
    AABB meshBounds = AABB::zero;
};
static_assert(offsetof(PatchNode, renderers) + sizeof(PatchNode::renderers) <= 64, "a frame's fields in one cache line");
