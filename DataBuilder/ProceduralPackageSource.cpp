/*
 * Encodes a procedural package from JSON and answers questions about its graphs for the materials
 * and textures built from it. EncodeProceduralPackage fills the package that the two lookup
 * functions then take, so it has to succeed before they are called. Graphs and outputs are found
 * by name, while the links between inputs and outputs go by UID.
 */
#include "DataBuilder/ProceduralPackageSource.h"

#include "Host/ProceduralKit/PackageSource.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/streaming/Sha1Hex.h"

#include <cstdlib>

namespace
{
const ProceduralKit::PackageGraph* FindGraph(const ProceduralKit::Package& package, const std::string& name)
{
    for (const ProceduralKit::PackageGraph& graph : package.graphs)
        if (graph.name == name)
            return &graph;
    return nullptr;
}

bool AltersEveryOutput(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed" || name == "$time";
}
} // namespace

bool EncodeProceduralPackage(const nlohmann::json& entry, ProceduralKit::Package& package, std::vector<uint8_t>& bytes,
                             std::string& error)
{
    // The bytes are written from the parsed package, so a parse that fails leaves bytes untouched
    // and its own reason in error.
    return ProceduralKit::PackageFromJSON(entry, package, error) && ProceduralKit::WritePackage(package, bytes, error);
}

bool ProceduralInputsOfGraph(const ProceduralKit::Package& package, const std::string& graphName,
                             std::vector<SubstanceInput>& inputs, std::string& error)
{
    inputs.clear();
    // The index runs over the inputs of all graphs, not just the wanted one. If a first graph has
    // 3 inputs and the wanted second has 2, those get 3 and 4.
    uint32_t index = 0;
    bool found = false;
    for (const ProceduralKit::PackageGraph& graph : package.graphs)
    {
        const bool wanted = graph.name == graphName;
        found = found || wanted;
        for (const ProceduralKit::PackageInput& source : graph.inputs)
        {
            // Counted before the skip below, as otherwise the inputs of earlier graphs would not
            // move the later ones along.
            const uint32_t position = index++;
            if (!wanted)
                continue;
            SubstanceInput input;
            input.name = source.name;
            input.label = source.name;
            input.internalType = source.type;
            input.type = source.type == kSubstanceImage ? kSubstancePropertyTexture : 0;
            input.internalIdentifier = source.uid;
            input.internalIndex = position;
            for (int i = 0; i < 4; ++i)
                input.value.scalar[i] = source.value[i];
            // An output is listed when the input affects it by name or when the output refers to
            // the input's UID as its colour or image source. An input with neither link keeps an
            // empty set.
            for (const ProceduralKit::PackageOutput& output : graph.outputs)
                if (AltersEveryOutput(source.name) || output.colorInput == source.uid || output.imageInput == source.uid)
                    input.alteredTexturesUID.insert(output.uid);
            inputs.push_back(input);
        }
    }
    if (!found)
        error = "the package has no graph \"" + graphName + "\"";
    return found;
}

bool ProceduralOutputUID(const ProceduralKit::Package& package, const std::string& graphName, const std::string& output,
                         uint32_t& uid, std::string& error)
{
    const ProceduralKit::PackageGraph* graph = FindGraph(package, graphName);
    if (graph == nullptr)
    {
        error = "the package has no graph \"" + graphName + "\"";
        return false;
    }
    for (const ProceduralKit::PackageOutput& candidate : graph->outputs)
        if (candidate.name == output)
        {
            uid = candidate.uid;
            return true;
        }
    error = "graph \"" + graphName + "\" has no output \"" + output + "\"";
    return false;
}

Hash128 ProceduralMaterialHash(const std::string& fileName, int localID)
{
    const std::string key = FormatString("%s:%d", fileName.c_str(), localID);
    const std::string digest = Sha1Hex(key.data(), key.size());
    Hash128 hash;
    // Two hex digits make one byte: a digest starting "a9f0" gives 0xa9 and 0xf0. The loop uses
    // the first 32 of the 40 digits.
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = static_cast<uint8_t>(std::strtoul(digest.substr(static_cast<size_t>(i) * 2, 2).c_str(), nullptr, 16));
    return hash;
}
