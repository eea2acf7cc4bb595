#pragma once
// What the render loops need of code above the cameras: the current quality
// level's light budget and shadow settings (the player's settings sit above
// this module), the binding of a renderer's lightmap and the drawing of the
// built-in meshes (the renderers sit above it too). The player side
// fills the table when it starts. An empty entry reads as the plainest
// quality level: no pixel lights, no soft vegetation, no shadows, and no
// lightmap bound. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"

class ChannelAssigns;
class Material;

struct RenderLoopServices
{
    /// The quality level's pixel light count.
    int (*pixelLightCount)() = nullptr;
    /// The quality level's soft-vegetation switch.
    bool (*softVegetation)() = nullptr;
    /// The quality level's shadows: 0 off, 1 hard, 2 hard and soft.
    int (*shadows)() = nullptr;
    float (*shadowDistance)() = nullptr;
    /// 0 low ... 3 very high.
    int (*shadowResolution)() = nullptr;
    /// 0 close fit, 1 stable fit.
    int (*shadowProjection)() = nullptr;
    /// 1, 2 or 4.
    int (*shadowCascades)() = nullptr;
    /// Binds the lightmap of that index with the renderer's scale and
    /// offset in it; vertexLit asks for the vertex-lit binding (with the
    /// lightmap matrix), else the forward one.
    void (*setupRendererLightmap)(int lightmapIndex, const Vector4f& tilingOffset, bool vertexLit) = nullptr;
    /// Draws every submesh of the built-in mesh of that name (the pre-pass
    /// light shapes) under the matrix with the current pass; nothing when
    /// the mesh is missing.
    void (*drawBuiltinMesh)(const char* name, const Matrix4x4f& matrix, const ChannelAssigns& channels) = nullptr;
};

/// Null puts back the empty table. Copied.
void SetRenderLoopServices(const RenderLoopServices* services);
const RenderLoopServices& GetRenderLoopServices();

int QualityPixelLightCount();
/// The pass options the quality level makes available: bit 0 soft vegetation.
unsigned AvailablePassOptions();
/// Whether the quality level offers every option the material's pass
/// requires: a pass that asks for soft vegetation is refused while the level
/// has it off. A pass the shader lacks is allowed.
bool QualityAllowsPass(const Material& material, int pass);
/// The quality level's shadow settings; an empty entry reads 0 (off, low,
/// close fit, distance 0) and one cascade.
int QualityShadows();
float QualityShadowDistance();
int QualityShadowResolution();
int QualityShadowProjection();
int QualityShadowCascades();
void SetupLoopRendererLightmap(int lightmapIndex, const Vector4f& tilingOffset, bool vertexLit);
