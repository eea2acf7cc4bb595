// Blend tree weights and durations over a grid of parameters: one line per
// tree and point: name, Speed, X, Y, duration, then each leaf's weight in
// leaf order.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/names/NameID.h"

#include <array>

namespace probe
{
using namespace sarvel;

// Evaluates each blend tree of the JSON source at a list of parameter points and prints the
// results as text rows. One value array with three floats is shared by the trees and overwritten
// for each point, while the output and workspace are created per tree from its own sizes. The
// shape of the tree, read from its source nodes, decides which points are used. A tree that fails
// to load turns the returned status to 1, but the remaining trees are still evaluated.
int ProbeBlendTrees()
{
    const nlohmann::json source = ReadJson("blendtrees.json");
    memory::SarvelAllocator allocator(kMemAnimation);
    const uint32_t types[3] = {kFloatType, kFloatType, kFloatType};
    ValueArrayConstant* constant = CreateValueArrayConstant(types, 3, allocator);
    const char* names[3] = {"Speed", "X", "Y"};
    // The IDs come from the names, and their order matches both the three numbers of a point and
    // the slots of m_FloatValues.
    for (int i = 0; i < 3; ++i)
        constant->m_ValueArray[i].m_ID = NameID(names[i]);
    ValueArray* values = CreateValueArray(constant, allocator);
    const nlohmann::json& grid = source.at("grid");
    const int count = grid.at("count").get<int>();
    const float lo = grid.at("min").get<float>(), hi = grid.at("max").get<float>();
    // Spaces count values evenly with both ends included: with min -1, max 1 and count 5, i = 1
    // gives -0.5 and i = 4 gives 1. count must be at least 2, as the divisor is count - 1.
    auto gridValue = [&](int i) { return lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(count - 1); };
    int status = 0;
    for (const nlohmann::json& treeSource : source.at("trees"))
    {
        const std::string name = treeSource.at("name").get<std::string>();
        Image image;
        const BlendTreeConstant* tree = LoadValid("blendtree-" + name + ".tree", image, ValidateBlendTree);
        if (tree == nullptr)
        {
            status = 1;
            continue;
        }
        std::vector<uint32_t> leafIDs(GetBlendTreeLeafCount(*tree));
        GetBlendTreeLeafClipIDs(*tree, leafIDs.data());
        std::vector<float> lengths;
        // Lengths are collected in source node order, skipping nodes without a clip; a clip absent
        // from clipLengths makes at() throw.
        for (const nlohmann::json& node : treeSource.at("nodes"))
            if (node.contains("clip"))
                lengths.push_back(source.at("clipLengths").at(node.at("clip").get<std::string>()).get<float>());
        ClipLengths clips;
        clips.Build(lengths);
        const uint32_t capacity = 2 * GetMaxBlendedClipCount(*tree);
        BlendTreeOutput* output = CreateBlendTreeOutput(capacity, allocator);
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree->m_NodeCount, allocator);
        BlendTreeInput input;
        input.m_ValuesConstant = constant;
        input.m_Values = values;

        std::vector<std::array<float, 3>> points;
        const bool oneD = treeSource.at("nodes").at(0).at("type").get<int>() == 0;
        // Only the node count separates the two one-dimensional kinds: a root of type 0 with 5
        // nodes is plain, with 6 it is nested and needs X and Y as well as Speed.
        const bool nested = oneD && treeSource.at("nodes").size() > 5;
        for (const nlohmann::json& s : source.at("speeds"))
            if (oneD && !nested)
                points.push_back({s.get<float>(), 0.0f, 0.0f});
        if (oneD && !nested)
            for (int i = 0; i < count; ++i)
                points.push_back({gridValue(i), 0.0f, 0.0f});
        if (!oneD)
        {
            for (int i = 0; i < count; ++i)
                for (int j = 0; j < count; ++j)
                    points.push_back({0.0f, gridValue(i), gridValue(j)});
            for (const nlohmann::json& c : source.at("cases"))
                points.push_back({0.0f, c.at(0).get<float>(), c.at(1).get<float>()});
        }
        // Every fourth grid value keeps the three-way product small: with count 9, i and j take 0,
        // 4 and 8, giving 9 points per speed instead of 81.
        if (nested)
            for (const nlohmann::json& s : source.at("speeds"))
                for (int i = 0; i < count; i += 4)
                    for (int j = 0; j < count; j += 4)
                        points.push_back({s.get<float>(), gridValue(i), gridValue(j)});
        for (const auto& point : points)
        {
            for (int i = 0; i < 3; ++i)
                values->m_FloatValues[i] = point[i];
            EvaluateBlendTree(*tree, input, *output, *workspace, clips.table, 0);
            std::printf("%s", name.c_str());
            for (float p : point)
                PrintFloat(p);
            PrintFloat(output->m_Duration);
            // The output lists blended clips by ID rather than by leaf, so each leaf searches for
            // its own. The list ends at the ID 0xFFFFFFFF or at capacity, and a leaf not found
            // prints 0, which keeps the columns the same for every point. Leaves sharing a clip ID
            // print the same weight.
            for (uint32_t leaf = 0; leaf < leafIDs.size(); ++leaf)
            {
                float weight = 0.0f;
                for (uint32_t k = 0; k < capacity && output->m_OutputBlendArray[k].m_ID != 0xFFFFFFFFu; ++k)
                    if (output->m_OutputBlendArray[k].m_ID == leafIDs[leaf])
                        weight = output->m_OutputBlendArray[k].m_Weight;
                PrintFloat(weight);
            }
            std::printf("\n");
        }
        // Freed per tree because their sizes depend on it; the value array and its constant stay
        // until the last tree is done.
        DestroyBlendTreeOutput(output, allocator);
        DestroyBlendTreeWorkspace(workspace, allocator);
    }
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(constant, allocator);
    return status;
}
} // namespace probe
