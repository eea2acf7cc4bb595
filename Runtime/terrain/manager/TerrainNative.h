#pragma once
// The engine side of one terrain component: the terrain data it shows, its
// settings, its neighbours and the changes waiting for the next cull. The
// per-camera renderers join it with the patch renderer.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/manager/TerrainCameraRenderers.h"

#include <vector>

class Camera;
class GameObject;
class Material;

class TerrainNative
{
public:
    explicit TerrainNative(GameObject& gameObject);
    TerrainNative(const TerrainNative&) = delete;
    TerrainNative& operator=(const TerrainNative&) = delete;

    /// Enabling registers the game object with the terrain data; disabling takes it out.
    void OnEnable();
    void OnDisable();
    /// The game object's world position.
    Vector3f GetPosition() const;
    /// The surface height under a world position relative to the terrain's
    /// own y; positions outside read the clamped border.
    float SampleHeight(const Vector3f& position) const;
    /// RebuildAll drops the renderers at once (its other bits are not kept);
    /// every other value waits for the next cull.
    void OnTerrainChanged(int flags);
    int GetPendingChanges() const { return m_PendingChanges; }
    /// The pending changes are applied to the renderers and cleared.
    void ApplyPendingChanges();
    /// Every per-camera record dropped; they are rebuilt at their next use.
    /// Renderers a camera queued this frame may still draw them, so they are
    /// destroyed at the next cull (DestroyRetiredRenderers).
    void Flush();
    /// Destroys the records flushed since the last call; the cull's first step.
    static void DestroyRetiredRenderers();
    /// The camera's record, made when missing; null when the camera's culling
    /// mask leaves out the terrain's layer or the terrain data does not resolve.
    TerrainCameraRenderers* GetCameraRenderers(Camera& camera);
    /// The camera's patch tree when it has a record and sees the layer; never creates one.
    PatchQuadTree* GetCurrentPatchQuadTree(Camera& camera);
    /// The camera's tree renderer when it has a record and sees the layer; never creates one.
    TreeCameraRenderer* GetCurrentTreeRenderer(Camera& camera);
    /// Drops the records of cameras that are gone or unused for more than 100 frames.
    void CollectUnusedRenderers();
    /// A moved terrain's records are flushed; true when it moved.
    bool UpdatePosition();
    /// Every record's patch buffers go back to the device.
    void UnloadFromGfxDevice();
    size_t GetCameraRendererCount() const { return m_CameraRenderers.size(); }
    /// The deferred patch errors computed, and the trees put back on the surface when any was.
    void ApplyDelayedHeightmapModification();
    /// False when the tree store refuses it.
    bool AddTreeInstance(const TreeInstance& tree);
    int RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);
    /// left = -x, right = +x, bottom = -z, top = +z.
    void SetNeighbors(TerrainNative* left, TerrainNative* top, TerrainNative* right, TerrainNative* bottom);
    TerrainNative* GetLeftNeighbor() const { return m_Left; }
    TerrainNative* GetRightNeighbor() const { return m_Right; }
    TerrainNative* GetTopNeighbor() const { return m_Top; }
    TerrainNative* GetBottomNeighbor() const { return m_Bottom; }

    TerrainData* GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(PPtr<TerrainData> data) { m_TerrainData = data; }
    GameObject& GetGameObject() const { return m_GameObject; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    /// Given to every record's renderers too.
    void SetLightmapIndex(int index);
    int GetLightmapSize() const { return m_LightmapSize; }
    /// The size is fixed: the setter does nothing.
    void SetLightmapSize(int) {}
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    /// Clamped to 0..1.
    void SetDetailObjectDensity(float density);

    // Settings scripts read and write directly.
    float m_HeightmapPixelError = 5.0f;
    int m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    PPtr<Material> m_MaterialTemplate;
    /// Bit 0 heightmap, bit 1 trees, bit 2 details.
    int m_EditorRenderFlags = 7;

private:
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    GameObject& m_GameObject;
    int m_LightmapIndex = -1;
    int m_LightmapSize = 1024;
    float m_DetailObjectDensity = 1.0f;
    TerrainNative* m_Left = nullptr;
    TerrainNative* m_Right = nullptr;
    TerrainNative* m_Bottom = nullptr;
    TerrainNative* m_Top = nullptr;
    int m_PendingChanges = 0;
    std::vector<TerrainCameraRenderers> m_CameraRenderers;
};
