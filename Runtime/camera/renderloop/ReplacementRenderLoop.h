#pragma once
// Drawing a set of objects with one shader in place of each object's own
// (the camera's depth and depth-normals textures): every material slot takes
// the replacement subshader whose tag value matches the value in the slot's
// own shader, slots without a match are left out, and the draws go in their
// own sort order, without batching: every pass of every item is set and
// drawn. Main thread only; the items live in per-frame temporary memory.

#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/core/utilities/BaseTypes.h"

class Material;
class Shader;
struct VisibleRenderer;

/// One drawn material slot.
struct ReplacementDrawItem
{
    /// Larger is nearer: view-space z of the bounds centre, or an entry's sort distance.
    float distance = 0.0f;
    int subShaderIndex = 0;
    Material* material = nullptr;
    const VisibleRenderer* visibleRenderer = nullptr;
    Shader* shader = nullptr;
    int materialSlot = 0;
    /// Sorting layer value (signed) in the low 16 bits, sorting order in the high 16.
    UInt32 sortingKey = 0;
};

/// The replacement subshader a slot of materialShader draws with: -1
/// without a replacement, -2 when the slot is not drawn at all (its shader
/// lacks the tag, or no replacement subshader carries its value).
int ChooseReplacementSubShader(Shader* replacement, int tagID, bool hasTag, Shader* materialShader);

/// Sorting layer value, sorting order and subshader ascending, then nearest
/// first; equal items in no defined order.
void SortReplacementItems(ReplacementDrawItem* items, size_t count);

/// The visible renderers drawn with shader; tag empty: every slot with subshader 0.
void RenderNodesWithReplacement(const CullingOutput& culling, Shader* shader, const char* tag);
/// The same for queue entries, keyed by their sort distance.
void RenderEntriesWithReplacement(const RenderQueue& entries, Shader* shader, const char* tag);

/// The pre-pass path's completion of the camera's depth textures with the
/// entries of a queue range: after the opaque range only the depth-normals
/// texture takes them, after the transparent range both. restoreSetup: the
/// camera is set up again with flags 2, else 18.
void RenderDepthTexturesForEntries(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                   const RenderQueue& entries, bool separateDepth, bool afterOpaque,
                                   bool restoreSetup);

/// The render loop stage form: the camera and textures from the loop and the pre-pass output.
void RenderDepthTexturesForEntriesStage(RenderLoop& loop, RenderQueue& entries, bool afterOpaque,
                                        const PrePassOutput& prePass);
