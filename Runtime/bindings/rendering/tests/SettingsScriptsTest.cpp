/*
 * Adds quality and lightmap managers, recording preferences and services, and the procedural
 * system to the rendering fixture, and makes the small objects the probes work on. SetUp installs
 * the recorders before it creates the managers, then zeroes the counters so that tests count only
 * what follows. TearDown runs the rendering fixture first, then frees textures, packages and
 * managers, and takes the recorders out after the managers are gone. Int and Float keep argument
 * values alive for as long as the fixture lives.
 */
#include "Runtime/bindings/rendering/tests/SettingsScriptsTest.h"

#include "DataBuilder/ProceduralPackageSource.h"
#include "Host/ProceduralKit/PackageSource.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/procedural/archive/SubstanceArchive.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/system/SubstanceSystem.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"

#include <nlohmann/json.hpp>

int RecordedPreferences::GetInt(const std::string& key, int defaultValue)
{
    // Looked up with find, so reading a missing key returns the default without adding an entry to
    // values.
    const auto found = values.find(key);
    return found != values.end() ? found->second : defaultValue;
}

void RecordedPreferences::SetInt(const std::string& key, int value)
{
    // Storing the value a key already has counts as a write too.
    values[key] = value;
    ++writes;
}

void RecordedRenderingServices::RequestScreenResolution(const ScreenResolutionRequest&)
{
    // The request is counted and goes no further, so its contents play no part.
    ++resolutionRequests;
}

void SettingsScriptsTest::SetUp()
{
    RenderingScriptsTest::SetUp();
    // Installed before the managers are made, so whatever they write while being created lands in
    // the recorder.
    SetPreferences(&m_Preferences);
    SetRenderingServices(&m_Services);
    m_Quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(ClassID(QualitySettings)));
    SetManagerInSlot(kQualitySettingsSlot, m_Quality);
    m_Lightmaps = static_cast<LightmapSettings*>(CreateGameManagerFromCode(ClassID(LightmapSettings)));
    SetManagerInSlot(kLightmapSettingsSlot, m_Lightmaps);
    // The procedural system with its worker, as the player runs it.
    m_OwnsSubstanceSystem = GetSubstanceSystem() == nullptr;
    // A system that already exists is used as it is and left running; only one created here is
    // destroyed in TearDown.
    if (m_OwnsSubstanceSystem)
        CreateSubstanceSystem();
    // What making the managers wrote is not the scripts' doing.
    m_Preferences.writes = 0;
    m_Services.resolutionRequests = 0;
}

void SettingsScriptsTest::TearDown()
{
    // The materials go with the rendering fixture; their textures (and the
    // copies rebuilds made) and packages here.
    RenderingScriptsTest::TearDown();
    for (int classID : {ClassID(ProceduralTexture), ClassID(SubstanceArchive)})
    {
        std::vector<Object*> objects;
        Object::FindObjectsOfClass(classID, &objects, false);
        for (Object* object : objects)
            DestroyObjectAndFree(object);
    }
    // Each slot is cleared before its manager is destroyed, so that no lookup through the slot can
    // reach a freed manager.
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    DestroyObjectAndFree(m_Lightmaps);
    SetManagerInSlot(kQualitySettingsSlot, nullptr);
    DestroyObjectAndFree(m_Quality);
    SetRenderingServices(nullptr);
    SetPreferences(nullptr);
    if (m_OwnsSubstanceSystem)
        DestroySubstanceSystem();
}

Light* SettingsScriptsTest::MakeLight(const char* name, int type, unsigned cullingMask)
{
    Light* light = MakeObject(name, nullptr, {"Light"})->QueryComponent<Light>();
    light->SetType(type);
    light->SetCullingMask(cullingMask);
    return light;
}

Renderer* SettingsScriptsTest::MakeRenderer(const char* name)
{
    return MakeObject(name, nullptr, {"MeshFilter", "MeshRenderer"})->QueryComponent<MeshRenderer>();
}

LODGroup* SettingsScriptsTest::MakeLODGroup(const char* name)
{
    LODGroup* group = MakeObject(name, nullptr, {"LODGroup"})->QueryComponent<LODGroup>();
    std::vector<LOD> levels(2);
    levels[0].screenRelativeHeight = 0.5f;
    levels[1].screenRelativeHeight = 0.1f;
    group->SetLODs(levels);
    return group;
}

ProceduralMaterial* SettingsScriptsTest::MakeFlatMaterial()
{
    // The output size is given as powers of two: [2, 2] means 2^2 = 4 pixels each way. The output
    // takes its colour from the input with uid 3, which is "tint".
    const nlohmann::json source = nlohmann::json::parse(R"({"graphs": [{"name": "Flat",
        "inputs": [
            {"uid": 1, "name": "$outputsize", "type": 8, "value": [2, 2]},
            {"uid": 3, "name": "tint", "type": 3, "value": [1, 0.5, 0, 1]},
            {"uid": 5, "name": "amount", "type": 0, "value": [0.25]},
            {"uid": 6, "name": "switch", "type": 4, "value": [0]}],
        "outputs": [{"uid": 100, "name": "flat", "fill": "solid", "colorInput": 3}]}]})");
    ProceduralKit::Package package;
    std::string error;
    // The description becomes a package, the package becomes the archive's bytes, and the inputs
    // are read from that same package, so material and archive agree.
    EXPECT_TRUE(ProceduralKit::PackageFromJSON(source, package, error)) << error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ProceduralKit::WritePackage(package, bytes, error)) << error;
    std::vector<SubstanceInput> inputs;
    EXPECT_TRUE(ProceduralInputsOfGraph(package, "Flat", inputs, error)) << error;

    SubstanceArchive* archive = ProduceObject<SubstanceArchive>();
    archive->SetName("Flats");
    archive->SetPackageData(bytes.data(), bytes.size());
    ProceduralMaterial* material = ProduceObject<ProceduralMaterial>();
    material->SetName("Flat material");
    material->SetPrototypeName("Flat");
    material->SetPackage(archive);
    material->SetInputs(inputs);
    material->SetLoadingBehavior(kProceduralLoadingNothing);
    Hash128 hash;
    hash.bytes[0] = 0xB5;
    material->SetHash(hash);
    ProceduralTexture* texture = ProduceObject<ProceduralTexture>();
    texture->SetName("flat");
    // Both halves of the 64-bit UID hold 100, the uid of the output above, which gives
    // 429496729700. The cast comes before the shift because a 32-bit int cannot be shifted by 32.
    texture->SetSubstanceFullTextureUID(static_cast<uint64_t>(100) << 32 | 100);
    texture->SetFormat(kProceduralFormatRaw);
    texture->SetType(1);
    // The link is made from both sides, texture to material here and material to texture below,
    // before ResolveTextures is called.
    texture->SetSubstanceMaterial(material);
    texture->AwakeAfterLoad(kDidLoadFromDisk);
    material->SetTextures({texture});
    EXPECT_TRUE(material->ResolveTextures(false));
    material->LinkAlphaSources();
    // The caller frees nothing: the material, its texture and the archive are destroyed in
    // TearDown.
    return material;
}

void* SettingsScriptsTest::Int(int value)
{
    // A deque does not move its elements when one is added at the end, so pointers from earlier
    // calls stay valid. In {Int(1), Int(2)} a vector could grow on the second call and leave the
    // first pointer dangling.
    m_Ints.push_back(value);
    return &m_Ints.back();
}

void* SettingsScriptsTest::Float(float value)
{
    // Kept in a deque for the same reason as the ints.
    m_Floats.push_back(value);
    return &m_Floats.back();
}
