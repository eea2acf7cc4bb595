#pragma once
// One camera's cull: the camera's planes, layer mask, per-layer distances
// and LOD levels turned into the node tests' parameters, the five node lists
// culled, and the visible renderers with copies of their transform data.

#include "Runtime/camera/culling/CullingParameters.h"
#include "Runtime/camera/culling/RendererTransformInfo.h"
#include "Runtime/camera/shadows/ShadowCullData.h"
#include "Runtime/camera/visiblelights/VisibleLight.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <string>
#include <vector>

class Camera;
class Shader;

/// The LOD fade of a renderer that is not fading between levels of detail;
/// the render loops switch "ENABLE_LOD_FADE" off for exactly this value.
constexpr float kNoLODFade = 0.999f;

struct VisibleRenderer
{
    RendererTransformInfo transformInfo;
    RendererSceneClient* renderer = nullptr;
    /// Its LOD group's fade for the camera; kNoLODFade outside any group.
    float lodFade = kNoLODFade;
    int extra = 0;
};

enum CullingRequestFlags
{
    /// Cull even a disabled camera or one whose game object is inactive.
    kCullEvenWhenDisabled = 1,
    kCullWithOcclusion = 2,
    kCullLights = 4,
};

/// Lives for one camera render.
struct CullingOutput
{
    SceneCullingParameters parameters;
    CullingResults visible;
    /// The terrains' near-tree renderers this cull hands over (the terrain node list).
    std::vector<RendererSceneNode> terrainNodes;
    std::vector<AABB> terrainBounds;
    std::vector<VisibleRenderer> visibleRenderers;
    std::vector<UInt8> lodMasks;
    std::vector<float> lodFades;
    VisibleLightList visibleLights;
    /// Visible renderer i's lights: objectLightIndices from objectLightOffsets[i]
    /// up to objectLightOffsets[i + 1], indices into visibleLights.lights.
    std::vector<int> objectLightIndices;
    std::vector<int> objectLightOffsets;
    /// The visible lights that cast shadows; their VisibleLight points at its entry.
    std::vector<int> shadowLightIndices;
    bool useOcclusion = false;
    bool cullLights = false;
    bool valid = false;
    /// The camera's actual rendering path: 0 vertex lit, 1 forward, 2 pre-pass.
    int renderingPath = 1;
    /// The shader every object is drawn with instead of its own, or null;
    /// with a tag, each slot takes the subshader whose tag value matches.
    Shader* replacementShader = nullptr;
    int replacementTag = 0;
    bool hasReplacementTag = false;
    /// What the shadow maps of the render need; its camera is null when
    /// this cull made none (no shadows for the path, quality or device).
    ShadowCullData shadowCullData;
};

/// Back to a fresh output, its lists emptied but keeping their capacity.
void ResetCullingOutput(CullingOutput& output);
/// The camera's own cull: lights, and the occlusion data when the camera uses them.
void CullCamera(Camera& camera, CullingOutput& output);
/// A cull on demand: even a disabled camera, with the given replacement
/// shader and tag (or, without a shader, the camera's own).
void CullCameraCustom(Camera& camera, Shader* replacement, const std::string& replacementTag, CullingOutput& output);
/// flags: CullingRequestFlags.
void CullCameraInternal(Camera& camera, int flags, CullingOutput& output);
/// The camera's planes, mask and distances into the node tests' parameters.
void CalculateCullingParameters(Camera& camera, SceneCullingParameters& parameters);
/// The node lists of the parameters culled into the output's visible renderers.
void CullScene(CullingOutput& output);
