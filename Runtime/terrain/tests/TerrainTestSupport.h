#pragma once
// What the terrain tests share: a component that records the terrain change
// messages its game object hears, a terrain asset held for one test, the
// scenes the generator wrote (with its answers), and a physics module double
// that records the height-field calls.

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

/// A free class ID, absent from the engine's table.
constexpr int ClassID_TerrainChangeRecorder = 218;

/// Appends (game object ID, flags) of every "OnTerrainChanged" to one shared log.
class TerrainChangeRecorder : public Component
{
    REGISTER_DERIVED_CLASS(TerrainChangeRecorder, Component)

    TerrainChangeRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    /// Run inside the handler, while the sender is in its call.
    void (*m_During)(TerrainChangeRecorder& self, int flags) = nullptr;
};
void RegisterClass_TerrainChangeRecorder();

namespace terraintest
{
struct HeardChange
{
    int gameObject;
    int flags;
    bool operator==(const HeardChange& other) const
    {
        return gameObject == other.gameObject && flags == other.flags;
    }
};
std::vector<HeardChange>& HeardChanges();

/// A game object with a recorder; the ID is the engine's unless one is given.
GameObject& MakeListeningObject(int instanceID = 0);
void DestroyListeningObject(GameObject& gameObject);

/// A new terrain asset for one test.
struct TerrainDataHolder
{
    TerrainDataHolder();
    ~TerrainDataHolder();
    TerrainDataHolder(const TerrainDataHolder&) = delete;
    TerrainDataHolder& operator=(const TerrainDataHolder&) = delete;
    TerrainData* operator->() const { return data; }
    TerrainData& operator*() const { return *data; }
    TerrainData* data;
};

/// One of the generator's scenes: samples x major and the expected answers.
struct OracleQuery
{
    float nx, nz;
    double height;
    double normal[3];
    double steepness;
};
struct OracleScene
{
    int width = 0, height = 0, levels = 0;
    Vector3f scale;
    std::vector<int> values;
    std::vector<double> errors;
    std::vector<double> ranges;
    std::vector<OracleQuery> queries;
    /// The normalized heights in SetHeights' order, in[z * width + x].
    std::vector<float> Normalized() const;
};
/// Loads <scenes folder>/<name>.json; fails the test when it cannot.
OracleScene LoadOracleScene(const char* name);
/// The scene's heights written into the asset through SetHeights.
void FillFromScene(TerrainData& data, const OracleScene& scene, bool defer);
std::vector<unsigned char> ReadSceneFile(const char* fileName);
/// A 33 x 33 heightmap, 32 x 10 x 32 units, of fixed uneven bumps: its root splits when seen from above.
void SetBumpyHeights33(Heightmap& heightmap);

/// The builder's meadow details ("details" of meadow.json) on a terrain
/// asset: its resolution, its prototypes (the textured one on a plain
/// texture of the given colour, the mesh ones on prefabs of the builder's
/// meshes under the given material, whose main texture is that texture)
/// and its painted counts, with its waving settings. The texture and the
/// prefabs live as long as this.
struct MeadowDetails
{
    MeadowDetails(TerrainData& data, const nlohmann::json& details, Material* material);
    ~MeadowDetails();
    MeadowDetails(const MeadowDetails&) = delete;
    MeadowDetails& operator=(const MeadowDetails&) = delete;
    Texture2D* texture = nullptr;
    std::vector<GameObject*> prefabs;
    std::vector<Mesh*> meshes;
};

/// Records the height-field calls; the handle it gives is its own marker.
class HeightFieldPhysics : public IPhysics
{
public:
    struct Replace
    {
        int firstRow, firstColumn, rows, columns, rowStride;
        std::vector<std::uint32_t> samples;
    };
    HeightFieldPhysics();
    ~HeightFieldPhysics() override;

    int created = 0, reloaded = 0, released = 0;
    std::vector<std::uint32_t> lastSamples;
    int lastRows = 0, lastColumns = 0;
    std::vector<Replace> replaces;
    void* Handle() { return &m_Marker; }

    void SetRigidbodyState(Object&, const RigidbodyStateRecord&) override {}
    void GetRigidbodyState(Object&, RigidbodyStateRecord&) override {}
    Vector3f GetRigidbodyVelocity(Object&) override { return Vector3f(0, 0, 0); }
    Vector3f GetGravity() override { return Vector3f(0, -9.81f, 0); }
    void* CreateMeshFromStream(bool, const void*) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    void SetCapsuleColliderHeight(Object&, float) override {}
    void* ConvertContactToCollision(const void*) override { return nullptr; }
    int GetColliderMaterial(Object&) override { return 0; }
    int GetMeshColliderMesh(Object&) override { return 0; }
    bool CookMesh(Object&, bool, const Matrix4x4f&, int, void*) override { return false; }
    void* CookAndCreateMesh(Object&, bool, const Matrix4x4f&, int) override { return nullptr; }
    void* CookMeshToStream(Object&, bool) override { return nullptr; }
    void ReleaseStream(void*) override {}
    void ReleaseHeightField(void* heightField) override;
    void* CreateHeightField(const void* description) override;
    bool ReloadHeightField(void* heightField, const HeightFieldDescription& description) override;
    bool ReplaceHeightFieldSamples(void* heightField, int firstRow, int firstColumn, int rows, int columns,
                                   const std::uint32_t* samples, int rowStride) override;
    void UpdateSkinnedCloth(Object&, const void*, const void*, const void*, int) override {}

private:
    void Keep(const HeightFieldDescription& description);
    IPhysics* m_Previous;
    int m_Marker = 0;
};
} // namespace terraintest
