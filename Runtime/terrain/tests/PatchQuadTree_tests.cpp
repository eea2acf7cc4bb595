// The patch trees' level selection and neighbour constraint against the
// generator's Python over the same errors and height ranges: for a moving
// camera over hills (three maximum-level settings) and over the seam pair
// linked left to right, every frame's drawn patches with their edge masks
// and near bits. Independently of Python, the drawn patches tile each
// terrain once and drawn neighbours, across the seam too, differ by at most
// one level. Each drawn patch queues one renderer per splat pass when near,
// one when far; a patch drawn again keeps its renderers only while they
// match the frame's settings, and never queues one twice.

#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>

namespace
{
using terraintest::TerrainDataHolder;
/// x, z, level, edge mask, near bit.
using DrawnPatch = std::array<int, 5>;

// Sorts by x, then z, level, mask and near bit, so the result does not depend on the order of the
// tree's nodes and can be compared with a list from the file. The edge mask is asked of the tree
// at the moment of the call, so call it after the neighbour constraint has run.
std::vector<DrawnPatch> Drawn(const PatchQuadTree& tree)
{
    std::vector<DrawnPatch> out;
    for (const PatchNode& node : tree.GetNodes())
        if (node.state == PatchState::Drawn)
            out.push_back({node.x, node.z, node.level, tree.GetEdgeMask(node), (node.flags & kPatchNear) ? 1 : 0});
    std::sort(out.begin(), out.end());
    return out;
}

/// Drawn patches as sample rectangles in one frame shared by the trees
/// (offset by each tree's first sample): no overlap, no gap, and along every
/// shared edge the two levels within one.
void ExpectTilingAndGradedLevels(const std::vector<PatchQuadTree*>& trees, const std::vector<int>& offsetsX)
{
    // Keys are (x, z) in level-0 patches, the smallest a patch can be, so patches of unlike levels
    // and from both trees can be compared cell by cell.
    std::map<std::pair<int, int>, int> levelAtSample; // finest step cell -> level
    for (size_t t = 0; t < trees.size(); ++t)
    {
        // Holds the steps along a side, one fewer than the samples: a tree of 33 samples gives 32.
        const int samples = SamplesForLevels(trees[t]->GetLevels()) - 1;
        int covered = 0;
        for (const PatchNode& node : trees[t]->GetNodes())
        {
            if (node.state != PatchState::Drawn)
                continue;
            // A patch doubles its side with each level: at level 2 it spans 4 by 4 cells.
            const int span = 1 << node.level; // in level-0 patches
            for (int i = 0; i < span; ++i)
                for (int k = 0; k < span; ++k)
                {
                    // Node coordinates count patches of the node's own level, so they are scaled
                    // by the span: x 1 at level 2 covers cells 4 to 7. The tree's offset is in
                    // samples and is divided down to cells, which puts the right terrain's first
                    // column directly after the left one's last.
                    const auto cell = std::make_pair(offsetsX[t] / kPatchSteps + node.x * span + i, node.z * span + k);
                    // Looked up before the write below, which would otherwise hide the earlier
                    // owner of the cell.
                    EXPECT_EQ(levelAtSample.count(cell), 0u) << "patch cell covered twice";
                    levelAtSample[cell] = node.level;
                    ++covered;
                }
        }
        // The count includes repeats, so on its own a gap could be hidden by an overlap elsewhere.
        // Together with the check for double cover above, an equal count means that no cell is
        // missing.
        EXPECT_EQ(covered, (samples / kPatchSteps) * (samples / kPatchSteps)) << "tree " << t << " has a gap";
    }
    for (const auto& [cell, level] : levelAtSample)
    {
        // Looking only towards +x and +z meets each pair of neighbours once, from its lower cell.
        // Two cells of the same patch differ by 0 and pass, so only the edges between patches can
        // fail.
        for (const auto& step : {std::make_pair(1, 0), std::make_pair(0, 1)})
        {
            // Cells on the outer border have no neighbour on that side and are skipped.
            const auto next = levelAtSample.find({cell.first + step.first, cell.second + step.second});
            if (next != levelAtSample.end())
            {
                EXPECT_LE(std::abs(next->second - level), 1)
                    << "cells (" << cell.first << ", " << cell.second << ") and their neighbour";
            }
        }
    }
}

// Writes a patch as, for example, "(1,0 l0 m15 near)", so a failed comparison can be read without
// decoding arrays.
std::string Describe(const std::vector<DrawnPatch>& patches)
{
    std::string out;
    for (const DrawnPatch& p : patches)
        out += "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + " l" + std::to_string(p[2]) + " m" +
               std::to_string(p[3]) + (p[4] ? " near" : "") + ") ";
    return out;
}
} // namespace

TEST(PatchQuadTree, DrawnPatchesFollowPythonsSelectionAndNeighbourConstraint)
{
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/patch-levels.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json oracle = nlohmann::json::parse(file);
    // Pins the number of cases, so a file with an empty list cannot pass by running no checks at
    // all.
    ASSERT_EQ(oracle["cases"].size(), 4u);
    // Gathered over all cases and frames. Without it the seam could go untested unnoticed, should
    // the camera never bring unlike levels together there.
    bool sawSeamStitch = false;
    for (const nlohmann::json& c : oracle["cases"])
    {
        SCOPED_TRACE(c["name"].get<std::string>());
        // Declared before the trees, so it is destroyed after them: each tree is built on a
        // heightmap that this list owns. The raw pointers below own nothing.
        std::vector<std::unique_ptr<TerrainDataHolder>> data;
        std::vector<std::unique_ptr<PatchQuadTree>> trees;
        std::vector<PatchQuadTree*> raw;
        std::vector<int> offsets;
        for (size_t i = 0; i < c["scenes"].size(); ++i)
        {
            const terraintest::OracleScene scene =
                terraintest::LoadOracleScene(c["scenes"][i].get<std::string>().c_str());
            data.push_back(std::make_unique<TerrainDataHolder>());
            terraintest::FillFromScene(**data.back(), scene, false);
            const nlohmann::json& p = c["positions"][i];
            trees.push_back(std::make_unique<PatchQuadTree>((*data.back())->GetHeightmap(),
                                                            Vector3f(p[0], p[1], p[2])));
            raw.push_back(trees.back().get());
            // Neighbouring terrains share their border samples, so each begins one less than a
            // full width after the last: with 65 samples the second starts at 64.
            offsets.push_back(int(i) * (scene.width - 1));
        }
        const nlohmann::json& settings = c["settings"];
        const float factor = PatchQuadTree::ComputeLevelFactor(settings["fov"], settings["near"],
                                                               settings["viewport"], settings["pixelError"]);
        int frame = 0;
        for (const nlohmann::json& f : c["frames"])
        {
            SCOPED_TRACE(testing::Message() << "frame " << frame++);
            // The tolerance is relative, one part in ten thousand, because the size of the factor
            // changes with the case's settings.
            EXPECT_NEAR(factor, f["levelFactor"].get<double>(), 1e-4 * factor);
            PatchView view;
            view.cameraPosition = Vector3f(f["camera"][0], f["camera"][1], f["camera"][2]);
            view.levelFactor = factor;
            view.maximumLevel = settings["maximumLevel"];
            view.baseMapDistance = settings["baseMapDistance"];
            // All trees select before any of them enforces the constraint. Enforcing in this loop
            // would let the first tree compare itself with levels its neighbour still holds from
            // the frame before.
            for (PatchQuadTree* tree : raw)
                tree->SelectLevels(view);
            if (raw.size() == 2)
            {
                // The second argument is the neighbour towards +x and the fourth the one towards
                // -x. The link is given from both sides, so that either tree can see the other
                // across the seam.
                raw[0]->SetNeighbors(nullptr, raw[1], nullptr, nullptr);
                raw[1]->SetNeighbors(nullptr, nullptr, nullptr, raw[0]);
            }
            for (PatchQuadTree* tree : raw)
                tree->EnforceNeighborLevels();
            for (size_t t = 0; t < raw.size(); ++t)
            {
                std::vector<DrawnPatch> expected;
                // Kept in the file's order, so the file must list its patches sorted the same way
                // as Drawn does.
                for (const nlohmann::json& p : f["drawn"][t])
                    expected.push_back({p[0], p[1], p[2], p[3], p[4]});
                const std::vector<DrawnPatch> drawn = Drawn(*raw[t]);
                EXPECT_EQ(drawn, expected) << "tree " << t << "\n engine: " << Describe(drawn)
                                           << "\n python: " << Describe(expected);
                // The terrain's side in level-0 patches, which is also where the left tree's seam
                // lies.
                const int last = PatchesPerSide(raw[t]->GetLevels(), 0);
                for (const DrawnPatch& p : drawn)
                {
                    EXPECT_GE(p[2], raw[t]->GetMaximumLevel());
                    // Shifting the patch's far edge by its level turns it into level-0 patches:
                    // with 4 to a side, x 1 at level 1 gives (1 + 1) << 1 = 4 and touches the
                    // seam. The right tree meets the seam at x 0 whatever the level.
                    const bool onSeam = (t == 0 && (p[0] + 1) << p[2] == last) || (t == 1 && p[0] == 0);
                    // Mask bit 2 stands for the +x edge and bit 1 for the -x edge, and a cleared
                    // bit marks a stitched edge. A lone tree also has patches at its last column,
                    // hence the test for two trees.
                    sawSeamStitch |= onSeam && raw.size() == 2 && (p[3] & (t == 0 ? 2 : 1)) == 0;
                }
            }
            ExpectTilingAndGradedLevels(raw, offsets);

            // Renderers: a near patch one per splat pass (two here), a far one the base map's.
            Material* const twoPasses[2] = {nullptr, nullptr};
            PatchMaterials materials;
            // Null materials are enough here, since only the number of queued renderers is
            // compared.
            materials.passes = twoPasses;
            materials.passCount = 2;
            for (size_t t = 0; t < raw.size(); ++t)
            {
                // A new list for each tree and frame, so its count holds nothing but this call's
                // renderers.
                IntermediateRenderers list;
                raw[t]->Render(materials, list, 0, true);
                int expected = 0;
                for (const nlohmann::json& p : f["drawn"][t])
                    expected += p[4].get<int>() ? 2 : 1;
                EXPECT_EQ(list.GetCount(), expected) << "tree " << t;
            }
        }
    }
    EXPECT_TRUE(sawSeamStitch) << "no frame stitches a patch across the seam";
}

TEST(PatchQuadTree, SmallTreesAndTheMaximumLevel)
{
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    terraintest::SetBumpyHeights33(heightmap);
    PatchQuadTree tree(heightmap, Vector3f(0.0f, 0.0f, 0.0f));
    // 33 samples make two levels: the root at level 1 and its four children at level 0.
    ASSERT_EQ(tree.GetNodes().size(), 5u);

    // Level 0 is the finest, so the maximum level is a lower bound on the level number: with 1 the
    // root may not split even under the camera. The last field is the level that all drawn patches
    // of the case must have.
    const struct
    {
        const char* name;
        Vector3f camera;
        int maximumLevel;
        size_t drawn;
        int level;
    } cases[] = {
        {"far away: the root alone", Vector3f(5000.0f, 0.0f, 5000.0f), 0, 1, 1},
        {"on top: the four children", Vector3f(16.0f, 5.0f, 16.0f), 0, 4, 0},
        {"on top with maximum level 1: the root", Vector3f(16.0f, 5.0f, 16.0f), 1, 1, 1},
        {"maximum level past the levels: the root", Vector3f(16.0f, 5.0f, 16.0f), 7, 1, 1},
        {"negative maximum level counts as 0", Vector3f(16.0f, 5.0f, 16.0f), -3, 4, 0},
    };
    // One tree serves all cases in turn, so each selection also has to undo the one before, such
    // as splitting the root that the far camera had left whole.
    for (const auto& c : cases)
    {
        PatchView view;
        view.cameraPosition = c.camera;
        view.levelFactor = PatchQuadTree::ComputeLevelFactor(60.0f, 0.3f, 256.0f, 1.0f);
        view.maximumLevel = c.maximumLevel;
        tree.SelectLevels(view);
        tree.EnforceNeighborLevels();
        const std::vector<DrawnPatch> drawn = Drawn(tree);
        ASSERT_EQ(drawn.size(), c.drawn) << c.name;
        for (const DrawnPatch& p : drawn)
        {
            EXPECT_EQ(p[2], c.level) << c.name;
            // 15 is all four edge bits set.
            EXPECT_EQ(p[3], 15) << c.name << ": a tree of even levels stitches nothing";
        }
    }
}

TEST(PatchQuadTree, RenderersKeptAcrossFramesCarryEachFramesSettings)
{
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    terraintest::SetBumpyHeights33(heightmap);
    PatchQuadTree tree(heightmap, Vector3f(0.0f, 0.0f, 0.0f));
    // The materials have no shader and differ only by instance ID, which is all the checks below
    // compare.
    Material* made[3] = {Material::CreateMaterial(nullptr, 0), Material::CreateMaterial(nullptr, 0),
                         Material::CreateMaterial(nullptr, 0)};
    // Gathers what a kept renderer could carry over wrongly from an earlier frame.
    struct Frame
    {
        Material* passes[2];
        Material* baseMap;
        int layer;
        bool castShadows;
        int lightmapIndex;
        float baseMapDistance;
    };
    // The baseline. Its base map distance of 1000 makes all four patches near, so both passes are
    // drawn and the base map is not.
    const Frame first = {{made[0], made[1]}, made[2], 3, true, -1, 1000.0f};
    // Each change alters one setting of a copy of the baseline, so a failure names the setting
    // that went stale.
    const struct
    {
        const char* name;
        void (*change)(Frame&);
    } cases[] = {
        {"nothing changes", [](Frame&) {}},
        {"a pass's material", [](Frame& f) { f.passes[1] = f.baseMap; }},
        {"the layer", [](Frame& f) { f.layer = 40; }},
        {"the shadows", [](Frame& f) { f.castShadows = false; }},
        {"the lightmap", [](Frame& f) { f.lightmapIndex = 2; }},
        {"far: the base map", [](Frame& f) { f.baseMapDistance = 0.0f; }},
    };
    // Four drawn patches (the root's children, seen from above), each queued in the frame's list.
    const auto render = [&tree](const Frame& f, IntermediateRenderers& list) {
        PatchView view;
        view.cameraPosition = Vector3f(16.0f, 5.0f, 16.0f);
        view.levelFactor = PatchQuadTree::ComputeLevelFactor(60.0f, 0.3f, 256.0f, 1.0f);
        view.baseMapDistance = f.baseMapDistance;
        // The lightmap index is set on the tree and not passed to Render, so it has to be in place
        // before the call.
        tree.SetLightmapIndex(f.lightmapIndex);
        tree.SelectLevels(view);
        tree.EnforceNeighborLevels();
        PatchMaterials materials;
        materials.passes = f.passes;
        materials.passCount = 2;
        materials.baseMap = f.baseMap;
        tree.Render(materials, list, f.layer, f.castShadows);
    };
    // Checks the renderers from the given index to the list's end, so a second batch can be
    // checked apart from the first. A failed assert leaves only this lambda, and the caller goes
    // on.
    const auto expectSettings = [](const Frame& f, const IntermediateRenderers& list, int from) {
        const bool near = f.baseMapDistance > 0.0f;
        // Four patches with two passes each make 8 renderers when near; far, each has one and they
        // make 4.
        ASSERT_EQ(list.GetCount() - from, near ? 8 : 4);
        for (int i = from; i < list.GetCount(); ++i)
        {
            const RendererSceneNode& node = list.GetNodes()[i];
            // Renderers are queued patch by patch with the passes in order, so an even place in
            // the batch has pass 0 and an odd one pass 1.
            const Material* material = near ? f.passes[(i - from) % 2] : f.baseMap;
            EXPECT_EQ(node.layer, f.layer) << "renderer " << i;
            EXPECT_EQ(node.renderer->GetRenderMaterialID(0), material->GetInstanceID()) << "renderer " << i;
            EXPECT_EQ(node.renderer->GetRenderCastShadows(), f.castShadows) << "renderer " << i;
            // An index of -1 reads back from the renderer as 255.
            EXPECT_EQ(node.renderer->GetRenderLightmapIndex(), f.lightmapIndex == -1 ? 255 : f.lightmapIndex)
                << "renderer " << i;
        }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        IntermediateRenderers list;
        render(first, list);
        expectSettings(first, list, 0);
        // Emptying the list releases its renderers for the next frame. Without this the next call
        // would have to make new ones and the reuse would go untested.
        list.Clear(0);
        Frame next = first;
        c.change(next);
        render(next, list);
        expectSettings(next, list, 0);
        list.Clear(0);
        // Going back to the baseline shows that the changed setting does not stick either, as when
        // near patches return after a far frame.
        render(first, list);
        expectSettings(first, list, 0);
    }
    // A second cull before the list is emptied queues new renderers, not the queued ones again.
    IntermediateRenderers list;
    render(first, list);
    render(first, list);
    // The first call filled places 0 to 7, so the second batch starts at 8.
    expectSettings(first, list, 8);
    std::vector<const RendererSceneClient*> queued;
    for (int i = 0; i < list.GetCount(); ++i)
        queued.push_back(list.GetNodes()[i].renderer);
    // Sorting puts equal pointers side by side, which std::unique needs to find them; it returns
    // the end only if all 16 differ.
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(std::unique(queued.begin(), queued.end()), queued.end()) << "a renderer queued twice";
    // The queued renderers are let go before the materials they were given are destroyed.
    list.Clear(0);
    for (Material* material : made)
        DestroyObjectAndFree(material);
}
