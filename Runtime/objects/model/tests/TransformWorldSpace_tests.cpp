/*
 * Compares the world-space queries and setters of Transform with matrices and values worked out
 * independently. Most of the geometry comes from a table of hierarchies: Build makes the
 * transforms, Reference multiplies their local matrices from the root down, and
 * ExpectMatchesReference holds the queries of one node against the product. World matrices are
 * cached, so the order of queries matters: tests ask leaves before roots, ask twice, or change the
 * root after the caches are filled. The remaining tests cover scale kinds, splitting off the
 * scale, zero scale, setters and change messages.
 */
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/objects/model/tests/TransformTestSupport.h"

#include <cmath>
#include <vector>

namespace
{
// The parent is an index into the same list, or -1 for a root. A parent must stand before its
// children, because both Build and Reference use its result when they reach the child.
struct NodeDesc
{
    int parent;
    Vector3f position;
    Vector3f eulerDegrees;
    Vector3f scale;
};

struct HierarchyCase
{
    const char* name;
    std::vector<NodeDesc> nodes;
};

const Vector3f kOne(1, 1, 1);

// The cases go from pure rotation to uniform, non-uniform and negative scales, as these can take
// different paths in the computation. In "branching", nodes 1 and 2 hang from the root, 3 from 1
// and 4 from 2.
const HierarchyCase kHierarchies[] = {
    {"single root", {{-1, {1, 2, 3}, {10, 20, 30}, kOne}}},
    {"rotated chain",
     {{-1, {0, 1, 0}, {0, 90, 0}, kOne}, {0, {2, 0, 0}, {45, 0, 0}, kOne}, {1, {0, 0, 3}, {0, 0, 30}, kOne}}},
    {"uniform scales",
     {{-1, {1, 0, 0}, {0, 30, 0}, {2, 2, 2}}, {0, {0, 1, 0}, {20, 0, 0}, {0.5f, 0.5f, 0.5f}}, {1, {1, 1, 1}, {0, 0, 0}, kOne}}},
    {"non-uniform under rotation",
     {{-1, {0, 0, 0}, {0, 0, 30}, {1, 2, 3}},
      {0, {1, 1, 1}, {0, 45, 0}, {2, 1, 1}},
      {1, {0, 1, 0}, {10, 20, 30}, {1, 1, 0.5f}}}},
    {"mirrored",
     {{-1, {0, 2, 0}, {0, 0, 0}, {-1, 1, 1}}, {0, {1, 0, 0}, {0, 60, 0}, {1, -1, 1}}, {1, {0, 0, 1}, {30, 0, 0}, {-2, -2, -2}}}},
    {"branching",
     {{-1, {5, 0, 0}, {0, 45, 0}, kOne},
      {0, {1, 0, 0}, {0, 0, 90}, kOne},
      {0, {-1, 0, 0}, {90, 0, 0}, kOne},
      {1, {0, 2, 0}, {0, 0, 0}, kOne},
      {2, {0, 0, 2}, {0, 30, 0}, kOne}}},
};

// One scaled node is enough to make the whole hierarchy non-rigid.
bool IsRigid(const HierarchyCase& hierarchy)
{
    for (const NodeDesc& node : hierarchy.nodes)
    {
        if (node.scale != kOne)
            return false;
    }
    return true;
}

Matrix3x3f Upper3x3(const Matrix4x4f& m)
{
    return Matrix3x3f(m);
}

::testing::AssertionResult Matrices3Near(const Matrix3x3f& expected, const Matrix3x3f& actual, float epsilon)
{
    for (int i = 0; i < 9; ++i)
    {
        if (!(std::fabs(expected[i] - actual[i]) <= epsilon))
            return ::testing::AssertionFailure()
                   << "element " << i << ": expected " << expected[i] << ", got " << actual[i];
    }
    return ::testing::AssertionSuccess();
}

/// The same rotation (q and -q are one rotation).
::testing::AssertionResult SameRotation(const Quaternionf& expected, const Quaternionf& actual, float epsilon)
{
    // Each matrix element is made of products of two quaternion components, so the sign of the
    // quaternion cancels and q and -q give equal matrices.
    Matrix3x3f a;
    Matrix3x3f b;
    QuaternionToMatrix3x3(expected, a);
    QuaternionToMatrix3x3(actual, b);
    return Matrices3Near(a, b, epsilon);
}

class TransformWorldSpace : public TransformFixture
{
protected:
    std::vector<Transform*> Build(const HierarchyCase& hierarchy)
    {
        std::vector<Transform*> nodes;
        for (const NodeDesc& node : hierarchy.nodes)
        {
            // Reads an entry pushed in an earlier round, which is why a node cannot name a later
            // one as its parent.
            Transform& t = MakeTransform("node", node.parent >= 0 ? nodes[static_cast<size_t>(node.parent)] : nullptr);
            Pose(t, node.position, node.eulerDegrees, node.scale);
            nodes.push_back(&t);
        }
        return nodes;
    }

    /// World matrices as products of the local TRS matrices, parent first.
    static std::vector<Matrix4x4f> Reference(const HierarchyCase& hierarchy, const std::vector<Transform*>& nodes)
    {
        std::vector<Matrix4x4f> world(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            Matrix4x4f local;
            // Takes the pose from the transforms and not from the table. The conversion from Euler
            // angles thus stays out of the comparison, and the function can be called again after
            // a test has moved a node.
            local.SetTRS(nodes[i]->GetLocalPosition(), nodes[i]->GetLocalRotation(), nodes[i]->GetLocalScale());
            const int parent = hierarchy.nodes[i].parent;
            // For a chain 0, 1, 2 this gives L0, then L0 * L1, then L0 * L1 * L2, each step using
            // the finished product of the parent.
            world[i] = parent >= 0 ? world[static_cast<size_t>(parent)] * local : local;
        }
        return world;
    }

    static void ExpectMatchesReference(const HierarchyCase& hierarchy, const std::vector<Transform*>& nodes,
                                       const std::vector<Matrix4x4f>& reference, size_t i)
    {
        SCOPED_TRACE(testing::Message() << hierarchy.name << ", node " << i);
        constexpr float kEpsilon = 2e-4f;
        Transform& t = *nodes[i];
        const Matrix4x4f& expected = reference[i];
        // Three different lengths and one negative sign, so that swapped axes or a lost sign
        // change the result.
        const Vector3f probe(0.5f, -1.5f, 2.0f);

        EXPECT_TRUE(VectorsNear(expected.GetPosition(), t.GetPosition(), kEpsilon));
        EXPECT_TRUE(MatricesNear(expected, t.GetLocalToWorldMatrix(), kEpsilon));
        EXPECT_TRUE(VectorsNear(expected.MultiplyPoint3(probe), t.TransformPoint(probe), kEpsilon));
        // Goes out by the reference matrix and back by the transform, so an error in the
        // transform's own forward path cannot cancel out here.
        EXPECT_TRUE(VectorsNear(probe, t.InverseTransformPoint(expected.MultiplyPoint3(probe)), kEpsilon));
        EXPECT_TRUE(Matrices3Near(Upper3x3(expected), t.GetWorldRotationAndScale(), kEpsilon));

        Matrix4x4f worldToLocal;
        t.GetWorldToLocalMatrix(worldToLocal);
        // Checks the inverse by its product with the reference, without needing a second way to
        // invert a matrix.
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, worldToLocal * expected, kEpsilon));

        Vector3f position;
        Quaternionf rotation;
        t.GetPositionAndRotation(position, rotation);
        EXPECT_TRUE(VectorsNear(expected.GetPosition(), position, kEpsilon));
        // Only without scale is the upper 3x3 part a pure rotation that can be compared with the
        // quaternion. With scale the matrix holds both.
        if (IsRigid(hierarchy))
        {
            Matrix3x3f rotationMatrix;
            QuaternionToMatrix3x3(t.GetRotation(), rotationMatrix);
            EXPECT_TRUE(Matrices3Near(Upper3x3(expected), rotationMatrix, kEpsilon));
            EXPECT_TRUE(VectorsNear(expected.MultiplyVector3(probe), t.TransformDirection(probe), kEpsilon));
        }
    }
};

TEST_F(TransformWorldSpace, HierarchiesMatchMatrixProducts)
{
    for (const HierarchyCase& hierarchy : kHierarchies)
    {
        std::vector<Transform*> nodes = Build(hierarchy);
        std::vector<Matrix4x4f> reference = Reference(hierarchy, nodes);
        // Leaves first, so that later queries start from cached ancestors.
        for (size_t i = nodes.size(); i-- > 0;)
            ExpectMatchesReference(hierarchy, nodes, reference, i);

        // Moving the root must reach every cached matrix below it.
        nodes[0]->SetLocalPosition(nodes[0]->GetLocalPosition() + Vector3f(0.25f, -3, 7));
        nodes[0]->SetLocalEulerAngles(Vector3f(5, 15, 25));
        // The old products are out of date once the root has moved; this reads the new local pose.
        reference = Reference(hierarchy, nodes);
        // This time from the root down, so that each node is asked after its parent.
        for (size_t i = 0; i < nodes.size(); ++i)
            ExpectMatchesReference(hierarchy, nodes, reference, i);
    }
}

TEST_F(TransformWorldSpace, DeepChainFillsCachesAndFollowsTheRoot)
{
    constexpr int kDepth = 40;
    std::vector<Transform*> chain;
    HierarchyCase hierarchy{"deep chain", {}};
    for (int i = 0; i < kDepth; ++i)
    {
        Transform& t = MakeTransform("link", chain.empty() ? nullptr : chain.back());
        const float f = static_cast<float>(i);
        // Links 3, 10, 17, 24, 31 and 38 get a slightly uneven scale. Being close to one, it makes
        // the chain non-uniform without letting the product of 40 matrices grow or shrink much.
        Pose(t, Vector3f(0.1f * f, 1, -0.05f * f), Vector3f(3 + f, 7 - f, 2 * f),
             i % 7 == 3 ? Vector3f(1.01f, 0.99f, 1.02f) : kOne);
        chain.push_back(&t);
        // Only the parent index is filled in, as Reference reads the pose from the transforms. The
        // first link gets -1 and is the root.
        hierarchy.nodes.push_back({i - 1, {}, {}, {}});
    }

    std::vector<Matrix4x4f> reference = Reference(hierarchy, chain);
    Matrix4x4f leaf;
    chain.back()->GetLocalToWorldMatrix(leaf);
    // The tolerance is wider than in the table test because rounding errors add up over 40
    // products.
    EXPECT_TRUE(MatricesNear(reference.back(), leaf, 1e-3f));
    // One query of the leaf must leave at least the lowest 32 links cached, here 39 down to 8.
    // This has to run before the loop below, whose queries would fill the caches themselves.
    for (int i = kDepth - 1; i >= kDepth - 32; --i)
        EXPECT_TRUE(chain[static_cast<size_t>(i)]->IsCachedMatrixValid()) << "link " << i;
    // Whatever was cached on the way must be the right matrix.
    for (size_t i = 0; i < chain.size(); ++i)
        EXPECT_TRUE(MatricesNear(reference[i], chain[i]->GetLocalToWorldMatrix(), 1e-3f)) << "link " << i;

    chain.front()->SetLocalPosition(Vector3f(10, 20, 30));
    // Looks at the flags before any new query, since a query would make the caches valid again.
    for (Transform* t : chain)
        EXPECT_FALSE(t->IsCachedMatrixValid());
    reference = Reference(hierarchy, chain);
    // With the top of the chain cached, the deep part starts from it.
    EXPECT_TRUE(MatricesNear(reference[3], chain[3]->GetLocalToWorldMatrix(), 1e-3f));
    EXPECT_TRUE(MatricesNear(reference.back(), chain.back()->GetLocalToWorldMatrix(), 1e-3f));
    EXPECT_TRUE(VectorsNear(reference.back().GetPosition(), chain.back()->GetPosition(), 1e-3f));
}

TEST_F(TransformWorldSpace, WorldTypeOfChains)
{
    struct Case
    {
        const char* name;
        std::vector<Vector3f> scales; // root first
        int expected;
    };
    // One non-uniform link anywhere makes the chain non-uniform, even when mirrors cancel.
    // OddNegativeScale follows the sign of the product of all factors: two mirrors give 1, three
    // give -1, and -2 on all three axes gives -8. A uniform but negative scale counts as
    // non-uniform.
    const Case cases[] = {
        {"identity", {{1, 1, 1}}, NoScale},
        {"two mirrors cancel", {{-1, 1, 1}, {1, -1, 1}}, NonUniformScale},
        {"one mirror", {{-1, 1, 1}, {1, 1, 1}}, NonUniformScale | OddNegativeScale},
        {"uniform parent", {{2, 2, 2}, {1, 1, 1}}, UniformScale},
        {"non-uniform grandparent", {{1, 3, 1}, {2, 2, 2}, {1, 1, 1}}, NonUniformScale},
        {"negative uniform leaf", {{1, 1, 1}, {-2, -2, -2}}, NonUniformScale | OddNegativeScale},
        {"three mirrors", {{-1, 1, 1}, {1, -1, 1}, {1, 1, -1}}, NonUniformScale | OddNegativeScale},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform* parent = nullptr;
        // Each new transform becomes the parent of the next, so the variable ends up at the leaf.
        // A case needs at least one scale, or the pointer would still be null below.
        for (const Vector3f& scale : c.scales)
        {
            Transform& t = MakeTransform("typed", parent);
            t.SetLocalScale(scale);
            parent = &t;
        }
        Transform& leaf = *parent;

        Matrix4x4f world;
        EXPECT_EQ(c.expected, leaf.GetLocalToWorldMatrixAndType(world));
        // A second query comes from the cache and must agree.
        EXPECT_EQ(c.expected, leaf.GetLocalToWorldMatrixAndType(world));
        Vector3f position;
        Quaternionf rotation;
        EXPECT_EQ(c.expected, leaf.GetPositionAndRotationWithTransformType(position, rotation));
        Matrix4x4f split;
        Matrix4x4f scale;
        float uniformScale = 0;
        EXPECT_EQ(c.expected, leaf.GetWorldMatrixSplitScale(split, scale, uniformScale));
        // An odd number of mirrored axes turns the determinant negative, which confirms the flag
        // from the matrix itself.
        EXPECT_EQ((c.expected & OddNegativeScale) != 0, world.GetDeterminant() < 0);
    }
}

TEST_F(TransformWorldSpace, SplitScaleRecomposesTheWorldMatrix)
{
    Transform& root = MakeTransform("root");
    Pose(root, Vector3f(1, 2, 3), Vector3f(0, 40, 0), Vector3f(1, 2, 3));
    Transform& leaf = MakeTransform("leaf", &root);
    Pose(leaf, Vector3f(0, 1, 0), Vector3f(20, 0, 10));

    Matrix4x4f rigid;
    Matrix4x4f scale;
    float uniformScale = 0;
    // In the non-uniform case the first matrix leaves out the scale, the second holds it, and the
    // uniform factor stays at 1.
    EXPECT_EQ(NonUniformScale, leaf.GetWorldMatrixSplitScale(rigid, scale, uniformScale));
    EXPECT_FLOAT_EQ(1.0f, uniformScale);
    // The order matters: the scale is applied to the point first, then the rotation and
    // translation.
    EXPECT_TRUE(MatricesNear(leaf.GetLocalToWorldMatrix(), rigid * scale, 1e-4f));
    EXPECT_TRUE(VectorsNear(Vector3f::zero, scale.GetPosition(), 1e-6f));

    Matrix4x4f scaleFromCache;
    // The separate query for the scale must agree with the one obtained from the split.
    EXPECT_EQ(NonUniformScale, leaf.GetWorldScaleMatrix(scaleFromCache));
    EXPECT_TRUE(MatricesNear(scale, scaleFromCache, 1e-4f));

    // Uniform chains keep the whole matrix and report the factor.
    root.SetLocalScale(Vector3f(2, 2, 2));
    leaf.SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(UniformScale, leaf.GetWorldMatrixSplitScale(rigid, scale, uniformScale));
    // The factor is the product along the chain: 2 * 1.5 = 3.
    EXPECT_FLOAT_EQ(3.0f, uniformScale);
    // A tolerance of 0 asks for the exact identity: the scale now lies in the other matrix and in
    // the factor.
    EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, scale, 0));
    EXPECT_TRUE(MatricesNear(leaf.GetLocalToWorldMatrix(), rigid, 1e-4f));
}

TEST_F(TransformWorldSpace, ZeroScaleAxisConvertsToZeroInsteadOfDividing)
{
    Transform& root = MakeTransform("flat");
    root.SetLocalScale(Vector3f(0, 2, 1));
    Transform& child = MakeTransform("child", &root);

    // The root scales by (0, 2, 1), so the way back gives 6 / 2 = 3 and 8 / 1 = 8. For x there is
    // no inverse, and 0 is the agreed answer in place of 4 / 0.
    const Vector3f local = child.InverseTransformPoint(Vector3f(4, 6, 8));
    EXPECT_EQ(0.0f, local.x);
    EXPECT_FLOAT_EQ(3.0f, local.y);
    EXPECT_FLOAT_EQ(8.0f, local.z);

    Matrix4x4f worldToLocal;
    child.GetWorldToLocalMatrix(worldToLocal);
    // A reciprocal of the zero scale would put infinity or NaN into the matrix.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(worldToLocal[i])) << i;
    // The matrix and the point conversion must treat the flat axis alike.
    EXPECT_TRUE(VectorsNear(local, worldToLocal.MultiplyPoint3(Vector3f(4, 6, 8)), 1e-5f));
}

TEST_F(TransformWorldSpace, WorldSettersRoundTrip)
{
    Transform& root = MakeTransform("root");
    // The parent is moved, turned and unevenly scaled, so a setter that stored the world value as
    // the local one would fail.
    Pose(root, Vector3f(3, -1, 2), Vector3f(10, 70, -20), Vector3f(2, 0.5f, 1.5f));
    Transform& child = MakeTransform("child", &root);
    Pose(child, Vector3f(1, 1, 1), Vector3f(0, 0, 45));

    child.SetPosition(Vector3f(-4, 5, 6));
    EXPECT_TRUE(VectorsNear(Vector3f(-4, 5, 6), child.GetPosition(), 1e-4f));

    // Normalised first, since the comparison expects a unit quaternion.
    const Quaternionf target = Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.6f));
    child.SetRotation(target);
    EXPECT_TRUE(SameRotation(target, child.GetRotation(), 1e-5f));

    child.SetPositionAndRotation(Vector3f(1, 2, 3), Quaternionf::identity);
    EXPECT_TRUE(VectorsNear(Vector3f(1, 2, 3), child.GetPosition(), 1e-4f));
    EXPECT_TRUE(SameRotation(Quaternionf::identity, child.GetRotation(), 1e-5f));

    // A zero quaternion has no direction to normalise: the identity is stored.
    child.SetRotation(Quaternionf(0, 0, 0, 0));
    // It is the local rotation that becomes the identity, although the parent is turned.
    EXPECT_EQ(Quaternionf::identity, child.GetLocalRotation());

    // Moves the child as a whole until its local point (0, 1, 0) lies at (9, 9, 9) in the world.
    child.MoveLocalPointToWorldPoint(Vector3f(9, 9, 9), Vector3f(0, 1, 0));
    EXPECT_TRUE(VectorsNear(Vector3f(9, 9, 9), child.TransformPoint(Vector3f(0, 1, 0)), 1e-4f));
}

TEST_F(TransformWorldSpace, WorldScaleLossyAndRotationAndScale)
{
    Transform& root = MakeTransform("root");
    root.SetLocalScale(Vector3f(2, 3, 4));
    Transform& child = MakeTransform("child", &root);
    child.SetLocalScale(Vector3f(1, 2, 1));
    // Without rotation the scales multiply axis by axis: (2 * 1, 3 * 2, 4 * 1) = (2, 6, 4).
    EXPECT_TRUE(VectorsNear(Vector3f(2, 6, 4), child.GetWorldScaleLossy(), 1e-5f));

    // A uniform scale survives any rotation exactly.
    root.SetLocalScale(Vector3f(3, 3, 3));
    root.SetLocalEulerAngles(Vector3f(30, 60, 90));
    child.SetLocalEulerAngles(Vector3f(0, 45, 0));
    EXPECT_TRUE(VectorsNear(Vector3f(3, 6, 3), child.GetWorldScaleLossy(), 1e-4f));

    // Setting the world rotation-and-scale back reproduces it.
    const Matrix3x3f before = child.GetWorldRotationAndScale();
    // Overwrites the scale first, so that the check below cannot pass on the old value.
    child.SetLocalScale(Vector3f(7, 7, 7));
    child.SetWorldRotationAndScale(before);
    // The world scale (3, 6, 3) divided by the parent's 3 gives (1, 2, 1) again.
    EXPECT_TRUE(VectorsNear(Vector3f(1, 2, 1), child.GetLocalScale(), 1e-4f));
    EXPECT_EQ(NonUniformScale, child.GetLocalScaleKind());
}

TEST_F(TransformWorldSpace, RotateAround)
{
    Transform& root = MakeTransform("root");
    root.SetLocalEulerAngles(Vector3f(25, 40, 10));
    Transform& child = MakeTransform("child", &root);
    child.SetLocalEulerAngles(Vector3f(0, 0, 30));
    TransformChangeListener& listener = Listen(child);
    // Drops whatever was recorded during setup, so that the list holds only the messages of the
    // calls under test.
    listener.m_Masks.clear();

    const Quaternionf before = child.GetRotation();
    child.RotateAround(Vector3f::yAxis, kPI);
    // The axis is a world axis, so the turn is multiplied on the left of the old world rotation.
    EXPECT_TRUE(SameRotation(AxisAngleToQuaternion(Vector3f::yAxis, kPI) * before, child.GetRotation(), 1e-5f));
    // One message with the rotation bit alone: the turn leaves the position as it is.
    EXPECT_EQ(std::vector<int>{RotationChanged}, listener.m_Masks);

    // A zero axis changes nothing and tells no one.
    listener.m_Masks.clear();
    const Quaternionf local = child.GetLocalRotation();
    child.RotateAround(Vector3f::zero, 1.0f);
    child.RotateAroundLocal(Vector3f::zero, 1.0f);
    EXPECT_EQ(local, child.GetLocalRotation());
    EXPECT_TRUE(listener.m_Masks.empty());

    // The local form turns about an axis of the parent's space.
    child.SetLocalRotation(Quaternionf::identity);
    // The axis has length 2, yet the result equals a quarter turn about the unit axis: its length
    // must not affect the angle.
    child.RotateAroundLocal(Vector3f(0, 0, 2), kHalfPI);
    EXPECT_TRUE(SameRotation(AxisAngleToQuaternion(Vector3f::zAxis, kHalfPI), child.GetLocalRotation(), 1e-5f));
}

TEST_F(TransformWorldSpace, LocalMatrixIgnoresScaleWithinTolerance)
{
    Transform& t = MakeLooseTransform();
    // The z scale is off by 0.00005, which still counts as no scale. The matrix then holds exactly
    // 1 there and not the stored 1.00005.
    t.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf::identity, Vector3f(1, 1, 1.00005f));
    Matrix4x4f m;
    EXPECT_EQ(NoScale, t.GetLocalMatrix(m));
    EXPECT_EQ(1.0f, m.Get(2, 2));

    t.SetLocalScale(Vector3f(1, 1, 2));
    EXPECT_EQ(NonUniformScale, t.GetLocalMatrix(m));
    EXPECT_EQ(2.0f, m.Get(2, 2));
}
} // namespace
