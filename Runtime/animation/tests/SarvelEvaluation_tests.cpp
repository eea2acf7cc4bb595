// Blend trees and clips over the builder's test images, where the runtime
// meets inputs the oracles' grids do not reach: equal thresholds, missing
// parameters, times before the first key and after a forward pass.

#include "Runtime/animation/sarvel/blendtree/BlendTree.h"
#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/names/NameID.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/animation/tests/SarvelTestImages.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

using namespace sarvel;

namespace
{

template <class T>
const T* Load(sarvel_rig::Image& image, const std::string& name,
              const T* (*validate)(const void*, size_t, std::string&))
{
    std::string error;
    const T* root = sarvel_rig::LoadValid(SarvelTestImage(name), image, validate, error);
    EXPECT_NE(root, nullptr) << name << ": " << error;
    return root;
}

// Evaluates a tree with one float parameter of the given name and value;
// the weights by leaf clip ID, in leaf order.
std::vector<float> LeafWeights(const BlendTreeConstant& tree, const char* parameter, float value, float* duration)
{
    memory::ChainedAllocator arena(4096);
    const uint32_t type = kFloatType;
    ValueArrayConstant* constant = CreateValueArrayConstant(&type, 1, arena);
    constant->m_ValueArray[0].m_ID = NameID(parameter);
    ValueArray* values = CreateValueArray(constant, arena);
    values->m_FloatValues[0] = value;
    std::vector<float> lengths(GetBlendTreeLeafCount(tree), 1.0f);
    sarvel_rig::ClipLengths clips;
    clips.Build(lengths);
    const uint32_t capacity = 2 * GetMaxBlendedClipCount(tree);
    BlendTreeOutput* output = CreateBlendTreeOutput(capacity, arena);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree.m_NodeCount, arena);
    BlendTreeInput input;
    input.m_ValuesConstant = constant;
    input.m_Values = values;
    // Stale scratch from an earlier evaluation must not leak into this one.
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        workspace->m_ChildWeights[i] = workspace->m_NodeWeights[i] = 123.0f;
    EvaluateBlendTree(tree, input, *output, *workspace, clips.table, 0);
    std::vector<uint32_t> ids(GetBlendTreeLeafCount(tree));
    GetBlendTreeLeafClipIDs(tree, ids.data());
    std::vector<float> weights(ids.size(), 0.0f);
    for (uint32_t k = 0; k < capacity && output->m_OutputBlendArray[k].m_ID != 0xFFFFFFFFu; ++k)
        for (size_t leaf = 0; leaf < ids.size(); ++leaf)
            if (ids[leaf] == output->m_OutputBlendArray[k].m_ID)
                weights[leaf] += output->m_OutputBlendArray[k].m_Weight;
    if (duration != nullptr)
        *duration = output->m_Duration;
    DestroyBlendTreeWorkspace(workspace, arena);
    DestroyBlendTreeOutput(output, arena);
    return weights;
}

void ExpectWeights(const std::vector<float>& got, const std::vector<float>& expected, const std::string& what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-6f) << what << " child " << i;
}
} // namespace

TEST(SarvelBlendTree, EqualThresholdsSplitCleanlyAndSumToOne)
{
    const float thresholds[4] = {0.0f, 1.0f, 1.0f, 2.0f};
    const struct
    {
        float x;
        std::vector<float> weights;
    } cases[] = {{0.5f, {0.5f, 0.5f, 0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
                 {1.5f, {0.0f, 0.0f, 0.5f, 0.5f}}, {-3.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
                 {9.0f, {0.0f, 0.0f, 0.0f, 1.0f}}};
    for (const auto& c : cases)
    {
        std::vector<float> weights(4);
        for (uint32_t child = 0; child < 4; ++child)
            weights[child] = Blend1dChildWeight(thresholds, 4, child, c.x);
        ExpectWeights(weights, c.weights, "x " + std::to_string(c.x));
    }
    // The same through the built tree.
    sarvel_rig::Image image;
    const BlendTreeConstant* tree = Load(image, "blendtree-1d-tie.tree", ValidateBlendTree);
    ASSERT_NE(tree, nullptr);
    ExpectWeights(LeafWeights(*tree, "Speed", 1.0f, nullptr), {0.0f, 0.0f, 1.0f, 0.0f}, "tree at 1");
}

TEST(SarvelBlendTree, AParameterTheValuesDoNotHoldReadsAsZero)
{
    sarvel_rig::Image image;
    const BlendTreeConstant* tree = Load(image, "blendtree-1d.tree", ValidateBlendTree);
    ASSERT_NE(tree, nullptr);
    float missingDuration = 0.0f, zeroDuration = 0.0f;
    const std::vector<float> missing = LeafWeights(*tree, "NotAParameter", 1.5f, &missingDuration);
    const std::vector<float> zero = LeafWeights(*tree, "Speed", 0.0f, &zeroDuration);
    ExpectWeights(missing, zero, "missing parameter");
    EXPECT_EQ(missingDuration, zeroDuration);
    float sum = 0.0f;
    for (float w : missing)
        sum += w;
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
}

TEST(SarvelBlendTree, BlendedClipCountsBoundTheOutputs)
{
    struct Case
    {
        const char* image;
        uint32_t count;
    };
    const Case cases[] = {{"blendtree-1d.tree", 2}, {"blendtree-freeform-cartesian.tree", 8},
                          {"blendtree-freeform-directional.tree", 8}, {"blendtree-simple-centre.tree", 5},
                          // Leaves, leaves and a 2D child over three: that child and its left neighbour.
                          {"blendtree-nested.tree", 4}};
    for (const Case& c : cases)
    {
        sarvel_rig::Image image;
        const BlendTreeConstant* tree = Load(image, c.image, ValidateBlendTree);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(GetMaxBlendedClipCount(*tree), c.count) << c.image;
    }
    memory::ChainedAllocator arena(4096);
    BlendTreeConstant* single = CreateSingleClipBlendTreeConstant(NameID("Walk"), arena);
    EXPECT_EQ(GetMaxBlendedClipCount(*single), 1u);
    float duration = 0.0f;
    ExpectWeights(LeafWeights(*single, "Speed", 0.0f, &duration), {1.0f}, "single clip");
    EXPECT_EQ(duration, 1.0f);
}

// A damaged tree whose root lets go of all but its first child leaves the
// other nodes unreached. Their leaves weigh nothing, whatever an earlier
// evaluation left in the scratch, and the output holds no more leaves than
// the tree's count allows (the scratch after it stays whole).
TEST(SarvelBlendTree, NodesNoParentReachesWeighNothingAndTheOutputStaysInBounds)
{
    sarvel_rig::Image image;
    const BlendTreeConstant* tree = Load(image, "blendtree-nested.tree", ValidateBlendTree);
    ASSERT_NE(tree, nullptr);
    BlendTreeNodeConstant& root = const_cast<BlendTreeNodeConstant&>(*tree->m_NodeArray[0]);
    ASSERT_GT(root.m_ChildCount, 1u);
    const uint32_t kept = root.m_ChildIndices[0];
    root.m_ChildCount = 1;
    const std::vector<float> weights = LeafWeights(*tree, "Speed", 0.3f, nullptr);
    // The clips under the child kept, walking down from it.
    std::set<uint32_t> reached;
    std::vector<uint32_t> open{kept};
    while (!open.empty())
    {
        const BlendTreeNodeConstant& node = *tree->m_NodeArray[open.back()];
        open.pop_back();
        if (node.m_ClipID != 0xFFFFFFFFu)
            reached.insert(node.m_ClipID);
        for (uint32_t m = 0; m < node.m_ChildCount; ++m)
            open.push_back(node.m_ChildIndices[m]);
    }
    std::vector<uint32_t> ids(GetBlendTreeLeafCount(*tree));
    GetBlendTreeLeafClipIDs(*tree, ids.data());
    ASSERT_LT(reached.size(), ids.size());
    float total = 0.0f;
    for (size_t leaf = 0; leaf < ids.size(); ++leaf)
    {
        if (reached.count(ids[leaf]) == 0)
        {
            EXPECT_EQ(weights[leaf], 0.0f) << "leaf " << leaf;
        }
        total += weights[leaf];
    }
    EXPECT_GT(total, 0.0f);
    EXPECT_LE(total, 1.0f + 1e-5f);
}

TEST(SarvelClip, TimesBeforeTheFirstKeyClampToItWhateverCameBefore)
{
    sarvel_rig::Image image;
    const ClipMuscleConstant* muscle = Load(image, "clip-walk.clip", ValidateClip);
    ASSERT_NE(muscle, nullptr);
    const Clip& clip = *muscle->m_Clip;
    const uint32_t curves = GetClipCurveCount(*muscle);
    memory::ChainedAllocator arena(4096);
    ClipOutput* atStart = CreateClipOutput(curves, arena);
    ClipOutput* before = CreateClipOutput(curves, arena);
    ClipMemory* fresh = CreateClipMemory(&clip, curves, arena);
    SampleClip(clip, &muscle->m_StartTime, *fresh, *atStart);

    // A looping clip's time before its start, sampled fresh, after a forward
    // pass to the end and after a sample far beyond the stop.
    const float early = muscle->m_StartTime - 0.5f * (muscle->m_StopTime - muscle->m_StartTime);
    ClipMemory* used = CreateClipMemory(&clip, curves, arena);
    for (int i = 0; i <= 50; ++i)
    {
        const float t = muscle->m_StartTime + (muscle->m_StopTime - muscle->m_StartTime) * static_cast<float>(i) / 50;
        SampleClip(clip, &t, *used, *before);
    }
    const float late = muscle->m_StopTime + 100.0f;
    for (const float* previous : {static_cast<const float*>(nullptr), &muscle->m_StopTime, &late})
    {
        ClipMemory* memory = previous == nullptr ? CreateClipMemory(&clip, curves, arena) : used;
        if (previous != nullptr)
            SampleClip(clip, previous, *memory, *before);
        SampleClip(clip, &early, *memory, *before);
        for (uint32_t c = 0; c < curves; ++c)
        {
            EXPECT_NEAR(before->m_Values[c], atStart->m_Values[c], 1e-6f) << "curve " << c;
            EXPECT_NEAR(SampleClipCurve(clip, &early, *memory, c), atStart->m_Values[c], 1e-6f) << "curve " << c;
        }
    }
}
