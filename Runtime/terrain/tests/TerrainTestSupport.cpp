#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

IMPLEMENT_CLASS_WITH_CALLBACKS(TerrainChangeRecorder, &TerrainChangeRecorder::InitializeClass, nullptr, nullptr)

namespace
{
// Logs the message before running the hook, so if the hook sets off another change, the outer
// entry still comes first in the log.
void RecordTerrainChange(Object& receiver, int, MessageData& data)
{
    // The cast holds because this handler is registered under the recorder's class ID alone.
    auto& recorder = static_cast<TerrainChangeRecorder&>(receiver);
    const int flags = static_cast<int>(data.GetInt());
    terraintest::HeardChanges().push_back({recorder.GetGameObject().GetInstanceID(), flags});
    if (recorder.m_During != nullptr)
        recorder.m_During(recorder, flags);
}
} // namespace

void TerrainChangeRecorder::InitializeClass()
{
    // The int parameter kind given here has to agree with the GetInt read in RecordTerrainChange.
    RegisterMessageHandler(ClassID_TerrainChangeRecorder, kOnTerrainChanged, &RecordTerrainChange,
                           kMessageParameterInt);
}

namespace terraintest
{
// One log serves all recorders and lasts until the process ends. Nothing here empties it, so a
// test that compares the whole log has to clear it first.
std::vector<HeardChange>& HeardChanges()
{
    static std::vector<HeardChange> changes;
    return changes;
}

// The caller owns the result and ends it with DestroyListeningObject, which also frees the
// recorder.
GameObject& MakeListeningObject(int instanceID)
{
    GameObject* gameObject = ProduceObject<GameObject>(instanceID);
    gameObject->Reset();
    TerrainChangeRecorder* recorder = ProduceObject<TerrainChangeRecorder>();
    recorder->Reset();
    gameObject->AddComponentInternal(*recorder);
    return *gameObject;
}

// Works for a game object with any components, not just a recorder; the tree tests tear down their
// prefabs and wind zones with it.
void DestroyListeningObject(GameObject& gameObject)
{
    gameObject.MarkBeingDestroyed();
    // Runs from the last index down, so a removal never shifts a component still to be visited:
    // three components give 2, 1, 0, and none skips the loop.
    for (int i = gameObject.GetComponentCount(); i-- > 0;)
    {
        // The pointer is fetched before the removal, since afterwards the index no longer leads to
        // this component.
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        gameObject.RemoveComponentAtIndex(i);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

TerrainDataHolder::TerrainDataHolder() : data(ProduceObject<TerrainData>())
{
}

// A test that destroys the asset itself must set data to null, or it would be freed a second time
// here.
TerrainDataHolder::~TerrainDataHolder()
{
    if (data != nullptr)
        DestroyObjectAndFree(data);
}

// Swaps the sample order from x major to z major. With width 3 and height 2, the sample at x = 1,
// z = 0 moves from values[2] to in[1]. A stored 32766 becomes 1.0.
std::vector<float> OracleScene::Normalized() const
{
    std::vector<float> in(values.size());
    for (int x = 0; x < width; ++x)
        for (int z = 0; z < height; ++z)
            in[size_t(z) * size_t(width) + size_t(x)] = float(values[size_t(x) * size_t(height) + size_t(z)]) / 32766.0f;
    return in;
}

OracleScene LoadOracleScene(const char* name)
{
    OracleScene scene;
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/" + name + ".json");
    EXPECT_TRUE(file.good()) << name;
    // EXPECT_TRUE doesn't stop the function, so this return keeps the parser off an unreadable
    // stream. The caller then gets a scene of zero sizes and empty lists.
    if (!file.good())
        return scene;
    // The document is const, so [] can't add a missing key: the keys read below must all be
    // present.
    const nlohmann::json json = nlohmann::json::parse(file);
    scene.width = json["width"];
    scene.height = json["height"];
    scene.levels = json["levels"];
    scene.scale = Vector3f(json["scale"][0], json["scale"][1], json["scale"][2]);
    // The outer array runs over x and the inner one over z, which gives the values[x * height + z]
    // layout that Normalized reads.
    for (const auto& row : json["heights"])
        for (const auto& value : row)
            scene.values.push_back(value);
    scene.errors = json["errors"].get<std::vector<double>>();
    scene.ranges = json["ranges"].get<std::vector<double>>();
    for (const auto& query : json["queries"])
    {
        OracleQuery q;
        q.nx = query["nx"];
        q.nz = query["nz"];
        q.height = query["height"];
        for (int i = 0; i < 3; ++i)
            q.normal[i] = query["normal"][i];
        q.steepness = query["steepness"];
        scene.queries.push_back(q);
    }
    return scene;
}

// The resolution is taken from the width alone, so the scene has to be square.
void FillFromScene(TerrainData& data, const OracleScene& scene, bool defer)
{
    Heightmap& heightmap = data.GetHeightmap();
    heightmap.SetResolution(scene.width);
    // Samples sit on the grid's corners, so n of them span n - 1 steps: 65 samples at a scale of 2
    // make 128 units.
    heightmap.SetSize(Vector3f(scene.scale.x * float(scene.width - 1), scene.scale.y,
                               scene.scale.z * float(scene.height - 1)));
    const std::vector<float> in = scene.Normalized();
    heightmap.SetHeights(0, 0, scene.width, scene.height, in.data(), defer);
}

// Binary mode keeps the bytes as stored. A file that can't be opened fails the test and gives an
// empty vector.
std::vector<unsigned char> ReadSceneFile(const char* fileName)
{
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/" + fileName, std::ios::binary);
    EXPECT_TRUE(file.good()) << fileName;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The previous module is read in the initializer, before this one takes its place. Doubles that
// overlap must therefore be destroyed in reverse order of creation, or the wrong module is put
// back.
HeightFieldPhysics::HeightFieldPhysics() : m_Previous(GetIPhysics())
{
    SetIPhysics(this);
}

HeightFieldPhysics::~HeightFieldPhysics()
{
    SetIPhysics(m_Previous);
}

// Copies the samples, so tests can look at them after the sender's buffer has gone. The row and
// column counts also become the limits for later replacements.
void HeightFieldPhysics::Keep(const HeightFieldDescription& description)
{
    lastRows = description.rows;
    lastColumns = description.columns;
    lastSamples.assign(description.samples, description.samples + size_t(description.rows) * description.columns);
}

void HeightFieldPhysics::ReleaseHeightField(void* heightField)
{
    EXPECT_EQ(heightField, Handle());
    ++released;
}

// Each creation returns the same marker address, so two fields can't be told apart by handle. The
// untyped argument must point to a HeightFieldDescription.
void* HeightFieldPhysics::CreateHeightField(const void* description)
{
    ++created;
    Keep(*static_cast<const HeightFieldDescription*>(description));
    return Handle();
}

bool HeightFieldPhysics::ReloadHeightField(void* heightField, const HeightFieldDescription& description)
{
    EXPECT_EQ(heightField, Handle());
    ++reloaded;
    Keep(description);
    return true;
}

// Records the block tightly packed, without the stride's gaps, and leaves lastSamples as the last
// create or reload set it. The call is logged even when the block doesn't fit.
bool HeightFieldPhysics::ReplaceHeightFieldSamples(void* heightField, int firstRow, int firstColumn, int rows,
                                                   int columns, const std::uint32_t* samples, int rowStride)
{
    EXPECT_EQ(heightField, Handle());
    Replace replace{firstRow, firstColumn, rows, columns, rowStride, {}};
    // The stride is in bytes and a sample takes four, so a stride of 132 steps 33 samples per row.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            replace.samples.push_back(samples[size_t(r) * size_t(rowStride / 4) + size_t(c)]);
    replaces.push_back(replace);
    // Accepts only a block inside the last kept field: with 33 rows, three from row 30 fit and
    // four don't. Before any field is made, both limits are 0.
    return firstRow >= 0 && firstColumn >= 0 && firstRow + rows <= lastRows && firstColumn + columns <= lastColumns;
}
void SetBumpyHeights33(Heightmap& heightmap)
{
    heightmap.SetResolution(33);
    heightmap.SetSize(Vector3f(32.0f, 10.0f, 32.0f));
    std::vector<float> bumps(33 * 33);
    // Steps by 41 modulo 101, as 7919 leaves 41: the heights start 0, 0.41, 0.82, 0.22. The
    // pattern is the same on every run, stays within 0 to 1, and differs between neighbours.
    for (size_t i = 0; i < bumps.size(); ++i)
        bumps[i] = float((i * 7919) % 101) / 100.0f;
    heightmap.SetHeights(0, 0, 33, 33, bumps.data(), false);
}

} // namespace terraintest

namespace terraintest
{
namespace
{
/// A mesh of the builder's quads: positions, normals, colours, uvs and triangles.
Mesh* MeshOf(const nlohmann::json& source)
{
    // The caller owns the mesh; MeadowDetails keeps it in its meshes list and frees it.
    Mesh* mesh = ProduceObject<Mesh>();
    std::vector<Vector3f> vertices, normals;
    std::vector<Vector2f> uvs;
    std::vector<UInt32> colours;
    for (const nlohmann::json& v : source["vertices"])
        vertices.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    for (const nlohmann::json& n : source["normals"])
        normals.emplace_back(n[0].get<float>(), n[1].get<float>(), n[2].get<float>());
    for (const nlohmann::json& uv : source["uvs"])
        uvs.emplace_back(uv[0].get<float>(), uv[1].get<float>());
    for (const nlohmann::json& c : source["colors"])
    {
        const ColorRGBA32 bytes(UInt8(c[0].get<int>()), UInt8(c[1].get<int>()), UInt8(c[2].get<int>()),
                                UInt8(c[3].get<int>()));
        colours.push_back(*reinterpret_cast<const UInt32*>(&bytes));
    }
    const std::vector<UInt16> triangles = source["triangles"].get<std::vector<UInt16>>();
    // The vertex count is used for the normals, uvs and colours too, so those arrays must be at
    // least as long as the vertices.
    const UInt32 count = UInt32(vertices.size());
    EXPECT_TRUE(mesh->SetVertices(vertices.data(), count));
    EXPECT_TRUE(mesh->SetNormals(normals.data(), count));
    EXPECT_TRUE(mesh->SetUV(0, uvs.data(), count));
    EXPECT_TRUE(mesh->SetColors32(colours.data(), count));
    EXPECT_TRUE(mesh->SetIndices(triangles.data(), UInt32(triangles.size()), 0, kPrimitiveTopologyTriangles,
                                 kSetIndices16Bit));
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

// Builds the prototypes first, then sets up the database, and paints the counts last, because a
// layer's index is its prototype's position in the list.
MeadowDetails::MeadowDetails(TerrainData& data, const nlohmann::json& details, Material* material)
{
    const std::vector<int> texel = details["texture"];
    texture = ProduceObject<Texture2D>();
    texture->Reset();
    EXPECT_TRUE(texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1));
    // Sixteen equal texels fill the 4 x 4 image, so sampling gives the same colour at any uv.
    const std::vector<ColorRGBA32> texels(
        16, ColorRGBA32(UInt8(texel[0]), UInt8(texel[1]), UInt8(texel[2]), UInt8(texel[3])));
    texture->SetPixels32(0, texels.data(), int(texels.size()));
    if (material != nullptr)
        material->SetTexture(Tintora::GetPropertyID("_MainTex"), texture);
    std::vector<DetailPrototype> prototypes;
    for (const nlohmann::json& source : details["prototypes"])
    {
        DetailPrototype prototype;
        prototype.renderMode = source["renderMode"];
        prototype.minWidth = source["minWidth"], prototype.maxWidth = source["maxWidth"];
        prototype.minHeight = source["minHeight"], prototype.maxHeight = source["maxHeight"];
        prototype.noiseSpread = source["noiseSpread"];
        const std::vector<float> healthy = source["healthy"], dry = source["dry"];
        prototype.healthyColor = ColorRGBAf(healthy[0], healthy[1], healthy[2], healthy[3]);
        prototype.dryColor = ColorRGBAf(dry[0], dry[1], dry[2], dry[3]);
        // A null mesh marks a textured detail; otherwise a prefab is built with a filter for the
        // mesh and a renderer with the one material.
        if (source["mesh"].is_null())
            prototype.prototypeTexture = texture;
        else
        {
            GameObject& prefab = *CreateGameObjectWithTransform("detail");
            prefabs.push_back(&prefab);
            meshes.push_back(MeshOf(source["mesh"]));
            auto* filter = static_cast<MeshFilter*>(
                GetComponentServices().AddComponent(prefab, ClassID(MeshFilter), nullptr, nullptr));
            filter->SetSharedMesh(meshes.back());
            auto* renderer = static_cast<MeshRenderer*>(
                GetComponentServices().AddComponent(prefab, ClassID(MeshRenderer), nullptr, nullptr));
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(material, 0);
            prototype.prototype = &prefab;
            prototype.usePrototypeMesh = 1;
        }
        prototypes.push_back(prototype);
    }
    DetailDatabase& database = data.GetDetailDatabase();
    const int resolution = details["resolution"];
    database.SetDetailResolution(resolution, details["perPatch"]);
    database.SetDetailPrototypes(prototypes);
    database.SetWavingGrassAmount(details["wavingAmount"]);
    const std::vector<float> tint = details["wavingTint"];
    database.SetWavingGrassTint(ColorRGBAf(tint[0], tint[1], tint[2], tint[3]));
    for (size_t layer = 0; layer < prototypes.size(); ++layer)
    {
        // Checks that setting the prototypes gave each one geometry, since painted counts of an
        // empty prototype would show nothing.
        EXPECT_FALSE(database.GetDetailPrototypes()[layer].vertices.empty()) << "layer " << layer << " makes objects";
        // The counts must hold resolution * resolution entries, as the whole square is written
        // from this one array.
        const std::vector<int> counts = details["counts"][layer];
        database.SetLayers(0, 0, resolution, resolution, int(layer), counts.data());
    }
}

// Frees the prefabs before the meshes and texture that they use. The material belongs to the
// caller and is left alone.
MeadowDetails::~MeadowDetails()
{
    for (GameObject* prefab : prefabs)
    {
        prefab->MarkBeingDestroyed();
        while (prefab->GetComponentCount() > 0)
        {
            Component* component = prefab->GetComponentPtrAtIndex(prefab->GetComponentCount() - 1);
            prefab->RemoveComponentAtIndex(prefab->GetComponentCount() - 1);
            DestroyObjectAndFree(component);
        }
        DestroyObjectAndFree(prefab);
    }
    for (Mesh* mesh : meshes)
        DestroyObjectAndFree(mesh);
    DestroyObjectAndFree(texture);
}
} // namespace terraintest
