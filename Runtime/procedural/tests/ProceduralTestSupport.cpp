/*
 * Builds what the procedural tests run on, from a JSON source to pixels that can be compared. A
 * source is turned into package bytes for an archive, and a material is put together from the
 * archive, the graph's inputs and one texture per output. ComputeAndUpload then drives the queues
 * on the test's own thread, and LastPixels reads back what reached the recording device.
 * OraclePixels gets the same output from a separate script. The system must be started before a
 * test calls System, and the base fixture must be set up before that.
 */
#include "Runtime/procedural/tests/ProceduralTestSupport.h"

#include "DataBuilder/ProceduralPackageSource.h"

#include "Host/ProceduralKit/PackageSource.h"
#include "Host/ProceduralKit/ProceduralKit.h"
#include "Runtime/objects/streaming/CachingManager.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

namespace proceduraltest
{
using nlohmann::json;

const std::string& TestFolder()
{
    // The static is initialised on the first call only, so the sandbox, the oracle's file and the
    // final clean-up all use the same folder.
    static const std::string folder = [] {
        // A writable array and not a literal, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/velto-procedural-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

// Inputs and outputs refer to each other by UID: diffuse's colorInput 3 is tint. The $outputsize
// value holds exponents, so 3 and 2 mean 8x4. $time is given no value.
json RockSource()
{
    return json::parse(R"({"graphs": [{"name": "Rock",
        "inputs": [
            {"uid": 1, "name": "$outputsize", "type": 8, "value": [3, 2]},
            {"uid": 2, "name": "$randomseed", "type": 4, "value": [5]},
            {"uid": 3, "name": "tint", "type": 3, "value": [1, 0.5, 0.25, 1]},
            {"uid": 4, "name": "$time", "type": 0},
            {"uid": 5, "name": "roughness", "type": 0, "value": [0.25]},
            {"uid": 6, "name": "pattern", "type": 4, "value": [0]}],
        "outputs": [
            {"uid": 100, "name": "diffuse", "fill": "noise", "colorInput": 3},
            {"uid": 101, "name": "mask", "fill": "checker", "color": [200, 100, 50, 255]}]}]})");
}

std::vector<SubstanceInput> InputsOfGraph(const json& source, const std::string& graph)
{
    ProceduralKit::Package package;
    std::vector<SubstanceInput> inputs;
    std::string error;
    // A failed expectation does not end the function. It reports the error, and the caller gets
    // whatever inputs were read, possibly none.
    EXPECT_TRUE(ProceduralKit::PackageFromJSON(source, package, error)) << error;
    EXPECT_TRUE(ProceduralInputsOfGraph(package, graph, inputs, error)) << error;
    return inputs;
}

void ProceduralTest::SetUp()
{
    texturetest::TextureTest::SetUp();
    // Injected failures and statistics are shared by the whole process, so they are reset here to
    // keep one test from affecting the next.
    ProceduralKit::ClearInjectedFailures();
    ProceduralKit::ResetStatistics();
    // Files left by an earlier test could serve an output without any computation and upset the
    // counts.
    GetCachingManager().CleanCache();
}

void ProceduralTest::TearDown()
{
    // Clones made by rebuilds are no test's own objects; they go too.
    for (int classID : {ClassID(ProceduralMaterial), ClassID(ProceduralTexture), ClassID(SubstanceArchive)})
    {
        std::vector<Object*> objects;
        // Finds every live object of the class, including those a test made itself. The search
        // through m_Objects keeps an object from being listed, and so destroyed, twice.
        Object::FindObjectsOfClass(classID, &objects, false);
        for (Object* object : objects)
            if (std::find(m_Objects.begin(), m_Objects.end(), object) == m_Objects.end())
                m_Objects.push_back(object);
    }
    texturetest::TextureTest::TearDown();
    // Comes after the base's teardown, so the system still exists while the objects are being
    // destroyed.
    DestroySubstanceSystem();
    ProceduralKit::ClearInjectedFailures();
}

void ProceduralTest::StartSystem(bool worker)
{
    if (worker)
        CreateSubstanceSystem();
    else
        CreateSubstanceSystemWithoutWorker();
}

void RockTest::SetUp()
{
    // The order is fixed: the base clears the shared state, then the system starts, then the
    // package is made from the source kept for MakeMaterial.
    ProceduralTest::SetUp();
    StartSystem();
    m_Source = RockSource();
    m_Package = MakePackage(m_Source);
}

SubstanceArchive* ProceduralTest::MakePackage(const json& source)
{
    ProceduralKit::Package package;
    std::string error;
    EXPECT_TRUE(ProceduralKit::PackageFromJSON(source, package, error)) << error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ProceduralKit::WritePackage(package, bytes, error)) << error;
    SubstanceArchive* archive = Make<SubstanceArchive>();
    archive->SetName("Rocks");
    archive->SetPackageData(bytes.data(), bytes.size());
    return archive;
}

ProceduralMaterial* ProceduralTest::MakeMaterial(SubstanceArchive* package, const json& source,
                                                 const std::string& graph, const std::vector<std::string>& outputs,
                                                 int behavior, int format)
{
    // Gives each material a hash of its own, so they don't share cache folders. The counter is one
    // byte and would repeat after 256 materials in one process.
    static uint8_t s_HashCounter = 0;
    ProceduralMaterial* material = Make<ProceduralMaterial>();
    material->SetName((graph + " material").c_str());
    material->SetPrototypeName(graph);
    material->SetPackage(package);
    material->SetInputs(InputsOfGraph(source, graph));
    material->SetLoadingBehavior(behavior);
    Hash128 hash;
    hash.bytes[0] = 0xA0;
    hash.bytes[15] = ++s_HashCounter;
    material->SetHash(hash);
    std::vector<ProceduralTexture*> textures;
    for (const std::string& name : outputs)
    {
        // 0 stands for "not found". A misspelt output name therefore fails the check below by
        // name.
        uint32_t uid = 0;
        for (const json& g : source["graphs"])
            if (g["name"] == graph)
                for (const json& output : g["outputs"])
                    if (output["name"] == name)
                        uid = output["uid"];
        EXPECT_NE(uid, 0u) << name;
        ProceduralTexture* texture = Make<ProceduralTexture>();
        texture->SetName(name.c_str());
        // The UID goes into both halves, so 101 becomes 0x0000006500000065. The cast comes before
        // the shift because shifting a 32-bit value by 32 is undefined.
        texture->SetSubstanceFullTextureUID(static_cast<uint64_t>(uid) << 32 | uid);
        texture->SetFormat(format);
        // Types are numbered from 1 in the order of the requested outputs, so the same output can
        // have another type in another material.
        texture->SetType(static_cast<int>(textures.size()) + 1);
        texture->SetSubstanceMaterial(material);
        texture->AwakeAfterLoad(kDidLoadFromDisk);
        textures.push_back(texture);
    }
    material->SetTextures(textures);
    // Resolving needs the package and the textures, so it comes after both are set. Alpha sources
    // are linked last, once the list is complete.
    EXPECT_TRUE(material->ResolveTextures(false));
    material->LinkAlphaSources();
    return material;
}

ProceduralTexture* ProceduralTest::TextureOf(ProceduralMaterial* material, const std::string& name)
{
    // An entry is null once its texture has been destroyed, so nulls are skipped.
    for (ProceduralTexture* texture : material->GetTextures())
        if (texture != nullptr && name == texture->GetName())
            return texture;
    ADD_FAILURE() << "no texture " << name;
    return nullptr;
}

void ProceduralTest::ComputeAndUpload()
{
    // The number of steps is fixed and far above the few materials a test queues. All computing
    // comes first, so the single Update finds every finished output.
    for (int i = 0; i < 200; ++i)
        System().ProcessNextMaterial();
    System().Update(false);
}

std::vector<uint8_t> ProceduralTest::LastPixels(const ProceduralTexture* texture)
{
    const texturetest::Upload* upload = m_Device->LastUploadOf(texture->GetTextureID());
    if (upload == nullptr)
        return std::vector<uint8_t>();
    // The upload holds the whole mip chain. For an 8x4 RGBA32 output, level 0 is the first 128 of
    // 172 bytes, and the minimum keeps a shorter upload within its data.
    const size_t level0 = static_cast<size_t>(GetImageSize(upload->width, upload->height, upload->format));
    return std::vector<uint8_t>(upload->data.begin(), upload->data.begin() + std::min(level0, upload->data.size()));
}

std::vector<uint8_t> ProceduralTest::OraclePixels(const json& source, const std::string& graph,
                                                  const std::string& output, const std::vector<std::string>& overrides)
{
    const std::string path = TestFolder() + "/oracle-package.json";
    // The temporary stream closes at the end of the statement, so the script finds a complete
    // file.
    std::ofstream(path) << source.dump();
    std::string command = std::string(VELTO_PYTHON) + " " + VELTO_KIT_PIXELS + " " + path + " '" + graph + "' '" +
                          output + "'";
    // The single quotes matter: without them the shell would expand the $ in an override such as
    // $randomseed=4.
    for (const std::string& value : overrides)
        command += " '" + value + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string hex;
    if (pipe != nullptr)
    {
        char buffer[4096];
        size_t read;
        while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            hex.append(buffer, read);
        pclose(pipe);
    }
    // Two hex digits make one byte, so "ff00" gives 255 and 0, and reading stops at the first
    // newline. If the script could not be started the result is empty, which shows up as a failed
    // comparison.
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}
} // namespace proceduraltest
