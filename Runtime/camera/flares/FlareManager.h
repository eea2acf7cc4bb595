#pragma once
// Every flare source of the process (lens flare components and lights with a
// flare), and for every camera that shows flares a brightness per source that
// fades towards 1 while the source is seen and towards 0 while it is hidden.
// After such a camera renders, its flares are drawn in view space with the
// built-in flare material. Handles are slots, reused once freed; the entry
// list never shrinks. Main thread.
//
// Whether a source is hidden would take a ray test against the 3D physics
// world; until one is installed every source on screen counts as seen.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <map>
#include <vector>

class Camera;
class ChannelAssigns;
class Flare;
class Material;

struct FlareEntry
{
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    /// World point, or the direction of a directional source.
    Vector3f position = Vector3f(0, 0, 0);
    /// Instance ID of the Flare asset.
    int flare = 0;
    UInt32 layerMask = 0xFFFFFFFF;
    UInt32 ignoreLayers = 0xFFFFFFFF;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

/// True when the segment from the camera hits something outside the layers
/// ignored; a 3D physics module installs one.
using FlareRaycastFunction = bool (*)(const Vector3f& origin, const Vector3f& direction, float length,
                                      UInt32 layerMask);

class FlareManager
{
public:
    /// A free slot (its brightness 0 for every camera) or a new default entry.
    int AddFlare();
    void UpdateFlare(int handle, int flareInstanceID, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, float fadeSpeed, UInt32 layerMask, UInt32 ignoreLayers);
    /// The slot is reused by the next AddFlare; a handle outside the list does nothing.
    void DeleteFlare(int handle);

    /// The camera shows flares from now on, every one starting dark.
    void AddCamera(const Camera& camera);
    /// By instance ID: the camera may be gone already.
    void RemoveCamera(int cameraInstanceID);
    bool HasCamera(const Camera& camera) const;

    /// Fades the current camera's brightnesses one step; nothing for a camera
    /// that shows no flares.
    void Update();
    /// Update, then draws the current camera's flares; needs the flare
    /// material with a shader.
    void RenderFlares();

    const std::vector<FlareEntry>& GetEntries() const { return m_Entries; }
    /// The camera's brightness of each entry; null for a camera that shows no flares.
    const std::vector<float>* GetBrightness(const Camera& camera) const;

private:
    void RenderFlare(Flare& flare, const Vector3f& viewPosition, float intensity, const FlareEntry& entry,
                     const ChannelAssigns& channels);

    std::vector<FlareEntry> m_Entries;
    /// By camera instance ID.
    std::map<int, std::vector<float>> m_Brightness;
};

/// Made on first use with the flare material (when "Hidden/Internal-Flare"
/// is found); lives until DestroyFlareManager.
FlareManager& GetFlareManager();
FlareManager* GetFlareManagerPtr();
void DestroyFlareManager();
/// The built-in flare material, made once the shader is there; null before.
Material* GetFlareMaterial();

/// Null puts back "every source is seen".
void SetFlareRaycastFunction(FlareRaycastFunction raycast);

/// Fills the light services' flare entries with the manager's.
void InstallLightFlareServices();
