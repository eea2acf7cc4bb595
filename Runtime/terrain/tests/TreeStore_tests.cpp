// The tree store's instance edits: validation, trees placed on the surface
// (a tilted plane, whose height is known without the heightmap), removal by
// circle and kind, and the change messages they send; and the tree
// component's wind before its renderer draws.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/trees/Tree.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using terraintest::HeardChanges;
using terraintest::TerrainDataHolder;

// Only the position and the index are set; the index is not checked here, so tests can pass one
// outside the prototype list.
TreeInstance MakeTree(float x, float y, float z, int index)
{
    TreeInstance tree;
    tree.position = Vector3f(x, y, z);
    tree.index = index;
    return tree;
}

/// 33 x 33 samples rising 100 per step along x and 200 along z.
void MakeTiltedPlane(TerrainData& data, float height)
{
    Heightmap& heightmap = data.GetHeightmap();
    // The resolution is settled before the heights, because SetHeights below writes a block of 33
    // x 33 samples starting at (0, 0) and the map must be that large by then.
    heightmap.SetResolution(0);
    heightmap.SetSize(Vector3f(64.0f, height, 64.0f));
    std::vector<float> in(33 * 33);
    // Rows run along z: sample (8, 16) lands at 16 * 33 + 8 = 536 and holds 800 + 3200 = 4000
    // before the division by 32766.
    for (int x = 0; x < 33; ++x)
        for (int z = 0; z < 33; ++z)
            in[size_t(z) * 33 + size_t(x)] = float(x * 100 + z * 200) / 32766.0f;
    heightmap.SetHeights(0, 0, 33, 33, in.data(), false);
}
} // namespace

TEST(TreeStore, ValidationClampsPositionsAndDropsUnknownKindsOnceEach)
{
    TerrainDataHolder data;
    TreeStore& trees = data->GetTreeStore();
    trees.GetPrototypes().resize(2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With two prototypes, indices 0 and 1 are valid while 2 and -1 are not. Index 2 appears twice
    // so that repeated reports of one bad index would show up in the log count.
    trees.GetInstances() = {MakeTree(-0.5f, 2.0f, 0.5f, 1), MakeTree(0.1f, 0.1f, 0.1f, 2), MakeTree(nan, 0.5f, 1.5f, 0),
                            MakeTree(0.2f, 0.2f, 0.2f, 2),   MakeTree(0.3f, 0.3f, 0.3f, -1)};
    testsupport::LogCapture log;
    trees.ValidateTrees();
    ASSERT_EQ(trees.GetInstances().size(), 2u);
    // Each coordinate is clamped to 0..1 on its own: -0.5 becomes 0, 2 becomes 1, and 0.5 stays.
    EXPECT_EQ(trees.GetInstances()[0].position, Vector3f(0.0f, 1.0f, 0.5f));
    // NaN has to end up as 0. A clamp built on comparisons alone would let it through, since every
    // ordered comparison with NaN is false.
    EXPECT_EQ(trees.GetInstances()[1].position, Vector3f(0.0f, 0.5f, 1.0f));
    // Three trees go but only two lines are logged, one for each bad index. They come in ascending
    // order: -1 is reported before 2, although a tree with index 2 stands earlier in the list.
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Tree removed: invalid prototype index -1");
    EXPECT_EQ(log.Entries()[1].message, "Tree removed: invalid prototype index 2");

    // Both remaining trees had valid kinds until now, so replacing the prototype list must itself
    // drop the trees whose kind has gone.
    trees.SetTreePrototypes({});
    EXPECT_TRUE(trees.GetInstances().empty()) << "no kinds leave no trees";
}

TEST(TreeStore, AddedTreesLandOnTheSurface)
{
    // Tree positions are fractions of the terrain, and 33 samples make 32 steps: x 0.25 is sample
    // 8 and z 0.5 is sample 16. The expected y is a fraction too, so a height of 30 does not enter
    // it. The first two cases swap x and z and expect 4000 and 3200, which would expose mixed-up
    // axes.
    const struct
    {
        const char* name;
        float height;
        float x, z;
        float y;
    } cases[] = {
        // Samples (8, 16) and (16, 8): 100 x + 200 z.
        {"on a sample", 30.0f, 0.25f, 0.5f, 4000.0f / 32766.0f},
        {"on another sample", 30.0f, 0.5f, 0.25f, 3200.0f / 32766.0f},
        {"at the far corner", 30.0f, 1.0f, 1.0f, 9600.0f / 32766.0f},
        {"on a terrain of height 0", 0.0f, 0.25f, 0.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainDataHolder data;
        MakeTiltedPlane(*data, c.height);
        TreeStore& trees = data->GetTreeStore();
        trees.GetPrototypes().resize(1);
        // The y passed in, 0.9, matches no expected value, so the check passes only if AddTree
        // replaces it with the surface height.
        ASSERT_TRUE(trees.AddTree(MakeTree(c.x, 0.9f, c.z, 0)));
        ASSERT_EQ(trees.GetInstances().size(), 1u);
        EXPECT_NEAR(trees.GetInstances()[0].position.y, c.y, 1e-6);
        // Moving the tree off the surface by hand shows that the recalculation reads the heightmap
        // again instead of keeping the stored y.
        trees.GetInstances()[0].position.y = 0.7f;
        trees.RecalculateTreePositions();
        EXPECT_NEAR(trees.GetInstances()[0].position.y, c.y, 1e-6);
    }

    // Fresh terrain data has no prototypes, so even index 0 is out of range: the tree is refused,
    // the reason is logged and the list stays empty.
    TerrainDataHolder data;
    testsupport::LogCapture log;
    EXPECT_FALSE(data->GetTreeStore().AddTree(MakeTree(0.5f, 0.0f, 0.5f, 0)));
    EXPECT_TRUE(log.Contains("Cannot add tree instance: invalid prototype index 0"));
    EXPECT_TRUE(data->GetTreeStore().GetInstances().empty());
}

TEST(TreeStore, RemovalTakesTheKindWithinTheCircleAndTellsOnlyWhenItRemoved)
{
    // A kind of -1 matches trees of every kind. The circle lies in the ground plane, so the second
    // component of its position is compared with a tree's z, in the same 0..1 units. Trees 1 and 2
    // lie exactly 0.25 from the centre (0.5, 0.5), and floats hold these numbers exactly, so the
    // edge case does not hang on rounding.
    const struct
    {
        const char* name;
        Vector2f position;
        float radius;
        int kind;
        std::vector<int> left;
    } cases[] = {
        {"radius 0 at a tree", {0.5f, 0.5f}, 0.0f, -1, {1, 2, 3, 4}},
        {"the circle's edge is inside", {0.5f, 0.5f}, 0.25f, -1, {3, 4}},
        {"one kind only", {0.5f, 0.5f}, 0.25f, 1, {0, 2, 3, 4}},
        {"nothing in reach", {0.0f, 1.0f}, 0.1f, -1, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainDataHolder data;
        GameObject& user = terraintest::MakeListeningObject();
        data->AddUser(&user);
        TreeStore& trees = data->GetTreeStore();
        trees.GetPrototypes().resize(2);
        // Tree k carries k in its width scale to tell which stayed.
        trees.GetInstances() = {MakeTree(0.5f, 0.0f, 0.5f, 0), MakeTree(0.75f, 0.0f, 0.5f, 1), MakeTree(0.5f, 0.0f, 0.25f, 0),
                                MakeTree(0.9f, 0.0f, 0.9f, 1), MakeTree(0.1f, 0.0f, 0.1f, 0)};
        for (size_t k = 0; k < trees.GetInstances().size(); ++k)
            trees.GetInstances()[k].widthScale = float(k);
        // Clearing after the setup leaves only the messages of RemoveTrees to be counted.
        HeardChanges().clear();
        const int removed = trees.RemoveTrees(c.position, c.radius, c.kind);
        std::vector<int> left;
        for (const TreeInstance& tree : trees.GetInstances())
            left.push_back(int(tree.widthScale));
        // Comparing whole lists also checks that the remaining trees keep their relative order.
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(removed, 5 - int(c.left.size()));
        // One message covers the whole call: the second case removes three trees and still sends
        // one, and a call that removes nothing sends none.
        EXPECT_EQ(HeardChanges().size(), removed > 0 ? 1u : 0u);
        if (!HeardChanges().empty())
        {
            EXPECT_EQ(HeardChanges()[0].flags, kTreesChanged);
        }
        terraintest::DestroyListeningObject(user);
    }
}

TEST(Tree, BeforeItsRendererDrawsTheRenderersOwnBlockHoldsTheWindOnly)
{
    GameObject& gameObject = *CreateGameObjectWithTransform("tree");
    std::string error;
    auto* renderer = static_cast<MeshRenderer*>(AddComponent(gameObject, ClassID(MeshRenderer), nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error;
    auto* tree = static_cast<Tree*>(AddComponent(gameObject, ClassID(Tree), nullptr, &error));
    ASSERT_NE(tree, nullptr) << error;
    EXPECT_EQ(tree->GetSupportedMessages(), 16);

    // This foreign value is planted in the block so that the test can see it disappear when the
    // wind is written.
    const float other[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const int otherID = Tintora::GetPropertyID("_SomethingElse");
    renderer->GetOrCreatePropertyBlock().SetVector(otherID, other);
    // Going through the renderer instead of calling the tree directly also exercises the message
    // registration and the supported-message bit.
    renderer->SendWillRenderObject();
    const RendererPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
    EXPECT_EQ(block.GetRecords().size(), 1u);
    EXPECT_EQ(block.Find(otherID, 1, 4), nullptr);
    const float* wind = block.Find(Tintora::GetPropertyID("_Wind"), 1, 4);
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(std::vector<float>(wind, wind + 4), std::vector<float>(4, 0.0f)) << "no wind zone blows";
    EXPECT_EQ(tree->GetTreeData(), nullptr);
    // A real object is passed in, so the null read back afterwards shows that the setter ignores
    // it.
    tree->SetTreeData(tree);
    EXPECT_EQ(tree->GetTreeData(), nullptr);
    terraintest::DestroyListeningObject(gameObject);

    // Without a mesh renderer nothing happens.
    GameObject& bare = *CreateGameObjectWithTransform("bare tree");
    Tree* lone = static_cast<Tree*>(AddComponent(bare, ClassID(Tree), nullptr, &error));
    ASSERT_NE(lone, nullptr);
    // There is no renderer to send the message here, so the handler is called directly and must
    // return without touching anything.
    lone->OnWillRenderObject();
    terraintest::DestroyListeningObject(bare);
}
