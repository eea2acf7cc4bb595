#pragma once
// The scene's halos (halo components and lights with a halo): soft glowing
// discs around points, drawn for the current camera in one triangle strip at
// render queue 3000 with the built-in halo material. One per scene, in the
// halo slot of the manager table. Handles increase; deleting keeps the order
// of the others. Main thread.

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/gfxdevice/buffers/ColoredTexturedVertex.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <vector>

class Material;

struct HaloEntry
{
    Vector3f position = Vector3f(0, 0, 0);
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
    /// Radius in world units.
    float size = 1.0f;
    int handle = 0;
    UInt32 layerMask = 1;
};

/// Halos drawn at most in one strip; the rest are left out.
constexpr size_t kMaxDrawnHalos = 3120;
/// Vertices of one halo in the strip: an eight-triangle fan joined to its
/// neighbours by degenerate triangles.
constexpr UInt32 kHaloStripVertices = 21;

class HaloManager : public LevelGameManager, public Renderable
{
    REGISTER_DERIVED_CLASS(HaloManager, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

    HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    /// Leaves the render manager's renderables.
    ~HaloManager() override;

    /// Joins the render manager's renderables at queue 3000.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// The last entry's handle plus 1, or 1 for the first.
    int AddHalo();
    /// Nothing for a handle not held.
    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, UInt32 layerMask);
    void DeleteHalo(int handle);
    const std::vector<HaloEntry>& GetHalos() const { return m_Halos; }

    void RenderRenderable(const CullingOutput& culling) override;

private:
    std::vector<HaloEntry> m_Halos;
    bool m_Registered = false;
};

template <class TransferFunction>
void HaloManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

/// The manager in slot 19, or null.
HaloManager* GetHaloManagerPtr();
/// The built-in halo material, made once "Hidden/Internal-Halo" is found; null before.
Material* GetHaloMaterial();
void DestroyHaloMaterial();
/// Fills the light services' halo entries with the scene manager's.
void InstallLightHaloServices();

/// The colour a halo of radius size at view depth viewZ (the camera looks
/// along -z) is drawn with: its own from 2 x size in front of the eye on,
/// fading to 1/256 of it at size; false when it reaches the eye plane.
bool HaloColorAtDepth(float viewZ, float size, const ColorRGBA32& color, ColorRGBA32& out);
/// The 21 strip vertices of one halo at view-space point v of radius s with colour c.
void WriteHaloVertices(const Vector3f& v, float s, const ColorRGBA32& c, ColoredTexturedVertex* out);

void RegisterClass_HaloManager();
