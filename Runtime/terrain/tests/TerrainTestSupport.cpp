#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

IMPLEMENT_CLASS_WITH_CALLBACKS(TerrainChangeRecorder, &TerrainChangeRecorder::InitializeClass, nullptr, nullptr)

namespace
{
void RecordTerrainChange(Object& receiver, int, MessageData& data)
{
    auto& recorder = static_cast<TerrainChangeRecorder&>(receiver);
    const int flags = static_cast<int>(data.GetInt());
    terraintest::HeardChanges().push_back({recorder.GetGameObject().GetInstanceID(), flags});
    if (recorder.m_During != nullptr)
        recorder.m_During(recorder, flags);
}
} // namespace

void TerrainChangeRecorder::InitializeClass()
{
    RegisterMessageHandler(ClassID_TerrainChangeRecorder, kOnTerrainChanged, &RecordTerrainChange,
                           kMessageParameterInt);
}

namespace terraintest
{
std::vector<HeardChange>& HeardChanges()
{
    static std::vector<HeardChange> changes;
    return changes;
}

GameObject& MakeListeningObject(int instanceID)
{
    GameObject* gameObject = ProduceObject<GameObject>(instanceID);
    gameObject->Reset();
    TerrainChangeRecorder* recorder = ProduceObject<TerrainChangeRecorder>();
    recorder->Reset();
    gameObject->AddComponentInternal(*recorder);
    return *gameObject;
}

void DestroyListeningObject(GameObject& gameObject)
{
    gameObject.MarkBeingDestroyed();
    for (int i = gameObject.GetComponentCount(); i-- > 0;)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        gameObject.RemoveComponentAtIndex(i);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

TerrainDataHolder::TerrainDataHolder() : data(ProduceObject<TerrainData>())
{
}

TerrainDataHolder::~TerrainDataHolder()
{
    if (data != nullptr)
        DestroyObjectAndFree(data);
}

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
    if (!file.good())
        return scene;
    const nlohmann::json json = nlohmann::json::parse(file);
    scene.width = json["width"];
    scene.height = json["height"];
    scene.levels = json["levels"];
    scene.scale = Vector3f(json["scale"][0], json["scale"][1], json["scale"][2]);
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

void FillFromScene(TerrainData& data, const OracleScene& scene, bool defer)
{
    Heightmap& heightmap = data.GetHeightmap();
    heightmap.SetResolution(scene.width);
    heightmap.SetSize(Vector3f(scene.scale.x * float(scene.width - 1), scene.scale.y,
                               scene.scale.z * float(scene.height - 1)));
    const std::vector<float> in = scene.Normalized();
    heightmap.SetHeights(0, 0, scene.width, scene.height, in.data(), defer);
}

std::vector<unsigned char> ReadSceneFile(const char* fileName)
{
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/" + fileName, std::ios::binary);
    EXPECT_TRUE(file.good()) << fileName;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

HeightFieldPhysics::HeightFieldPhysics() : m_Previous(GetIPhysics())
{
    SetIPhysics(this);
}

HeightFieldPhysics::~HeightFieldPhysics()
{
    SetIPhysics(m_Previous);
}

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

bool HeightFieldPhysics::ReplaceHeightFieldSamples(void* heightField, int firstRow, int firstColumn, int rows,
                                                   int columns, const std::uint32_t* samples, int rowStride)
{
    EXPECT_EQ(heightField, Handle());
    Replace replace{firstRow, firstColumn, rows, columns, rowStride, {}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            replace.samples.push_back(samples[size_t(r) * size_t(rowStride / 4) + size_t(c)]);
    replaces.push_back(replace);
    return firstRow >= 0 && firstColumn >= 0 && firstRow + rows <= lastRows && firstColumn + columns <= lastColumns;
}
} // namespace terraintest
