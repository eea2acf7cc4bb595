#pragma once
// What the procedural tests share: the textures' recording device, the kit
// stand-in behind the module's kit table, a processing system per test (with
// or without its worker), packages from JSON sources, and materials with
// their textures made in code the way the data builder lays them out.

#include "Host/ProceduralKit/PackageFormat.h"
#include "Runtime/procedural/archive/SubstanceArchive.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/system/SubstanceSystem.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"
#include "Runtime/textures/tests/TextureTestSupport.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace proceduraltest
{
/// The program's own folder (made on first use): the sandbox of the download cache.
const std::string& TestFolder();

/// A package source with one graph "Rock": inputs $outputsize (3, 2: 8x4),
/// $randomseed 5, tint (1, 0.5, 0.25, 1), $time, a float "roughness" in
/// [0, 1] and an enum-like integer "pattern"; outputs "diffuse" (noise tinted
/// by tint) and "mask" (a checker).
nlohmann::json RockSource();

/// The data builder's inputs of a graph of a package source.
std::vector<SubstanceInput> InputsOfGraph(const nlohmann::json& package, const std::string& graph);

class ProceduralTest : public texturetest::TextureTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The system; without the worker the test steps the queues itself.
    void StartSystem(bool worker = false);
    SubstanceSystem& System() { return *GetSubstanceSystem(); }

    SubstanceArchive* MakePackage(const nlohmann::json& source);
    /// A material of the graph with one texture per named output (raw
    /// unless formats says otherwise), loaded as a file's objects are; not queued.
    ProceduralMaterial* MakeMaterial(SubstanceArchive* package, const nlohmann::json& source, const std::string& graph,
                                     const std::vector<std::string>& outputs, int behavior = kProceduralLoadingNothing,
                                     int format = kProceduralFormatRaw);
    /// The texture of the output named so in the material.
    ProceduralTexture* TextureOf(ProceduralMaterial* material, const std::string& name);

    /// ProcessNextMaterial until nothing is queued, then one Update.
    void ComputeAndUpload();
    /// Level 0 of the texture's last upload (empty when none).
    std::vector<uint8_t> LastPixels(const ProceduralTexture* texture);
    /// The kit's level-0 pixels of the output by the script oracle, with overrides ("name=v1,v2").
    std::vector<uint8_t> OraclePixels(const nlohmann::json& source, const std::string& graph, const std::string& output,
                                      const std::vector<std::string>& overrides = {});
};
/// A system without its worker and the Rock package, for most tests.
class RockTest : public ProceduralTest
{
protected:
    void SetUp() override;

    /// A Rock material with the diffuse and mask textures.
    ProceduralMaterial* Rock(int behavior = kProceduralLoadingNothing)
    {
        return MakeMaterial(m_Package, m_Source, "Rock", {"diffuse", "mask"}, behavior);
    }

    nlohmann::json m_Source;
    SubstanceArchive* m_Package = nullptr;
};
} // namespace proceduraltest
