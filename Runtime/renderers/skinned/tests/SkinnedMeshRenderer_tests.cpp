// The skinned mesh renderer without a GL device: the arm bent 90 degrees
// and baked equals Python's skinning; a blend-shape weight of half the full
// weight lands halfway; qualities outside 1, 2 and 4 and bind poses without
// weights still write every vertex; the weights' bounds, the local bounds,
// the active list, and the blend-shape binding through its binding
// operations.

#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"
#include "Runtime/renderers/skinned/BlendshapePropertyBinding.h"
#include "Runtime/renderers/skinned/tests/SkinnedArmFixture.h"
#include "Runtime/renderers/skinning/SkinJob.h"

#include <gtest/gtest.h>

#include <memory>

using skinnedtest::kArmVertices;
using skinnedtest::MakeArmMesh;
using skinnedtest::SkinnedArm;

namespace
{
struct DestroyMesh
{
    // Lets unique_ptr release a mesh through the object system instead of plain delete.
    void operator()(Mesh* mesh) const { DestroyObjectAndFree(mesh); }
};
using OwnedMesh = std::unique_ptr<Mesh, DestroyMesh>;

OwnedMesh NewMesh()
{
    // An empty mesh to bake into, reset and awoken as one created from code.
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return OwnedMesh(mesh);
}

/// Position, normal and tangent of every vertex of a baked mesh, ten floats each.
std::vector<float> BakedVertices(const Mesh& mesh)
{
    std::vector<float> values;
    const VertexData& data = mesh.GetVertexData();
    for (UInt32 v = 0; v < mesh.GetVertexCount(); ++v)
    {
        // The order matches PythonArmSkinning's output, so value i of either list belongs to
        // vertex i / 10, component i % 10. The mesh needs all three channels.
        const Vector3f p = data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[v];
        const Vector3f n = data.GetChannelIterator<Vector3f>(kVertexChannelNormal)[v];
        const Vector4f t = data.GetChannelIterator<Vector4f>(kVertexChannelTangent)[v];
        values.insert(values.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, t.z, t.w});
    }
    return values;
}
} // namespace

// Compares the whole path from bone transforms to baked vertices with an answer worked out without
// the renderer. The mesh is declared before the arm, here and in the other tests, so that it is
// destroyed after the renderer that uses it.
TEST(SkinnedMeshRenderer, TheArmBentNinetyDegreesBakesAsPythonSkinsIt)
{
    OwnedMesh mesh(MakeArmMesh());
    SkinnedArm arm(mesh.get());
    arm.Bend(90.0f);
    // Raw, because baking does not renormalise. Vertex 4 blends the normals (0, 0.6, 0.8) and
    // (-0.6, 0, 0.8) evenly to (-0.3, 0.3, 0.8), of length about 0.91, and that length must
    // survive in the result.
    const std::vector<float> expected =
        skinnedtest::PythonArmSkinning(*mesh, 90.0f, true, GfxDeviceTests::TestFolder());
    ASSERT_EQ(expected.size(), static_cast<size_t>(kArmVertices * 10)) << "skinning_reference.py failed";
    OwnedMesh baked = NewMesh();
    arm.Renderer().BakeMesh(*baked);
    ASSERT_EQ(baked->GetVertexCount(), static_cast<UInt32>(kArmVertices));
    const std::vector<float> skinned = BakedVertices(*baked);
    for (size_t i = 0; i < skinned.size(); ++i)
        EXPECT_NEAR(skinned[i], expected[i], 1e-4f) << "vertex " << i / 10 << " value " << i % 10;
    // The hand has turned up: (2, 0) to (1, 1).
    EXPECT_NEAR(skinned[8 * 10 + 0], 1.1f, 1e-4f);
    // Vertex 8 rests at (2, -0.1), which is (1, -0.1) from the elbow. A quarter turn makes that
    // (0.1, 1), and adding the elbow back gives (1.1, 1).
    EXPECT_NEAR(skinned[8 * 10 + 1], 1.0f, 1e-4f);
    EXPECT_EQ(baked->GetSubMeshCount(), 1);
    EXPECT_EQ(baked->GetTotalIndexCount(), mesh->GetTotalIndexCount());
    // The bake is a plain mesh: the pose is in its vertices, so weights left on it would invite a
    // second skinning.
    EXPECT_TRUE(baked->GetSkin().empty());
    // Bounds from the bones: the forearm's box (x 0.5 to 2 when straight) now stands from y -0.5 to 1.
    EXPECT_NEAR(baked->GetBounds().GetMax().y, 1.0f, 1e-4f);
    // The box starts at x 0.5 because vertices 2 and 3 already give the forearm a weight of 0.2;
    // 0.5 - 1 turns into y = -0.5. The bounds enclose each bone's whole box, so they reach lower
    // than the blended vertices do.
    EXPECT_NEAR(baked->GetBounds().GetMin().y, -0.5f, 1e-4f);
}

TEST(SkinnedMeshRenderer, ABlendShapeWeightOfHalfTheFullWeightLandsHalfway)
{
    OwnedMesh mesh(MakeArmMesh());
    SkinnedArm arm(mesh.get());
    // A bake before the weight is set serves as the baseline, so the differences below hold the
    // blend shape alone.
    OwnedMesh rest = NewMesh();
    arm.Renderer().BakeMesh(*rest);
    arm.Renderer().SetBlendShapeWeight(0, 50.0f);
    OwnedMesh half = NewMesh();
    arm.Renderer().BakeMesh(*half);
    const std::vector<float> before = BakedVertices(*rest);
    const std::vector<float> after = BakedVertices(*half);
    for (int v = 0; v < kArmVertices; ++v)
    {
        // Only the elbow's pair has deltas: 50 / 100 of 0.3 raises it by 0.15, and the other
        // vertices must not move.
        const float lift = (v == 4 || v == 5) ? 0.5f * skinnedtest::kBulgeLift : 0.0f;
        EXPECT_NEAR(after[v * 10 + 1] - before[v * 10 + 1], lift, 1e-5f) << "vertex " << v;
        EXPECT_NEAR(after[v * 10 + 0], before[v * 10 + 0], 1e-6f);
    }
}

TEST(SkinnedMeshRenderer, QualitiesOutsideOneTwoFourSkinWithFourBones)
{
    OwnedMesh mesh(MakeArmMesh());
    SkinnedArm arm(mesh.get());
    arm.Bend(90.0f);
    // Four bones is the reference that the odd qualities must fall back to.
    arm.Renderer().SetQuality(4);
    OwnedMesh four = NewMesh();
    arm.Renderer().BakeMesh(*four);
    for (int quality : {3, 7, -2})
    {
        SCOPED_TRACE(quality);
        arm.Renderer().SetQuality(quality);
        // The setting is kept as given; only the bone count derived from it is corrected.
        EXPECT_EQ(arm.Renderer().GetQuality(), quality);
        EXPECT_EQ(arm.Renderer().GetBonesPerVertex(), 4);
        OwnedMesh baked = NewMesh();
        arm.Renderer().BakeMesh(*baked);
        // Compared exactly, not within a tolerance: the same bone count on the same input must
        // give the same bits.
        EXPECT_EQ(BakedVertices(*baked), BakedVertices(*four));
    }
}

TEST(SkinnedMeshRenderer, BindPosesWithoutWeightsStillWriteTheBlendShapesAndSayWhyOnce)
{
    OwnedMesh mesh(MakeArmMesh());
    // Takes the weights away and leaves the two bind poses, so the mesh looks skinned but has no
    // influences to skin with.
    mesh->SetBoneWeights(nullptr, 0);
    ASSERT_EQ(mesh->GetBindPoses().size(), 2u);
    SkinnedArm arm(mesh.get());
    arm.Renderer().SetBlendShapeWeight(0, 100.0f);
    testsupport::LogCapture log;
    // Two bakes, so that the count below tells one message per mesh or renderer from one per bake.
    for (int pass = 0; pass < 2; ++pass)
    {
        OwnedMesh baked = NewMesh();
        arm.Renderer().BakeMesh(*baked);
        ASSERT_EQ(baked->GetVertexCount(), static_cast<UInt32>(kArmVertices));
        const Vector3f elbow = baked->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition)[4];
        // The full weight of 100 applies the whole lift: -0.1 + 0.3 = 0.2. Missing weights must
        // not cost the mesh its blend shapes.
        EXPECT_NEAR(elbow.y, -0.1f + skinnedtest::kBulgeLift, 1e-5f);
    }
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains("bind poses but no bone weights"));
}

// The weights still name bone 1 when a single bind pose is left. The preparation has to fail here,
// because the generic kernels index the matrices without checking.
TEST(SkinnedMeshRenderer, BoneInfluencesBeyondTheBindPosesAreRefused)
{
    OwnedMesh mesh(MakeArmMesh());
    mesh->SetBindposes(mesh->GetBindPoses().data(), 1);
    SkinnedArm arm(mesh.get());
    testsupport::LogCapture log;
    SkinJob job;
    EXPECT_FALSE(arm.Renderer().PrepareSkinJob(mesh->GetAvailableChannels(), kSkinPrepareNoBuffers, job));
    EXPECT_TRUE(log.Contains("Bone influences do not match bones."));
}

TEST(SkinnedMeshRenderer, BlendShapeWeightsOutsideTheChannelsAreReportedAndChangeNothing)
{
    OwnedMesh mesh(MakeArmMesh());
    SkinnedArm arm(mesh.get());
    SkinnedMeshRenderer& renderer = arm.Renderer();
    ASSERT_EQ(renderer.GetBlendShapeCount(), 1);
    ASSERT_EQ(renderer.GetBlendShapeWeights().size(), 1u);
    testsupport::LogCapture log;
    // With one channel only index 0 is valid; 1 and -1 are the nearest misses on either side, and
    // each adds one message.
    renderer.SetBlendShapeWeight(1, 5.0f);
    renderer.SetBlendShapeWeight(-1, 5.0f);
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_TRUE(log.Contains("Array index (1) is out of bounds (size=1)"));
    EXPECT_EQ(renderer.GetBlendShapeWeights().size(), 1u);
    // Reading past the end gives zero, and the refused write has not grown the list.
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 0.0f);
    renderer.SetBlendShapeWeight(0, 25.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(0), 25.0f);
}

TEST(SkinnedMeshRenderer, StoredBoundsFollowTheRootAndSettingThemStopsTheRecompute)
{
    OwnedMesh mesh(MakeArmMesh());
    SkinnedArm arm(mesh.get());
    SkinnedMeshRenderer& renderer = arm.Renderer();
    EXPECT_TRUE(renderer.IsAABBDirty());
    // From the bones of the straight arm: x 0..2, y -0.1..0.1 and the bulge's reach above.
    const AABB computed = renderer.GetLocalBounds();
    // Reading the bounds is what recomputes them and clears the flag.
    EXPECT_FALSE(renderer.IsAABBDirty());
    EXPECT_NEAR(computed.GetMin().x, 0.0f, 1e-5f);
    EXPECT_NEAR(computed.GetMax().x, 2.0f, 1e-5f);
    EXPECT_NEAR(computed.GetMin().y, -0.1f, 1e-5f);
    // No blend weight is set, yet the box counts the bulge at its full reach, 0.1 + 0.3 = 0.4, so
    // raising a weight later cannot push vertices out of it.
    EXPECT_NEAR(computed.GetMax().y, 0.1f + skinnedtest::kBulgeLift, 1e-5f);

    const AABB given(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    renderer.SetLocalBounds(given);
    arm.m_Arm.gameObject->GetTransformPtr()->SetLocalPosition(Vector3f(5, 0, 0));
    renderer.SetTransformDirty();
    // Neither the bones nor the moved object may replace bounds that were set by hand.
    EXPECT_EQ(renderer.GetLocalBounds(), given);
    AABB world;
    renderer.GetWorldAABB(world);
    // The box is centred on the local origin, so its world centre is the object's own x of 5.
    EXPECT_NEAR(world.GetCenter().x, 5.0f, 1e-5f);
    // Quality 2 blends normals: the draw must renormalise them.
    EXPECT_NE(renderer.GetTransformInfo().transformType & 2, 0);
}

TEST(SkinnedMeshRenderer, OnlyVisibleEnabledRenderersOfActiveObjectsAreInTheActiveList)
{
    OwnedMesh mesh(MakeArmMesh());
    SkinnedArm arm(mesh.get());
    SkinnedMeshRenderer& renderer = arm.Renderer();
    // Fetches the list anew on each call, since every step below may change it.
    auto listed = [&] {
        const std::vector<SkinnedMeshRenderer*>& list = SkinnedMeshRenderer::GetActiveList();
        return std::find(list.begin(), list.end(), &renderer) != list.end();
    };
    EXPECT_FALSE(listed());
    renderer.BecameVisible();
    EXPECT_TRUE(listed());
    // Visibility is left alone here: enabling again relists the renderer without a second
    // BecameVisible.
    renderer.SetEnabled(false);
    renderer.UpdateRenderer();
    EXPECT_FALSE(listed());
    renderer.SetEnabled(true);
    renderer.UpdateRenderer();
    EXPECT_TRUE(listed());
    renderer.BecameInvisible();
    EXPECT_FALSE(listed());
}

TEST(SkinnedMeshRenderer, RenderersFollowingTheirBonesRequeueForTheNextFrameWithoutLoopingThisOne)
{
    OwnedMesh mesh(MakeArmMesh());
    // Two renderers share the mesh, so the pass must cope with one being queued again while the
    // other still waits.
    SkinnedArm first(mesh.get()), second(mesh.get());
    for (SkinnedArm* arm : {&first, &second})
    {
        // The root is a bone instead of the renderer's own transform, which is what makes it
        // follow and queue itself again.
        arm->Renderer().SetRootBone(PPtr<Transform>(arm->m_Shoulder.gameObject->GetTransformPtr()));
        arm->Renderer().SetInUpdateList(true);
    }
    // Each update queues the renderer again; the pass must still end.
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(first.Renderer().IsInUpdateList());
    EXPECT_TRUE(second.Renderer().IsInUpdateList());
    // A second pass shows that the entries queued during the first are processed normally and
    // queued once more.
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(first.Renderer().IsInUpdateList());
}

TEST(BlendshapePropertyBinding, BindsTheChannelOfTheNamesFullCRCAndConvertsPaths)
{
    IAnimationBinding* binding = GetAnimationBindingCache().GetCustomBinding(kBlendshapeBindingType);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(GetAnimationBindingCache().FindCustomType(ClassID(SkinnedMeshRenderer)), kBlendshapeBindingType);
    OwnedMesh mesh(MakeArmMesh());
    SkinnedArm arm(mesh.get());
    SkinnedMeshRenderer& renderer = arm.Renderer();

    GenericBinding generic;
    // Refused with the flag true, and again for a lower-case s: the prefix is matched by case.
    EXPECT_FALSE(binding->ParseAttribute("blendShape.bulge", true, generic));
    EXPECT_FALSE(binding->ParseAttribute("blendshape.bulge", false, generic));
    ASSERT_TRUE(binding->ParseAttribute("blendShape.bulge", false, generic));
    // zlib's crc32 of "bulge".
    EXPECT_EQ(generic.attribute, 0x2f98d96du);
    GenericBoundCurve bound;
    bound.targetObject = &renderer;
    ASSERT_EQ(binding->BindCurve(renderer, generic, bound), kBindFloat);
    // The bound value is the channel's index, and bulge is channel 0.
    EXPECT_EQ(bound.GetValueWord(), 0u);
    binding->SetFloatValue(bound, 40.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(0), 40.0f);
    EXPECT_EQ(binding->GetFloatValue(bound), 40.0f);

    GenericBinding other;
    // Parsing only hashes the name, so an unknown one passes here and fails when it is bound to a
    // mesh that lacks the channel.
    ASSERT_TRUE(binding->ParseAttribute("blendShape.frown", false, other));
    EXPECT_EQ(binding->BindCurve(renderer, other, bound), kBindFailed);

    EXPECT_EQ(binding->PropertyPathToAttribute(renderer, "m_BlendShapeWeights.Array.data[0]"),
              "blendShape.bulge");
    // An index past the channels and a path to another property both give an empty string.
    EXPECT_EQ(binding->PropertyPathToAttribute(renderer, "m_BlendShapeWeights.Array.data[1]"), "");
    EXPECT_EQ(binding->PropertyPathToAttribute(renderer, "m_Materials.Array.data[0]"), "");
    // The attribute goes into the path as an index as it stands; without a renderer there is no
    // channel count to hold it against.
    generic.attribute = 2;
    EXPECT_EQ(binding->AttributeToPropertyPath(generic), "m_BlendShapeWeights.Array.data[2]");

    renderer.SetMesh(nullptr);
    EXPECT_EQ(binding->BindCurve(renderer, generic, bound), kBindFailed);
}
