#pragma once
// The forward loop draws one queue range with per-object lighting: each
// drawn entry gets its lights chosen for it and is drawn with its forward
// subshader's base pass (main directional light, harmonics, four vertex
// lights), then once per additional pixel light with its additive pass.
// Shaders without a forward subshader fall back to their vertex-lit one,
// drawn with its vertex passes in the same loop; "ALWAYS" passes draw unlit.
// For the opaque range it also collects the shadow receivers and has the
// shadow maps made before anything is drawn. Per-pass setup is done only
// when the draw state changes. Main thread.

#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopObjects.h"
#include "Runtime/camera/renderloop/RenderQueueSort.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/utilities/BaseTypes.h"

class RendererSceneClient;
struct CullingOutput;
struct VisibleRenderer;

enum ForwardPassKeyBits : UInt32
{
    kForwardFirstPassBit = 1u << 24,
    kForwardSeveralPassesBit = 1u << 25,
};

/// The pass's light mode from a forward pass key (bits 8-15).
inline int ForwardPassLightMode(UInt32 passKey)
{
    return static_cast<int>((passKey >> 8) & 0xFF);
}

/// Whether a pass of that light mode is drawn: forward mode by the forward
/// subshader, else by the vertex-lit one. requiredOptions must be among the
/// available ones.
bool IsForwardPassUsable(int lightMode, unsigned requiredOptions, unsigned availableOptions, bool lightmapped,
                         bool rgbmLightmaps, bool vertexMode, bool hasAdditionalLights);

/// The device's object-scale vector to (0, 0, LOD fade, inverse scale) and
/// "ENABLE_LOD_FADE" on unless the fade is exactly kNoLODFade.
void SetObjectScaleAndLODFade(float invScale, float lodFade);
/// The render settings' ambient colour, red, green and blue linear in the linear colour space.
ColorRGBAf RenderLoopAmbient(bool linear);
/// Linear colour space and the camera draws to the screen or an sRGB texture.
bool RenderLoopWritesSRGB(const RenderLoop& loop, bool linear);

/// The renderer's scale and offset in its lightmap; (1, 1, 0, 0) for a
/// statically batched one.
Vector4f RenderLoopLightmapTilingOffset(const RendererSceneClient& renderer);
/// The visible renderer's lights as culling listed them (indices into the
/// visible lights); none when culling listed none.
void GetObjectLights(const CullingOutput& culling, const VisibleRenderer& visible, const int*& indices, int& count);

/// The loop's two steps, for the driver's forward stage.
void RunForwardLoop(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings);
