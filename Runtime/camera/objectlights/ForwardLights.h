#pragma once
// Per-object light selection: an object's visible lights ranked by how much
// they light it, then split into at most one main directional light, the
// additional per-pixel lights, up to four per-vertex lights, and the rest
// folded into second-order spherical harmonics with the ambient term and the
// light probes. The forward loop keeps one record per drawn object in a byte
// buffer; the vertex-lit loop gets a plain list. Main thread only.

#include "Runtime/camera/visiblelights/VisibleLight.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"

class Light;
struct VisibleRenderer;

enum
{
    /// 9 coefficients for each of red, green and blue; coefficient k of channel c at 3k + c.
    kSHCoefficientCount = 27,
    kMaxForwardVertexLights = 4,
    /// Fixed-function lights the device is ever asked for.
    kMaxSupportedVertexLights = 8,
};

/// 2 * sqrt(pi): scales the ambient colour into the constant band.
constexpr float kSHAmbientScale = 3.5449077f;
/// 16 * pi / 17: the clamped-cosine lobe projected on the first three bands.
constexpr float kSHLightScale = 2.9567930f;

struct LightScore
{
    int index;
    float score;
};

/// Bytes, the records' home; records keep 8-byte alignment inside it.
using ForwardLightsBuffer = dynamic_array<UInt8, 8>;

/// Followed in the buffer by pixelLightCount + vertexLightCount VisibleLight
/// pointers: the additional pixel lights, then the vertex lights.
struct ForwardLightsRecord
{
    float sh[kSHCoefficientCount];
    const VisibleLight* mainLight;
    int pixelLightCount;
    int vertexLightCount;
    /// Weight of the last additional pixel light.
    float lastPixelLightFade;
    /// Weight of the last vertex light.
    float lastVertexLightFade;

    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
    const VisibleLight* const* GetVertexLights() const { return GetLights() + pixelLightCount; }
};
static_assert(sizeof(ForwardLightsRecord) % alignof(const VisibleLight*) == 0, "the light list follows the header");

/// The vertex-lit loop's list: the count, then that many VisibleLight pointers.
struct alignas(8) VertexLitLightList
{
    int lightCount;

    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
};

/// The record at offset, as ComputeForwardLights returned it.
inline const ForwardLightsRecord& GetForwardLightsRecord(const ForwardLightsBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsRecord*>(buffer.data() + offset);
}
inline const VertexLitLightList& GetVertexLitLightList(const ForwardLightsBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const VertexLitLightList*>(buffer.data() + offset);
}

/// Score added for the light's render mode: 0 auto, 1 important, 2 not important.
float LightRenderModeBias(int renderMode);

/// One score per index, sorted by falling score. Equal scores come out in no
/// defined order.
void ScoreAndSortObjectLights(LightScore* outScores, const int* lightIndices, int count,
                              const VisibleLightList& lights, const Vector3f& objectCenter);

struct ForwardLightsParams
{
    /// The renderer's lightmap index is below 254.
    bool lightmapped = false;
    /// The lightmaps mode is dual.
    bool dualLightmaps = false;
    /// The object is drawn with a vertex-lit subshader.
    bool vertexMode = false;
    /// The quality level's pixel light count.
    int pixelLightCount = 0;
    /// The subshader has no additional-light pass.
    bool noAdditionalPass = false;
    /// The render settings' ambient colour, linear in linear colour space.
    ColorRGBAf ambient = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    /// Fixed-function lights for vertex mode (clamped to 8); -1: the device's.
    int maxVertexLights = -1;
};

/// Appends one record for the renderer's lights; returns its offset in buffer.
size_t ComputeForwardLights(ForwardLightsBuffer& buffer, const int* lightIndices, int count,
                            const VisibleLightList& lights, const VisibleRenderer& renderer,
                            const ForwardLightsParams& params);

/// Appends an int count n and the n best of the object's lights (off-screen
/// ones included); returns the list's offset. maxVertexLights -1: the device's.
size_t ComputeVertexLitLights(ForwardLightsBuffer& buffer, const int* lightIndices, int count,
                              const VisibleLightList& lights, const VisibleRenderer& renderer,
                              int maxVertexLights);

/// Adds one light, weighted, to the 27 coefficients.
void AddLightToSH(const VisibleRenderer& renderer, const Light& light, float* sh, float weight);
/// Adds a colour arriving from direction (unit, or zero) to the 27 coefficients.
void AddDirectionalSH(const Vector3f& direction, const ColorRGBAf& color, float* sh);
