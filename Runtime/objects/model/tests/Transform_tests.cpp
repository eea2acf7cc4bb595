/*
 * Exercises Transform through small hierarchies built by the fixture: local values, world pose,
 * change notifications, re-parenting, sibling order, path searches, repair of damaged links, and
 * transfer to and from a buffer. The usual path is to build objects, attach listeners, clear the
 * masks that setup recorded, run one operation, then compare the listener's recorded masks and the
 * parent's child list with exact expected lists. Cached world matrices are computed on purpose
 * before an operation so that their loss can be seen. Several tests break one side of a
 * parent/child link by hand, because the two sides are stored separately and must agree again
 * after a repair. Table-driven tests name the failing row with a scoped trace or a streamed
 * message.
 */
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/tests/TransformTestSupport.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
// Takes a snapshot of the child list in sibling order, so one comparison checks membership, order
// and duplicates together. Going through GetChild also resolves references that were read from a
// buffer and not used yet, which the transfer test relies on.
std::vector<Transform*> Children(Transform& t)
{
    std::vector<Transform*> children;
    for (int i = 0; i < t.GetChildCount(); ++i)
        children.push_back(t.GetChild(i));
    return children;
}

// Adds nothing to the fixture; it gives the tests below their suite name, since TEST_F uses the
// class name for that.
class TransformTest : public TransformFixture
{
};

// Local state.

TEST(TransformScaleKind, Classification)
{
    struct Case
    {
        Vector3f scale;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rows fix the tolerance and the edge cases. 1.00005 still counts as 1, and 2.00005 as
    // equal to 2. The odd flag follows the number of negative axes: (-1, -2, 3) has two and stays
    // unflagged, while (-1, -1, -1) has three and is flagged. Equal negative axes are still
    // non-uniform. All zeros are uniform, and a NaN on one axis must end up as non-uniform.
    const Case cases[] = {
        {{1, 1, 1}, NoScale},
        {{1, 1, 1.00005f}, NoScale},
        {{2, 2, 2}, UniformScale},
        {{2, 2, 2.00005f}, UniformScale},
        {{-1, -1, -1}, NonUniformScale | OddNegativeScale},
        {{1, 2, 3}, NonUniformScale},
        {{1, 2, -3}, NonUniformScale | OddNegativeScale},
        {{-1, -2, 3}, NonUniformScale},
        {{0, 0, 0}, UniformScale},
        {{nan, 1, 1}, NonUniformScale},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ComputeScaleTransformType(c.scale))
            << "(" << c.scale.x << ", " << c.scale.y << ", " << c.scale.z << ")";
}

TEST_F(TransformTest, ResetAndLocalSetters)
{
    Transform& t = MakeLooseTransform();
    EXPECT_EQ(Quaternionf::identity, t.GetLocalRotation());
    EXPECT_EQ(Vector3f::zero, t.GetLocalPosition());
    EXPECT_EQ(Vector3f::one, t.GetLocalScale());
    EXPECT_EQ(NoScale, t.GetLocalScaleKind());
    // A fresh transform starts out marked as changed, so tests that want to see the flag being set
    // have to clear it first.
    EXPECT_TRUE(t.GetHasChanged());

    // A zero quaternion has no direction to normalize, so the setter stores the identity instead
    // of dividing by a zero length.
    t.SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(Quaternionf::identity, t.GetLocalRotation());
    // The setter normalizes: (0, 0, 2, 0) has length 2 and is stored as (0, 0, 1, 0).
    t.SetLocalRotation(Quaternionf(0, 0, 2, 0));
    EXPECT_EQ(Quaternionf(0, 0, 1, 0), t.GetLocalRotation());

    // The combined setter must apply the same rules as the single ones: (0, 0, 0, 3) is normalized
    // to the identity, and the scale kind is worked out again, here with one negative axis out of
    // three unequal ones.
    t.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 3), Vector3f(1, 2, -3));
    EXPECT_EQ(Quaternionf::identity, t.GetLocalRotation());
    EXPECT_EQ(Vector3f(1, 2, 3), t.GetLocalPosition());
    EXPECT_EQ(NonUniformScale | OddNegativeScale, t.GetLocalScaleKind());
}

TEST_F(TransformTest, EulerAnglesRoundTripInDegrees)
{
    Transform& t = MakeLooseTransform();
    // The three angles differ, so a swapped axis or a different rotation order can't pass
    // unnoticed. The expected quaternion is built by hand below, with the factor 0.017453292
    // turning degrees into radians; the rightmost factor of the product acts first.
    t.SetLocalEulerAngles(Vector3f(30, 45, 60));
    EXPECT_TRUE(VectorsNear(Vector3f(30, 45, 60), t.GetLocalEulerAngles(), 1e-3f));
    // Z, then X, then Y.
    const Quaternionf expected = AxisAngleToQuaternion(Vector3f::yAxis, 45 * 0.017453292f) *
                                 AxisAngleToQuaternion(Vector3f::xAxis, 30 * 0.017453292f) *
                                 AxisAngleToQuaternion(Vector3f::zAxis, 60 * 0.017453292f);
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing the components.
    EXPECT_NEAR(1.0f, std::fabs(Dot(expected, t.GetLocalRotation())), 1e-6f);
}

// Change notification.

TEST_F(TransformTest, NotificationsCarryTheirMasks)
{
    struct Case
    {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so an operation can work
        // on nothing but the transform handed to it.
        void (*operation)(Transform& self);
        int expectedMask;
    };
    // Every row must produce exactly one notification, including operations that write several
    // values at once. Reset and AwakeAfterLoad run on a transform this test hasn't moved, and must
    // notify all the same.
    const Case cases[] = {
        {"SetLocalPosition", [](Transform& t) { t.SetLocalPosition(Vector3f(1, 0, 0)); }, PositionChanged},
        {"SetLocalRotation", [](Transform& t) { t.SetLocalRotation(Quaternionf(0, 1, 0, 1)); }, RotationChanged},
        {"SetLocalEulerAngles", [](Transform& t) { t.SetLocalEulerAngles(Vector3f(0, 10, 0)); }, RotationChanged},
        {"SetLocalScale", [](Transform& t) { t.SetLocalScale(Vector3f(2, 2, 2)); }, 0x0b},
        {"SetLocalTRS", [](Transform& t) { t.SetLocalTRS(Vector3f::one, Quaternionf::identity, Vector3f::one); }, 0x0b},
        {"SetPosition", [](Transform& t) { t.SetPosition(Vector3f(0, 5, 0)); }, PositionChanged},
        {"SetRotation", [](Transform& t) { t.SetRotation(Quaternionf(1, 0, 0, 1)); }, RotationChanged},
        {"SetPositionAndRotation",
         [](Transform& t) { t.SetPositionAndRotation(Vector3f::one, Quaternionf::identity); }, 3},
        {"RotateAround", [](Transform& t) { t.RotateAround(Vector3f::yAxis, 1.0f); }, RotationChanged},
        {"Reset", [](Transform& t) { t.Reset(); }, 0x2b},
        {"AwakeAfterLoad from code", [](Transform& t) { t.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad); },
         0x0b},
        {"SetAsFirstSibling", [](Transform& t) { t.SetAsFirstSibling(); }, ParentChanged},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets a new hierarchy, because the previous operation has already changed pose,
        // order or caches.
        Transform& parent = MakeTransform("parent");
        // Gives self something to move past. Without an older sibling, SetAsFirstSibling would
        // find self already first and send nothing.
        MakeTransform("older sibling", &parent);
        Transform& self = MakeTransform("self", &parent);
        Transform& child = MakeTransform("child", &self);
        TransformChangeListener& selfListener = Listen(self);
        TransformChangeListener& childListener = Listen(child);
        TransformChangeListener& parentListener = Listen(parent);
        // Drops whatever attaching the listeners and building the objects recorded, so that the
        // one-entry comparisons below see the operation alone.
        selfListener.m_Masks.clear();
        childListener.m_Masks.clear();
        // Fills the child's matrix cache. Otherwise the later check for an invalid cache would
        // also pass if the operation never touched it.
        Matrix4x4f warm;
        child.GetLocalToWorldMatrix(warm);

        c.operation(self);
        EXPECT_EQ(std::vector<int>{c.expectedMask}, selfListener.m_Masks);
        // Descendants get the same mask with PositionChanged added: turning or scaling an ancestor
        // can move the child's world position even though the ancestor itself stays in place. A
        // RotationChanged on self therefore arrives here as RotationChanged | PositionChanged.
        EXPECT_EQ(std::vector<int>{c.expectedMask | PositionChanged}, childListener.m_Masks);
        // Notifications travel down the hierarchy and not up, so changes to a child leave its
        // parent's listener untouched.
        EXPECT_TRUE(parentListener.m_Masks.empty());
        EXPECT_FALSE(child.IsCachedMatrixValid());
        EXPECT_TRUE(child.GetHasChanged());
    }
}

TEST_F(TransformTest, AwakeningInvalidatesTheSubtree)
{
    Transform& parent = MakeTransform("parent");
    Transform& child = MakeTransform("child", &parent);
    TransformChangeListener& listener = Listen(parent);
    Matrix4x4f warm;
    child.GetLocalToWorldMatrix(warm);
    listener.m_Masks.clear();
    // Cleared by hand so that the flag read below can only have been set by awakening the parent.
    child.SetHasChanged(false);

    // Read from a file: caches go, but nobody is told.
    parent.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(child.IsCachedMatrixValid());
    EXPECT_TRUE(child.GetHasChanged());
    EXPECT_TRUE(listener.m_Masks.empty());

    // The cache is filled again because the awakening above has already emptied it; the next call
    // would otherwise have nothing to drop.
    child.GetLocalToWorldMatrix(warm);
    parent.InvalidateCacheRecursive();
    EXPECT_FALSE(child.IsCachedMatrixValid());
    EXPECT_TRUE(listener.m_Masks.empty());
}

TEST_F(TransformTest, OnlyListeningGameObjectsAreTold)
{
    Transform& quiet = MakeTransform("quiet");
    // The wish for change messages and the supported-message mask both depend on what else sits on
    // the game object. With no listener there the transform reports neither.
    EXPECT_FALSE(quiet.GetSendTransformChanged());
    EXPECT_EQ(0, quiet.GetSupportedMessages());

    TransformChangeListener& listener = Listen(quiet);
    EXPECT_TRUE(quiet.GetSendTransformChanged());
    EXPECT_EQ(kSupportsTransformChanged, quiet.GetSupportedMessages());

    // Removing the listener clears the wish again.
    GameObject& gameObject = quiet.GetGameObject();
    // The listener is read again after this, so the removal has to detach the component from the
    // game object without destroying it.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&listener));
    EXPECT_FALSE(quiet.GetSendTransformChanged());
    listener.m_Masks.clear();
    quiet.SetLocalPosition(Vector3f::one);
    EXPECT_TRUE(listener.m_Masks.empty());
}

TEST_F(TransformTest, ParentChangeRechecksActivity)
{
    Transform& inactiveParent = MakeTransform("inactive parent");
    // IsActive takes the ancestors into account. SetParent has to work it out again in both
    // directions: the child goes inactive under this parent, and becomes active again when
    // detached because its own setting was never changed.
    inactiveParent.GetGameObject().Deactivate();
    Transform& child = MakeTransform("child");
    ASSERT_TRUE(child.GetGameObject().IsActive());

    ASSERT_TRUE(child.SetParent(&inactiveParent));
    EXPECT_FALSE(child.GetGameObject().IsActive());
    ASSERT_TRUE(child.SetParent(nullptr));
    EXPECT_TRUE(child.GetGameObject().IsActive());
}

// Re-parenting.

TEST_F(TransformTest, SetParentKeepsTheWorldPose)
{
    Transform& oldParent = MakeTransform("old");
    // Both parents have a uniform scale, so no shear arises and the world scale can be restored
    // exactly. Self has the world scale 2 * (1, 0.5, 1) = (2, 1, 2), which under the new parent's
    // 3 becomes a local scale of about (0.667, 0.333, 0.667).
    Pose(oldParent, Vector3f(1, 2, 3), Vector3f(10, 20, 30), Vector3f(2, 2, 2));
    Transform& first = MakeTransform("first", &oldParent);
    // Placed between two siblings, so that taking it out shows the remaining children keeping
    // their order.
    Transform& self = MakeTransform("self", &oldParent);
    Transform& last = MakeTransform("last", &oldParent);
    Pose(self, Vector3f(-1, 0, 4), Vector3f(0, 80, 0), Vector3f(1, 0.5f, 1));
    Transform& newParent = MakeTransform("new");
    Pose(newParent, Vector3f(5, 5, 5), Vector3f(-40, 0, 15), Vector3f(3, 3, 3));
    // An earlier child of the new parent, which shows that the moved transform is appended at the
    // end and not put in front.
    Transform& existing = MakeTransform("existing", &newParent);

    // The world pose is copied before the move; afterwards it can no longer be derived from the
    // old parent.
    const Vector3f position = self.GetPosition();
    const Quaternionf rotation = self.GetRotation();
    const Vector3f scale = self.GetWorldScaleLossy();
    TransformChangeListener& listener = Listen(self);
    listener.m_Masks.clear();

    ASSERT_TRUE(self.SetParent(&newParent));
    EXPECT_EQ(&newParent, self.GetParent());
    EXPECT_TRUE(VectorsNear(position, self.GetPosition(), 1e-4f));
    EXPECT_NEAR(1.0f, std::fabs(Dot(rotation, self.GetRotation())), 1e-5f);
    EXPECT_TRUE(VectorsNear(scale, self.GetWorldScaleLossy(), 1e-4f));
    EXPECT_EQ((std::vector<Transform*>{&existing, &self}), Children(newParent));
    EXPECT_EQ((std::vector<Transform*>{&first, &last}), Children(oldParent));
    // Each restoring setter notifies, then the parent change itself.
    EXPECT_EQ((std::vector<int>{RotationChanged, PositionChanged, 0x0b, ParentChanged}), listener.m_Masks);
}

TEST_F(TransformTest, SetParentModes)
{
    Transform& parent = MakeTransform("parent");
    parent.SetLocalPosition(Vector3f(10, 0, 0));
    Transform& a = MakeTransform("a", &parent);
    Transform& b = MakeTransform("b", &parent);
    Transform& other = MakeTransform("other");
    TransformChangeListener& listener = Listen(a);

    // Re-parenting under the current parent still moves to the end and notifies.
    listener.m_Masks.clear();
    ASSERT_TRUE(a.SetParent(&parent));
    EXPECT_EQ((std::vector<Transform*>{&b, &a}), Children(parent));
    // Only the last entry is compared, because this default mode keeps the world pose and its
    // restoring setters notify before the parent change does.
    EXPECT_EQ(ParentChanged, listener.m_Masks.back());

    // Local values kept: one notification with the whole pose.
    listener.m_Masks.clear();
    a.SetLocalPosition(Vector3f(1, 0, 0));
    // Drops the notification of the setter just above, leaving only what the re-parenting sends.
    listener.m_Masks.clear();
    // With no flags the local values stay and the world position may change: a keeps (1, 0, 0)
    // locally instead of compensating for its former parent's offset of 10.
    ASSERT_TRUE(a.SetParent(&other, 0));
    EXPECT_EQ(std::vector<int>{0x2b}, listener.m_Masks);
    EXPECT_EQ(Vector3f(1, 0, 0), a.GetLocalPosition());

    // Without notification nothing is restored or sent, but the caches go.
    Transform& grandchild = MakeTransform("grandchild", &a);
    listener.m_Masks.clear();
    Matrix4x4f warm;
    grandchild.GetLocalToWorldMatrix(warm);
    // The no-notify flag wins over keeping the world position. The local position stays (1, 0, 0),
    // so under the parent at x = 10 the world position becomes 11. The caches must still be
    // dropped, or the grandchild would go on returning a matrix that dates from the old parent.
    ASSERT_TRUE(a.SetParent(&parent, Transform::kWorldPositionStays | Transform::kDontNotifyTransformChanged));
    EXPECT_TRUE(listener.m_Masks.empty());
    EXPECT_EQ(Vector3f(1, 0, 0), a.GetLocalPosition());
    EXPECT_FALSE(a.IsCachedMatrixValid());
    EXPECT_FALSE(grandchild.IsCachedMatrixValid());
    // The grandchild has no offset of its own and lands on the same point as a, which shows that
    // its matrix is rebuilt through the new chain of parents.
    EXPECT_TRUE(VectorsNear(Vector3f(11, 0, 0), grandchild.GetLocalToWorldMatrix().GetPosition(), 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f(11, 0, 0), a.GetPosition(), 1e-6f));
}

// These refusals are silent: SetParent returns false, both sides of the existing links stay as
// they were, and neither a notification nor a report goes out. The first three rows would close a
// loop in the hierarchy, and the grandchild row shows that the check climbs the whole chain and
// not just one level.
TEST_F(TransformTest, SetParentRefusals)
{
    ReportCapture reports;
    Transform& root = MakeTransform("root");
    Transform& self = MakeTransform("self", &root);
    Transform& child = MakeTransform("child", &self);
    Transform& grandchild = MakeTransform("grandchild", &child);
    Transform& doomed = MakeTransform("doomed");
    // Marked but not yet destroyed, so the object can still be used both as a refused new parent
    // and as a refused mover.
    doomed.GetGameObject().MarkBeingDestroyed();
    TransformChangeListener& listener = Listen(self);
    listener.m_Masks.clear();

    struct Case
    {
        const char* name;
        Transform* mover;
        Transform* newParent;
    };
    const Case cases[] = {
        {"itself", &self, &self},
        {"a child", &self, &child},
        {"a grandchild", &self, &grandchild},
        {"under a destroyed game object", &self, &doomed},
        {"a destroyed game object", &doomed, &root},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.mover->SetParent(c.newParent));
    }
    EXPECT_EQ(&root, self.GetParent());
    EXPECT_EQ(std::vector<Transform*>{&self}, Children(root));
    EXPECT_EQ(std::vector<Transform*>{&child}, Children(self));
    EXPECT_EQ(nullptr, doomed.GetParent());
    EXPECT_TRUE(listener.m_Masks.empty());
    EXPECT_TRUE(reports.Entries().empty());
}

TEST_F(TransformTest, SetParentRefusedWhileTheParentIsBeingDeactivated)
{
    ReportCapture reports;
    Transform& parent = MakeTransform("parent");
    Transform& self = MakeTransform("self", &parent);
    Transform& elsewhere = MakeTransform("elsewhere");
    TransformChangeListener& listener = Listen(self);
    // Starts as true so that the test also fails if the callback never runs.
    bool accepted = true;
    // Calls SetParent from inside the parent's deactivation, while the hierarchy is being walked.
    // Changing the child list at that point would disturb the walk, so the call is refused, and
    // unlike the refusals above this one is reported as an error.
    listener.m_OnDeactivate = [&](int) { accepted = self.SetParent(&elsewhere); };

    parent.GetGameObject().Deactivate();
    EXPECT_FALSE(accepted);
    EXPECT_EQ(&parent, self.GetParent());
    const ReportCapture::Entry* report =
        reports.Find("Cannot change GameObject hierarchy while activating or deactivating the parent.");
    ASSERT_NE(nullptr, report);
    EXPECT_EQ(kLogModeError, report->mode);
    EXPECT_EQ(569, report->line);
    // The report points at the transform that was to be moved, not at the parent being
    // deactivated.
    EXPECT_EQ(self.GetInstanceID(), report->instanceID);
}

TEST_F(TransformTest, ReparentingUnderAFlatParentGivesZeroScale)
{
    Transform& flat = MakeTransform("flat");
    // One zero axis is enough. The parent's y and z are 1 and could be undone, yet the child's
    // whole local scale becomes zero, and no infinity comes from dividing by the zero on x.
    flat.SetLocalScale(Vector3f(0, 1, 1));
    Transform& self = MakeTransform("self");
    ASSERT_TRUE(self.SetParent(&flat));
    EXPECT_EQ(Vector3f::zero, self.GetLocalScale());
}

TEST_F(TransformTest, RectTransformHooksSurroundTheParentChange)
{
    struct RecordingHooks : RectTransformParentHooks
    {
        // Runs before the links change. It may overwrite the world position, and it fills a state
        // block that has to reach the second hook unchanged; writing bytes 0 and 15 checks the
        // block at both ends.
        void BeforeParentChange(Component& rect, Vector3f& worldPosition, RectTransformParentState& state) override
        {
            before = &rect;
            seenPosition = worldPosition;
            state.bytes[0] = 42;
            state.bytes[15] = 7;
            worldPosition = Vector3f(9, 8, 7);
        }
        void AfterParentChange(Component& rect, const Vector3f& worldPosition,
                               const RectTransformParentState& state) override
        {
            after = &rect;
            restoredPosition = worldPosition;
            stateSeen = state.bytes[0] == 42 && state.bytes[15] == 7;
        }
        Component* before = nullptr;
        Component* after = nullptr;
        Vector3f seenPosition = Vector3f::zero;
        Vector3f restoredPosition = Vector3f::zero;
        bool stateSeen = false;
    } hooks;
    // The hooks are installed globally while the object is a local of this test, so they have to
    // be taken out again before it goes out of scope.
    SetRectTransformParentHooks(&hooks);

    // Without a rect transform on the game object, a parent change must not call the hooks at all.
    Transform& plain = MakeTransform("plain");
    Transform& parent = MakeTransform("parent");
    ASSERT_TRUE(plain.SetParent(&parent));
    EXPECT_EQ(nullptr, hooks.before);

    Transform& self = MakeTransform("self");
    // Self has no parent yet, so its local position is also the world position that the first hook
    // should receive.
    self.SetLocalPosition(Vector3f(1, 2, 3));
    TestRectTransform* rect = ProduceObject<TestRectTransform>();
    Track(rect);
    self.GetGameObject().AddComponentInternal(*rect);
    ASSERT_TRUE(self.SetParent(&parent));
    SetRectTransformParentHooks(nullptr);

    EXPECT_EQ(rect, hooks.before);
    EXPECT_EQ(rect, hooks.after);
    EXPECT_EQ(Vector3f(1, 2, 3), hooks.seenPosition);
    EXPECT_TRUE(hooks.stateSeen);
    // The position the hook handed back is the one restored.
    EXPECT_EQ(Vector3f(9, 8, 7), hooks.restoredPosition);
    EXPECT_TRUE(VectorsNear(Vector3f(9, 8, 7), self.GetPosition(), 1e-5f));
}

// Hierarchy queries and sibling order.

TEST_F(TransformTest, HierarchyQueries)
{
    Transform& root = MakeTransform("root");
    Transform& a = MakeTransform("a", &root);
    Transform& b = MakeTransform("b", &root);
    Transform& leaf = MakeTransform("leaf", &b);

    EXPECT_EQ(&root, &leaf.GetRoot());
    EXPECT_EQ(&root, &root.GetRoot());
    EXPECT_EQ(2, leaf.GetDepth());
    EXPECT_EQ(0, root.GetDepth());
    // A transform counts as a child of itself, so callers who need a strict descendant must rule
    // out equality themselves. A null argument gives false.
    EXPECT_TRUE(leaf.IsChildOf(&leaf));
    EXPECT_TRUE(leaf.IsChildOf(&root));
    EXPECT_FALSE(leaf.IsChildOf(&a));
    EXPECT_FALSE(root.IsChildOf(&leaf));
    EXPECT_FALSE(root.IsChildOf(nullptr));
    // A transform without a parent has no sibling list to be found in, and reports index 0.
    EXPECT_EQ(0, root.GetSiblingIndex());
    EXPECT_EQ(1, b.GetSiblingIndex());
    EXPECT_EQ("b/leaf", leaf.GetTransformPath(&root));
    EXPECT_EQ("root/b/leaf", leaf.GetTransformPath(nullptr));
    // The path stops below the given ancestor. When that transform isn't an ancestor at all, as
    // with leaf's uncle a, the climb runs to the top and the result is the same as for null.
    EXPECT_EQ("root/b/leaf", leaf.GetTransformPath(&a));
    EXPECT_EQ("", root.GetTransformPath(&root));

    std::string path;
    // The separator is written only when the path already holds something, so the first name gets
    // no leading slash.
    AppendTransformPath(path, "x");
    AppendTransformPath(path, "y");
    EXPECT_EQ("x/y", path);
}

TEST_F(TransformTest, SiblingOrder)
{
    struct Case
    {
        const char* name;
        int mover;
        void (*operation)(Transform& t);
        std::vector<int> expectedOrder;
        bool notifies;
    };
    // Each expected order lists the original indices: {2, 0, 1} means that kid 2 now comes first.
    // Indices out of range are clamped, 5 to the end and -1 to the front. SetAsFirstSibling and
    // SetAsLastSibling stay silent when nothing moves, whereas SetSiblingIndex notifies even for
    // the index already held.
    const Case cases[] = {
        {"last to first", 2, [](Transform& t) { t.SetAsFirstSibling(); }, {2, 0, 1}, true},
        {"first already first", 0, [](Transform& t) { t.SetAsFirstSibling(); }, {0, 1, 2}, false},
        {"first to last", 0, [](Transform& t) { t.SetAsLastSibling(); }, {1, 2, 0}, true},
        {"last already last", 2, [](Transform& t) { t.SetAsLastSibling(); }, {0, 1, 2}, false},
        {"index beyond the end", 0, [](Transform& t) { t.SetSiblingIndex(5); }, {1, 2, 0}, true},
        {"negative index", 1, [](Transform& t) { t.SetSiblingIndex(-1); }, {1, 0, 2}, true},
        {"middle index", 2, [](Transform& t) { t.SetSiblingIndex(1); }, {0, 2, 1}, true},
        {"same middle index", 1, [](Transform& t) { t.SetSiblingIndex(1); }, {0, 1, 2}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& parent = MakeTransform("parent");
        Transform* kids[3] = {&MakeTransform("0", &parent), &MakeTransform("1", &parent), &MakeTransform("2", &parent)};
        // Only the moved transform gets a listener, so the recorded masks belong to the mover and
        // not to the siblings that shift around it.
        TransformChangeListener& listener = Listen(*kids[c.mover]);
        listener.m_Masks.clear();

        c.operation(*kids[c.mover]);
        std::vector<Transform*> expected;
        for (int index : c.expectedOrder)
            expected.push_back(kids[index]);
        EXPECT_EQ(expected, Children(parent));
        EXPECT_EQ(c.notifies ? std::vector<int>{ParentChanged} : std::vector<int>{}, listener.m_Masks);
    }

    // Without a parent, or as an only child, nothing happens.
    Transform& root = MakeTransform("root");
    root.SetSiblingIndex(3);
    root.SetAsFirstSibling();
    root.SetAsLastSibling();
    Transform& only = MakeTransform("only", &root);
    TransformChangeListener& listener = Listen(only);
    listener.m_Masks.clear();
    only.SetAsFirstSibling();
    only.SetAsLastSibling();
    EXPECT_TRUE(listener.m_Masks.empty());
}

// RemoveFromParent changes one side of the link only: the parent's list loses the entry while the
// child still names its parent. Callers have to set the child's side themselves.
TEST_F(TransformTest, RemoveFromParentKeepsTheParentLink)
{
    Transform& parent = MakeTransform("parent");
    Transform& a = MakeTransform("a", &parent);
    Transform& b = MakeTransform("b", &parent);
    Transform& c = MakeTransform("c", &parent);

    b.RemoveFromParent();
    EXPECT_EQ((std::vector<Transform*>{&a, &c}), Children(parent));
    EXPECT_EQ(&parent, b.GetParent());
    c.RemoveFromParent();
    // The second removal finds no entry for b and must leave the list alone, so a stays.
    b.RemoveFromParent();
    EXPECT_EQ(std::vector<Transform*>{&a}, Children(parent));
    // Put back so the fixture's objects stay consistent.
    b.SetParentInternal(nullptr);
    c.SetParentInternal(nullptr);
}

// Searches.

TEST_F(TransformTest, FindByPath)
{
    Transform& root = MakeTransform("root");
    Transform& firstA = MakeTransform("a", &root);
    MakeTransform("c", &firstA);
    Transform& secondA = MakeTransform("a", &root);
    Transform& b = MakeTransform("b", &secondA);
    Transform& dotted = MakeTransform(".hidden", &root);

    struct Case
    {
        const char* path;
        Transform* from;
        Transform* expected;
    };
    // Children with the same name are tried in turn: "a/b" fails in the first a, which has only c,
    // and succeeds in the second. Names match whole and by case, so "A" and "ab" find nothing. A
    // trailing slash is ignored, an empty path gives the start itself, and ".hidden" must not be
    // taken for a step up. Climbing above the root gives null.
    const Case cases[] = {
        {"", &b, &b},
        {"a", &root, &firstA},
        {"a/b", &root, &b},
        {"a/c", &root, firstA.GetChild(0)},
        {"a/", &root, &firstA},
        {"..", &b, &secondA},
        {"../..", &b, &root},
        {"../../a/b", &b, &b},
        {"..", &root, nullptr},
        {"../a", &root, nullptr},
        {".hidden", &root, &dotted},
        {"A", &root, nullptr},
        {"a/b/c", &root, nullptr},
        {"ab", &root, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.from->FindByPath(c.path)) << "\"" << c.path << "\"";
}

TEST_F(TransformTest, FindByPathGivesUpOnRunawayNesting)
{
    Transform& root = MakeTransform("root");
    Transform& a = MakeTransform("a", &root);
    // Every "a/.." pair nests two more calls.
    auto zigzag = [](int pairs) {
        // Builds for example "a/../a" for one pair. However long the path is, it ends at the same
        // child, so only the nesting depth varies.
        std::string path;
        for (int i = 0; i < pairs; ++i)
            path += "a/../";
        return path + "a";
    };
    // 900 pairs nest about 1800 calls, which has to stay below the limit. The temporary string
    // lives until the end of the full expression, so the pointer from c_str() is valid during the
    // search.
    EXPECT_EQ(&a, root.FindByPath(zigzag(900).c_str()));
    // Half the limit plus one pair, at two calls each, is above the limit whether it is even or
    // odd. The search then returns null although the path itself is valid.
    EXPECT_EQ(nullptr, root.FindByPath(zigzag(Transform::kMaxFindByPathDepth / 2 + 1).c_str()));
    // The counter is back at rest afterwards.
    EXPECT_EQ(&a, root.FindByPath(zigzag(900).c_str()));
}

TEST_F(TransformTest, FindGameObjectByPath)
{
    Transform& camera = MakeTransform("Camera");
    Transform& lens = MakeTransform("Lens", &camera);
    // A root whose name is only the beginning of "Camera", so a comparison that stops early would
    // pick the wrong object.
    MakeTransform("Cam");
    Transform& holder = MakeTransform("holder");
    // A nested A with a child B, created before the root pair of the same names. "/A/B" must pass
    // it over and start from the roots.
    Transform& nestedA = MakeTransform("A", &holder);
    MakeTransform("B", &nestedA);
    Transform& rootA = MakeTransform("A");
    Transform& rootB = MakeTransform("B", &rootA);
    Transform& hidden = MakeTransform("Hidden");
    hidden.GetGameObject().Deactivate();

    EXPECT_EQ(&lens, FindGameObjectByPath("Camera/Lens"));
    EXPECT_EQ(&camera, FindGameObjectByPath("/Camera"));
    EXPECT_EQ(&rootB, FindGameObjectByPath("/A/B"));
    EXPECT_EQ(&rootA, FindGameObjectByPath("/A"));
    EXPECT_EQ(nullptr, FindGameObjectByPath("Camera/Missing"));
    // Inactive game objects are left out of this search, although the object exists and is a root.
    EXPECT_EQ(nullptr, FindGameObjectByPath("Hidden"));
    // A lone slash and an empty path name nothing and give null. This differs from the search on a
    // transform, where an empty path gives the start itself.
    EXPECT_EQ(nullptr, FindGameObjectByPath("/"));
    EXPECT_EQ(nullptr, FindGameObjectByPath(""));
    // A relative search falls back on the roots for a leading "/".
    EXPECT_EQ(&lens, lens.FindByPath("/Camera/Lens"));

    // Without the leading "/", a nested game object of that name also counts.
    nestedA.GetGameObject().SetName("OnlyNested");
    EXPECT_EQ(&nestedA, FindGameObjectByPath("OnlyNested"));
    EXPECT_EQ(nullptr, FindGameObjectByPath("/OnlyNested"));
}

// The start is tested first, then each child's whole subtree before the next sibling. The "target"
// below a is therefore found before the one directly under root, though it lies deeper. Names must
// match in full.
TEST_F(TransformTest, FindDescendantByNameIsPreOrder)
{
    Transform& root = MakeTransform("root");
    Transform& a = MakeTransform("a", &root);
    Transform& deep = MakeTransform("target", &a);
    MakeTransform("target", &root);
    EXPECT_EQ(&root, root.FindDescendantByName("root"));
    EXPECT_EQ(&deep, root.FindDescendantByName("target"));
    EXPECT_EQ(nullptr, root.FindDescendantByName("targe"));
}

TEST_F(TransformTest, BroadcastReachesTheWholeSubtree)
{
    Transform& root = MakeTransform("root");
    Transform& a = MakeTransform("a", &root);
    Transform& a1 = MakeTransform("a1", &a);
    Transform& b = MakeTransform("b", &root);
    // Broadcasting the transform message by hand makes these listeners record its integer, so each
    // list shows how often its object was reached.
    for (Transform* t : {&root, &a, &a1, &b})
        Listen(*t).m_Masks.clear();

    MessageData data = MessageData::FromInt(77);
    // Starting at b reaches b alone; the second broadcast from root reaches all four. That is why
    // b ends up with two entries and the others with one.
    b.BroadcastEngineMessage(kOnTransformChanged, data);
    root.BroadcastEngineMessage(kOnTransformChanged, data);
    auto masksOf = [](Transform& t) {
        return t.GetGameObject().QueryComponent<TransformChangeListener>()->m_Masks;
    };
    EXPECT_EQ(std::vector<int>{77}, masksOf(root));
    EXPECT_EQ(std::vector<int>{77}, masksOf(a1));
    EXPECT_EQ((std::vector<int>{77, 77}), masksOf(b));
}

// Repairs of loaded data.

TEST_F(TransformTest, CheckConsistencyRepairsChildLists)
{
    ReportCapture reports;
    Transform& parent = MakeTransform("parent");
    Transform& c1 = MakeTransform("c1", &parent);
    Transform& c2 = MakeTransform("c2", &parent);
    Transform& stranger = MakeTransform("stranger");
    Transform& strangersParent = MakeTransform("strangers parent");
    // Sets only the child's side of the link, so the entry in the other parent's list has to be
    // added by hand. The stranger is then correctly linked elsewhere, and the slot added to parent
    // below is the wrong one.
    stranger.SetParentInternal(&strangersParent);
    strangersParent.GetChildrenInternal().push_back(&stranger);

    // The list is damaged directly, past SetParent, and becomes c1, c2, c1, an ID with no object,
    // stranger, c1. The repair must reduce it to c1, c2 without changing the order of the good
    // entries.
    Transform::TransformComList& slots = parent.GetChildrenInternal();
    slots.push_back(LazyPtr<Transform>::FromInstanceID(c1.GetInstanceID()));
    slots.push_back(LazyPtr<Transform>::FromInstanceID(-987654));
    slots.push_back(&stranger);
    slots.push_back(&c1);

    parent.CheckConsistency();
    EXPECT_EQ((std::vector<Transform*>{&c1, &c2}), Children(parent));

    const ReportCapture::Entry* twice = reports.Find("linked multiple times");
    ASSERT_NE(nullptr, twice);
    // c1 is listed three times, yet the duplicate is reported once per child and not once per
    // surplus entry.
    EXPECT_EQ(1, reports.Count("linked multiple times"));
    EXPECT_EQ("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
              twice->message);
    EXPECT_EQ(1747, twice->line);
    EXPECT_EQ(c1.GetInstanceID(), twice->instanceID);

    const ReportCapture::Entry* missing = reports.Find("CheckConsistency: Transform child can't be loaded");
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ(1704, missing->line);
    // There is no child object to name for an entry that can't be loaded, so this report carries
    // the parent's ID; the other two carry the child's.
    EXPECT_EQ(parent.GetInstanceID(), missing->instanceID);

    const ReportCapture::Entry* foreign = reports.Find("CheckConsistency: Transform child has another parent");
    ASSERT_NE(nullptr, foreign);
    EXPECT_EQ(1728, foreign->line);
    EXPECT_EQ(stranger.GetInstanceID(), foreign->instanceID);
    EXPECT_EQ(kLogModeError, foreign->mode);
    EXPECT_EQ(3u, reports.Entries().size());
}

TEST_F(TransformTest, CheckConsistencyRepairsValuesAndTheParentLink)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Transform& parent = MakeTransform("parent");
    Transform& self = MakeTransform("self");
    // Only the broken components are replaced, with zero: (1, NaN, 3) becomes (1, 0, 3) and
    // (infinity, 2, 2) becomes (0, 2, 2). The scale kind has to follow the repaired values.
    self.SetLocalTRS(Vector3f(1, nan, 3), Quaternionf(0, 0, 0, 2), Vector3f(inf, 2, 2));
    // The child names its parent, but the parent doesn't list it. The check must add the missing
    // entry.
    self.SetParentInternal(&parent);

    self.CheckConsistency();
    EXPECT_EQ(Vector3f(1, 0, 3), self.GetLocalPosition());
    EXPECT_EQ(Vector3f(0, 2, 2), self.GetLocalScale());
    EXPECT_EQ(NonUniformScale, self.GetLocalScaleKind());
    EXPECT_EQ(Quaternionf::identity, self.GetLocalRotation());
    EXPECT_EQ(std::vector<Transform*>{&self}, Children(parent));

    // A rotation that was all NaN ends up as the identity.
    self.SetLocalTRS(Vector3f::zero, Quaternionf::identity, Vector3f::one);
    // The setters normalize what they are given, so the bad value is written straight into the
    // stored rotation, as loading could leave it.
    Quaternionf& rotation = const_cast<Quaternionf&>(self.GetLocalRotation());
    rotation = Quaternionf(nan, nan, nan, nan);
    self.CheckConsistency();
    EXPECT_EQ(Quaternionf::identity, self.GetLocalRotation());
    // A second check finds the link complete and must not add the child again.
    EXPECT_EQ(std::vector<Transform*>{&self}, Children(parent));
}

TEST_F(TransformTest, SecondTransformOfAGameObjectMovesToAnOrphan)
{
    ReportCapture reports;
    Transform& parent = MakeTransform("parent");
    parent.SetLocalPosition(Vector3f(0, 10, 0));
    Transform& self = MakeTransform("self", &parent);
    Transform& extra = MakeTransform("extra holder", &parent);
    extra.SetLocalPosition(Vector3f(1, 2, 3));
    GameObject& holder = extra.GetGameObject();
    // The loaded data listed two transforms on self's game object.
    holder.RemoveComponentAtIndex(holder.GetComponentIndex(&extra));
    GameObject& gameObject = self.GetGameObject();
    // Puts a second transform on the game object. The first one, self, is expected to stay, and
    // the appended one to be moved out.
    gameObject.AppendComponent(extra);

    gameObject.CheckConsistency();
    EXPECT_EQ(1, gameObject.CountDerivedComponents(ClassID(Transform)));
    EXPECT_EQ(&self, gameObject.GetTransformPtr());
    GameObject* orphan = extra.GetGameObjectPtr();
    ASSERT_NE(nullptr, orphan);
    // The repair created this game object rather than the fixture, so the test has to register it
    // itself.
    Track(orphan);
    EXPECT_NE(&gameObject, orphan);
    EXPECT_STREQ("!! ORPHAN TRANSFORM !!", orphan->GetName());
    EXPECT_EQ(&extra, orphan->GetTransformPtr());
    EXPECT_EQ(nullptr, extra.GetParent());
    EXPECT_EQ(std::vector<Transform*>{&self}, Children(parent));
    // The extra transform is detached but keeps its world position: (1, 2, 3) under a parent at
    // (0, 10, 0) becomes (1, 12, 3) without a parent.
    EXPECT_TRUE(VectorsNear(Vector3f(1, 12, 3), extra.GetPosition(), 1e-5f));
    EXPECT_EQ(1, reports.Count("Object has multiple transform components. Created dummy GameObject and added "
                               "transform to it!"));
}

// Transfer.

TEST_F(TransformTest, TransferRoundTripResolvesTheLinks)
{
    Transform& parent = MakeTransform("parent");
    Transform& self = MakeTransform("self", &parent);
    Transform& c1 = MakeTransform("c1", &self);
    Transform& c2 = MakeTransform("c2", &self);
    self.SetLocalTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), Vector3f(2, 2, -2));

    dynamic_array<UInt8> buffer;
    WriteObjectToBuffer(self, buffer);
    Transform& copy = MakeLooseTransform();
    ReadObjectFromBuffer(copy, buffer);

    EXPECT_EQ(self.GetLocalPosition(), copy.GetLocalPosition());
    EXPECT_EQ(self.GetLocalRotation(), copy.GetLocalRotation());
    EXPECT_EQ(self.GetLocalScale(), copy.GetLocalScale());
    // The scale kind isn't among the stored fields, so reading must work it out from the scale.
    // (2, 2, -2) has one negative axis and gives both flags.
    EXPECT_EQ(NonUniformScale | OddNegativeScale, copy.GetLocalScaleKind());
    EXPECT_EQ(&self.GetGameObject(), copy.GetGameObjectPtr());
    // Read references stay unresolved until first use.
    EXPECT_FALSE(copy.GetChildrenInternal()[0].IsResolved());
    // Listing the children resolves the references, so the check for an unresolved entry has to
    // come before this line and the check for a resolved one after it.
    EXPECT_EQ((std::vector<Transform*>{&c1, &c2}), Children(copy));
    EXPECT_TRUE(copy.GetChildrenInternal()[0].IsResolved());
    EXPECT_EQ(&parent, copy.GetParent());
    // Detach the copy again: it only borrowed the links.
    copy.GetChildrenInternal().clear();
    // Clears only the copy's own side. The parent never listed the copy, so nothing has to be
    // removed there.
    copy.SetParentInternal(nullptr);
    copy.SetGameObjectInternal(nullptr);
}

TEST_F(TransformTest, TransferBetweenLiveObjectsKeepsTheHierarchy)
{
    Transform& parent = MakeTransform("parent");
    Transform& self = MakeTransform("self", &parent);
    MakeTransform("child", &self);
    self.SetLocalPosition(Vector3f(4, 5, 6));
    Transform& otherParent = MakeTransform("other parent");
    Transform& target = MakeTransform("target", &otherParent);
    Transform& targetChild = MakeTransform("target child", &target);

    dynamic_array<UInt8> buffer;
    WriteObjectToBuffer(self, buffer, kPerformCopyBetweenObjects);
    // With this flag the local values are copied, but the target keeps its own parent and
    // children. The plain round trip above takes over the links as well.
    ReadObjectFromBuffer(target, buffer, kPerformCopyBetweenObjects);
    EXPECT_EQ(Vector3f(4, 5, 6), target.GetLocalPosition());
    EXPECT_EQ(&otherParent, target.GetParent());
    EXPECT_EQ(std::vector<Transform*>{&targetChild}, Children(target));
}

TEST_F(TransformTest, TypeTreeNamesTheStoredFields)
{
    Transform& t = MakeLooseTransform();
    TypeTree tree;
    GenerateTypeTree(t, tree);

    struct Field
    {
        const char* path;
        const char* type;
    };
    const Field fields[] = {
        {"m_GameObject", "PPtr<GameObject>"},
        {"m_LocalRotation", "Quaternionf"},
        {"m_LocalRotation.w", "float"},
        {"m_LocalPosition", "Vector3f"},
        {"m_LocalScale", "Vector3f"},
        {"m_LocalScale.z", "float"},
        {"m_Children", "vector"},
        {"m_Father", "PPtr<Transform>"},
        {"m_Father.m_PathID", "int"},
    };
    for (const Field& field : fields)
    {
        const TypeTree* node = tree.FindByPath(field.path);
        ASSERT_NE(nullptr, node) << field.path;
        EXPECT_EQ(field.type, std::string(node->m_Type.c_str())) << field.path;
    }
    // Only this one bit is compared, so other flags on the field are free to differ.
    EXPECT_EQ(0x800u, tree.FindByPath("m_LocalScale")->m_MetaFlag & 0x800u);
    // The count is asserted before the walk below, which steps an iterator once for each of the
    // six names and would run past the end of a shorter list. The walk also fixes the order in
    // which the fields are stored.
    ASSERT_EQ(6u, tree.m_Children.size());
    auto it = tree.m_Children.begin();
    for (const char* name :
         {"m_GameObject", "m_LocalRotation", "m_LocalPosition", "m_LocalScale", "m_Children", "m_Father"})
    {
        EXPECT_EQ(name, std::string((it++)->m_Name.c_str()));
    }
}

// Collecting from a transform follows the links to its children but not the one to its parent.
// Starting at a subtree therefore gathers what lies below it without pulling in the rest of the
// hierarchy above.
TEST_F(TransformTest, ChildrenAreStrongReferencesAndTheFatherIsNot)
{
    Transform& parent = MakeTransform("parent");
    Transform& self = MakeTransform("self", &parent);
    Transform& child = MakeTransform("child", &self);

    std::set<int> ids;
    CollectReferencedObjects(self, ids);
    EXPECT_EQ(1u, ids.count(child.GetInstanceID()));
    EXPECT_EQ(0u, ids.count(parent.GetInstanceID()));
}
} // namespace
