// The managed Transform on real engine hierarchies: values written by scripts
// read back through the engine's own Transform bit for bit, the reference
// spaces of Translate and Rotate, look-at, parenting and its refusals, the
// children, their enumerator while the hierarchy changes, path search, and
// the exceptions of bad receivers and indices.
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds small hierarchies in the engine, hands their managed wrappers to static script methods,
// and compares what comes back with expected text or with the engine's own state. Make creates the
// objects, and Probe or CallText runs a script method that packs several observations into one
// string, so a single comparison covers a whole sequence of steps. Where a string could hide an
// error, the tests also read the native Transform after the call. Arguments must follow the order
// the script method expects, because they travel as untyped pointers.
std::vector<float> FloatsOf(MonoObject* array)
{
    // The cast and mono_array_get check no element type, so the script method has to return a
    // float array; anything else would be read as raw floats.
    auto* floats = reinterpret_cast<MonoArray*>(array);
    std::vector<float> values(mono_array_length(floats));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = mono_array_get(floats, float, i);
    return values;
}

// Compares representations rather than values: 0.0 and -0.0 differ here, while NaNs with equal
// bits match. The count is in floats, not bytes.
bool SameBits(const float* a, const float* b, size_t count)
{
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

// For values worked out by hand, where sines and cosines leave rounding. The tolerance is absolute
// and applies per axis, and a failing axis does not stop the others from being reported.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}
} // namespace

class ScriptTransform : public ScriptObjectsTest
{
protected:
    // Without a parent the new object is a root.
    static Transform* Make(const char* name, Transform* parent = nullptr)
    {
        return MakeObject(name, parent != nullptr ? parent->GetGameObjectPtr() : nullptr, {})->GetTransformPtr();
    }

    // Serves script methods that take nothing but transforms, passed in the order given. Tests
    // that also pass an index or a string call CallText directly.
    std::string Probe(const char* method, std::vector<Transform*> transforms)
    {
        std::vector<void*> arguments;
        for (Transform* transform : transforms)
            arguments.push_back(Wrapper(transform));
        return CallText("Probes", method, arguments);
    }
};

TEST_F(ScriptTransform, ScriptedMovesRotationsAndScalesMatchTheEngine)
{
    Transform* parent = Make("Parent");
    Transform* child = Make("Child", parent);
    const std::vector<float> values = FloatsOf(Call("Probes", "MoveRotateScale", {Wrapper(parent), Wrapper(child)}));
    // Position 3, rotation 4, two matrices of 16 and lossy scale 3 make 42 floats, starting at 0,
    // 3, 7, 23 and 39. This has to be an assertion that ends the test, because the lines below
    // index into the vector.
    ASSERT_EQ(values.size(), 42u);

    const Vector3f position = child->GetPosition();
    const Quaternionf rotation = child->GetRotation();
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    child->GetLocalToWorldMatrix(localToWorld);
    child->GetWorldToLocalMatrix(worldToLocal);
    const float nativePosition[] = {position.x, position.y, position.z};
    const float nativeRotation[] = {rotation.x, rotation.y, rotation.z, rotation.w};
    EXPECT_TRUE(SameBits(&values[0], nativePosition, 3));
    EXPECT_TRUE(SameBits(&values[3], nativeRotation, 4));
    EXPECT_TRUE(SameBits(&values[7], localToWorld.GetPtr(), 16)) << "column-major, as the engine keeps it";
    EXPECT_TRUE(SameBits(&values[23], worldToLocal.GetPtr(), 16));

    // Parent at (1, 2, 3) turned 90 degrees about y and stretched along its
    // own x: the child's (1, 0, 0) lands at (1, 2, 1), then moves up by 1.
    ExpectNear(position, Vector3f(1.0f, 3.0f, 1.0f), "child position");
    // The quarter turn about y takes forward to world x, and the later 30 degree turn about world
    // x leaves it there. Up is untouched by the first turn and tipped by the second to (0, cos 30,
    // sin 30).
    ExpectNear(child->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)), Vector3f(1.0f, 0.0f, 0.0f), "forward");
    ExpectNear(child->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)), Vector3f(0.0f, 0.8660254f, 0.5f),
               "up turned 30 degrees about world x");
    // The parent's stretch of 2 along x shows up here. It is also why the child's local x of 1
    // became 2 units, taking z from 3 to 1.
    ExpectNear(Vector3f(values[39], values[40], values[41]), Vector3f(2.0f, 1.0f, 1.0f), "lossy scale");
    ExpectNear(localToWorld.GetPosition(), position, "matrix translation");
}

TEST_F(ScriptTransform, LocalValuesAndAxisDirections)
{
    EXPECT_EQ(Probe("LocalValues", {Make("T")}),
              "(4,5,6) (1,2,3) (0,90,0) 1 1 (0,0,90) right=(0,1,0) up=(-1,0,0) forward=(1,0,0) up=(0,1,0) "
              "up=(0,0,1) right=(0,1,0)");
}

TEST_F(ScriptTransform, OnlyWorldTranslatesInWorldSpaceAndOnlySelfRotatesLocally)
{
    // Group 2 equals group 1 for T but group 0 for E and A. So a space that is neither World nor
    // Self translates like Self and rotates like World.
    EXPECT_EQ(Probe("Spaces", {Make("T")}),
              "T0=(0,0,1) E0=(1,0,0) A0=(1,0,0) T1=(1,0,0) E1=(0,-1,0) A1=(0,-1,0) "
              "T2=(1,0,0) E2=(1,0,0) A2=(1,0,0)");
}

TEST_F(ScriptTransform, TranslateRelativeToANullOrDestroyedTransformIsWorldSpace)
{
    EXPECT_EQ(Probe("TranslateRelative", {Make("T"), Make("Reference")}), "(1,0,0) (0,0,1) (0,0,1)");
}

TEST_F(ScriptTransform, AxisRotationsTakeDegreesOrRadiansAsNamed)
{
    // The forward direction after a turn of t about y is (sin t, 0, cos t). 90 degrees gives
    // (1,0,0), whereas 90 taken as radians gives sin 90 = 0.894 and cos 90 = -0.448, so mixing up
    // the units cannot go unnoticed.
    EXPECT_EQ(Probe("AxisRotations", {Make("T")}),
              "deg=(1,0,0) rad=(0.894,0,-0.448) halfPi=(1,0,0) zeroAxis=(0,0,1) local=(1,0,0) about=(5,0,4) (1,0,0)");
}

TEST_F(ScriptTransform, LookAtFallsBackForAParallelUpAndIgnoresMissingTargets)
{
    EXPECT_EQ(Probe("LookAts", {Make("T"), Make("Target")}),
              "self=(0,30,0) above=(0,1,0) target=(0,0,-1) up=(0,1,0) withUp=(1,0,0) (0,0,1) gone=True");
}

TEST_F(ScriptTransform, PointsAndDirectionsConvertBothWays)
{
    EXPECT_EQ(Probe("Conversions", {Make("T")}), "(3,0,0) (0,0,1) (1,0,0) (0,0,1)");
}

TEST_F(ScriptTransform, SettingTheParentKeepsTheWorldPose)
{
    Transform* transform = Make("T");
    Transform* newParent = Make("NewParent");
    // The world position stays (1,2,3) while the local values change. They fit a parent at
    // (10,0,0) turned 90 degrees about y: the offset (-9,2,3) turned back is (-3,2,-9), and the
    // local yaw becomes -90, read as 270. Without a parent, local and world agree again.
    EXPECT_EQ(Probe("Reparent", {transform, newParent}),
              "NewParent (1,2,3) (-3,2,-9) (0,270,0) root=NewParent | null (1,2,3) (1,2,3) root=T");
    // Both ends of the link are checked, since a child could lose its parent pointer and still
    // stand in the parent's child list.
    EXPECT_EQ(transform->GetParent(), nullptr);
    EXPECT_EQ(newParent->GetChildCount(), 0);
}

TEST_F(ScriptTransform, CyclesAreRefusedSilentlyAndAGoneParentDetaches)
{
    Transform* transform = Make("T");
    Transform* child = Make("Child");
    Transform* dead = Make("Dead");
    // The wrapper is fetched while the transform still exists, and the handle keeps it from being
    // collected, so the script later receives a managed object whose native side is gone.
    ScriptingObjectHandle deadWrapper(Wrapper(dead));
    DestroyObjectImmediately(dead->GetGameObjectPtr(), true);
    EXPECT_EQ(CallText("Probes", "RefusedParents", {Wrapper(transform), Wrapper(child), deadWrapper.Get()}),
              "null T null null");
    EXPECT_EQ(transform->GetChildCount(), 0);
    // A refused parent must not log anything either; the script sees the refusal only by reading
    // the parent back.
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptTransform, ChildrenByIndexAndAncestry)
{
    Transform* transform = Make("T");
    for (const char* name : {"A", "B", "C"})
        Make(name, transform);
    EXPECT_EQ(Probe("Children", {transform}),
              "3/3: VeltoException: Transform child out of bounds A C VeltoException: Transform child out of bounds "
              "first=True ancestor=True reverse=False null=NullReferenceException: ");
}

TEST_F(ScriptTransform, TheEnumeratorReadsTheChildCountAtEachStep)
{
    Transform* transform = Make("T");
    for (const char* name : {"A", "B", "C", "D"})
        Make(name, transform);
    const std::string outOfBounds = "VeltoException: Transform child out of bounds";
    // The enumerator holds a position, not a copy of the list, so a child added during the walk is
    // still reached. Detaching each visited child skips some: from A, C, D, E, removing A leaves
    // C, D, E, position 1 is now D, and removing it leaves C and E with position 2 past the end.
    // Hence "AD" and two left.
    EXPECT_EQ(Probe("Enumerate", {transform}),
              "all=ABCD before=" + outOfBounds + " after=" + outOfBounds + " reset=" + outOfBounds +
                  " again=True added=ABCDE destroyed=ACDE detached=AD left=2");
}

TEST_F(ScriptTransform, SiblingIndicesClampToFirstAndLast)
{
    struct Case
    {
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {-5, "0:BACD"}, {0, "0:BACD"}, {1, "1:ABCD"}, {2, "2:ACBD"}, {3, "3:ACDB"}, {99, "3:ACDB"},
    };
    for (const Case& testCase : cases)
    {
        // Each case needs a new family, because the call reorders the children. B starts at index
        // 1, so case 1 must leave the order as it was.
        Transform* parent = Make("Parent");
        Transform* second = nullptr;
        for (const char* name : {"A", "B", "C", "D"})
        {
            Transform* child = Make(name, parent);
            if (std::string(name) == "B")
                second = child;
        }
        // A value-type argument goes to the managed method by address, and the const case cannot
        // supply a non-const pointer, so a local copy does.
        int index = testCase.index;
        EXPECT_EQ(CallText("Probes", "Siblings", {Wrapper(second), &index}), testCase.expected) << index;
    }

    Transform* parent = Make("Parent");
    Transform* third = nullptr;
    for (const char* name : {"A", "B", "C", "D"})
    {
        Transform* child = Make(name, parent);
        if (std::string(name) == "C")
            third = child;
    }
    EXPECT_EQ(Probe("FirstLast", {third}), "CABD ABDC root=0");
}

TEST_F(ScriptTransform, FindFollowsPathsThroughChildrenAndParents)
{
    Transform* root = Make("Root");
    Make("A", root);
    // Two siblings share the name A and only the second has children. "A/B" therefore resolves
    // only if the search goes on to the next A after the first one fails to provide a B.
    Transform* secondA = Make("A", root);
    Transform* b = Make("B", secondA);
    Make("C", b);
    Make("D", root);

    struct Case
    {
        Transform* from;
        const char* path;
        const char* expected;
    };
    // An empty path gives the start itself, and a trailing slash changes nothing. A step above the
    // root ends in null even when more path follows, a leading slash starts from the top by the
    // root's name, and "AB" does not match the child A.
    const Case cases[] = {
        {root, "", "Root"},       {root, "A", "A"},       {root, "A/B", "B"},          {root, "A/B/C", "C"},
        {root, "D", "D"},         {root, "X", "null"},    {root, "A/X", "null"},       {root, "..", "null"},
        {root, "../A", "null"},   {root, "A/..", "Root"}, {b, "..", "A"},              {b, "../..", "Root"},
        {b, "../../D", "D"},      {b, "C", "C"},          {root, "/Root/A/B", "B"},    {root, "AB", "null"},
        {root, "A/", "A"},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(CallText("Probes", "Find", {Wrapper(testCase.from), Text(testCase.path)}), testCase.expected)
            << testCase.path;
    }
}

TEST_F(ScriptTransform, DetachChildrenKeepsWorldPosesAndSkipsRefusedChildren)
{
    Transform* transform = Make("T");
    transform->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    transform->SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f));
    // Created first so that it sits at index 0: a loop that keeps detaching the first child until
    // none is left would never get past it.
    Transform* dying = Make("Dying", transform);
    Transform* b = Make("B", transform);
    Transform* c = Make("C", transform);
    b->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    c->SetLocalPosition(Vector3f(0.0f, 0.0f, 1.0f));
    // Taken before the detach as the reference. With the parent turned 90 degrees about y, B
    // stands at (1,2,2) and C at (2,2,3), both unlike their local positions, so a detach that kept
    // local values would fail.
    const Vector3f bWorld = b->GetPosition();
    const Vector3f cWorld = c->GetPosition();

    // A child whose game object is going away cannot be re-parented; the
    // call must still end and detach the others.
    dying->GetGameObjectPtr()->MarkBeingDestroyed();
    EXPECT_EQ(Probe("DetachAll", {transform}), "1");
    EXPECT_EQ(transform->GetChild(0), dying);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(c->GetParent(), nullptr);
    ExpectNear(b->GetPosition(), bWorld, "B");
    ExpectNear(c->GetPosition(), cWorld, "C");
}

TEST_F(ScriptTransform, HasChangedTurnsTrueOnChangesOfAnAncestor)
{
    Transform* parent = Make("Parent");
    Transform* child = Make("Child", parent);
    // Parenting marked the child; clearing sticks until the parent moves.
    EXPECT_EQ(Probe("HasChanged", {parent, child}), "True False True True True");
}

TEST_F(ScriptTransform, GoneAndNullReceiversRaiseNullReference)
{
    Transform* dead = Make("Dead");
    ScriptingObjectHandle deadWrapper(Wrapper(dead));
    DestroyObjectImmediately(dead->GetGameObjectPtr(), true);
    // A destroyed receiver raises the exception with an empty message, while a true null reference
    // carries the runtime's standard text. The strings tell the two apart: five calls of the first
    // kind, then two of the second.
    const std::string gone = "NullReferenceException: ";
    const std::string none = "NullReferenceException: Object reference not set to an instance of an object";
    EXPECT_EQ(CallText("Probes", "DeadReceivers", {deadWrapper.Get()}),
              gone + " | " + gone + " | " + gone + " | " + gone + " | " + gone + " | " + none + " | " + none);
}
