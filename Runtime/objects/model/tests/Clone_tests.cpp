/*
 * Clones hierarchies, single components and assets, and checks which references move to the
 * copies, what state is kept and how the clones are awakened. HierarchyCloneTest builds a source
 * tree whose probes refer to objects inside and outside it; its tests clone from that tree and
 * compare both sides by instance ID, name and pose. Each clone is tracked so that the fixture's
 * destructor destroys it along with the sources. AwakeClones and TempRemapTable are also tested
 * directly, since awakening and remapping both work from the table's pairs of source and clone.
 */
#include "Runtime/objects/model/ObjectCloning.h"
#include "Runtime/objects/model/tests/CloneTestSupport.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// A root with three children A, B, C (A has a grandchild D). A's probe points
// at its sibling B, B's probe at the root, C's probe at a game object outside
// the hierarchy; every probe also points at an outside asset.
class HierarchyCloneTest : public CloneFixture
{
protected:
    // The children are added in the order A, B, C, which the tests rely on when they address
    // clones by index 0, 1, 2. root and outside are made without a parent and so are tracked; the
    // rest are destroyed through root.
    HierarchyCloneTest()
        : root(MakeGameObject("Root")), a(MakeGameObject("A", &TransformOf(root))),
          b(MakeGameObject("B", &TransformOf(root))), c(MakeGameObject("C", &TransformOf(root))),
          d(MakeGameObject("D", &TransformOf(a))), outside(MakeGameObject("Outside"))
    {
        asset = ProduceObject<CloneTestAsset>();
        asset->SetName("Shared");
        Track(asset);

        // The poses and the scale differ per object, so a clone that took the wrong source's
        // transform would fail the comparison.
        TransformOf(a).SetLocalPosition(Vector3f(1, 2, 3));
        TransformOf(b).SetLocalPosition(Vector3f(-4, 0, 0.5f));
        TransformOf(c).SetLocalScale(Vector3f(2, 2, 2));
        TransformOf(d).SetLocalPosition(Vector3f(0, 7, 0));

        probeA = &Add<CloneProbe>(a);
        probeA->m_Value = 11;
        probeA->m_Target = &b;
        probeA->m_Asset = asset;
        probeB = &Add<CloneProbe>(b);
        probeB->m_Value = 22;
        probeB->m_Target = &root;
        probeB->m_Asset = asset;
        probeC = &Add<CloneProbe>(c);
        probeC->m_Target = &outside;
    }

    // The index has to be below the child count, as the returned transform is used at once.
    GameObject& Child(GameObject& gameObject, int index)
    {
        return TransformOf(gameObject).GetChild(index)->GetGameObject();
    }

    // The references are initialized in this order whatever the constructor's list says: root has
    // to come before a, b and c, and a before d, because a child needs its parent's transform.
    GameObject& root;
    GameObject& a;
    GameObject& b;
    GameObject& c;
    GameObject& d;
    GameObject& outside;
    CloneTestAsset* asset = nullptr;
    CloneProbe* probeA = nullptr;
    CloneProbe* probeB = nullptr;
    CloneProbe* probeC = nullptr;
};

// For clones made from a component: CloneObject then returns the matching component, not the game
// object, so this goes from it to the new root. The cast is unchecked, so the argument has to be a
// component.
GameObject& GameObjectOf(Object* clone)
{
    return *static_cast<Component*>(clone)->GetGameObjectPtr();
}

TEST_F(HierarchyCloneTest, ReferencesInsideTheHierarchyPointAtTheClonesAndOthersStay)
{
    Object* made = CloneObject(root);
    ASSERT_NE(made, nullptr);
    GameObject& clone = static_cast<GameObject&>(*made);
    Track(&clone);

    ASSERT_EQ(TransformOf(clone).GetChildCount(), 3);
    GameObject& cloneA = Child(clone, 0);
    GameObject& cloneB = Child(clone, 1);
    GameObject& cloneC = Child(clone, 2);
    CloneProbe* clonedProbeA = cloneA.QueryComponent<CloneProbe>();
    CloneProbe* clonedProbeB = cloneB.QueryComponent<CloneProbe>();
    CloneProbe* clonedProbeC = cloneC.QueryComponent<CloneProbe>();
    ASSERT_TRUE(clonedProbeA && clonedProbeB && clonedProbeC);
    EXPECT_NE(clonedProbeA, probeA);

    // Sibling and parent references follow the copy; outside ones do not.
    EXPECT_EQ(clonedProbeA->m_Target.GetInstanceID(), cloneB.GetInstanceID());
    EXPECT_EQ(clonedProbeB->m_Target.GetInstanceID(), clone.GetInstanceID());
    EXPECT_EQ(clonedProbeC->m_Target.GetInstanceID(), outside.GetInstanceID());
    EXPECT_EQ(clonedProbeA->m_Asset.GetInstanceID(), asset->GetInstanceID());
    EXPECT_EQ(clonedProbeA->m_Value, 11);
    EXPECT_EQ(clonedProbeB->m_Value, 22);

    // The sources are untouched.
    EXPECT_EQ(probeA->m_Target.GetInstanceID(), b.GetInstanceID());
    EXPECT_EQ(probeB->m_Target.GetInstanceID(), root.GetInstanceID());
}

TEST_F(HierarchyCloneTest, StructureNamesAndLocalPosesAreKept)
{
    GameObject& clone = static_cast<GameObject&>(*CloneObject(root));
    Track(&clone);

    EXPECT_STREQ(clone.GetName(), "Root(Clone)");
    EXPECT_EQ(TransformOf(clone).GetParent(), nullptr);
    const char* const names[] = {"A", "B", "C"};
    GameObject* sources[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
    {
        GameObject& child = Child(clone, i);
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(child.GetName(), names[i]);
        EXPECT_NE(&child, sources[i]);
        EXPECT_EQ(TransformOf(child).GetParent(), &TransformOf(clone));
        EXPECT_EQ(TransformOf(child).GetLocalPosition(), TransformOf(*sources[i]).GetLocalPosition());
        EXPECT_EQ(TransformOf(child).GetLocalScale(), TransformOf(*sources[i]).GetLocalScale());
        ASSERT_EQ(child.GetComponentCount(), sources[i]->GetComponentCount());
        for (int k = 0; k < child.GetComponentCount(); ++k)
        {
            EXPECT_EQ(child.GetComponentClassIDAtIndex(k), sources[i]->GetComponentClassIDAtIndex(k));
            // The copied component has to link back to the cloned child and not to the source's
            // game object.
            EXPECT_EQ(child.GetComponentAtIndex(k).GetGameObjectPtr(), &child);
        }
    }
    GameObject& grandchild = Child(Child(clone, 0), 0);
    EXPECT_STREQ(grandchild.GetName(), "D");
    EXPECT_EQ(TransformOf(grandchild).GetLocalPosition(), Vector3f(0, 7, 0));
}

TEST_F(HierarchyCloneTest, CloningAComponentClonesItsWholeGameObjectAsARoot)
{
    // Moves the parent so that A's world position becomes (101, 2, 3). The clone has no parent, so
    // its position (1, 2, 3) tells the kept local pose from the world pose.
    TransformOf(root).SetLocalPosition(Vector3f(100, 0, 0));
    Object* made = CloneObject(*probeA);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetClassID(), ClassID_CloneProbe);
    GameObject& clone = GameObjectOf(made);
    Track(&clone);

    EXPECT_NE(&clone, &a);
    EXPECT_STREQ(clone.GetName(), "A(Clone)");
    EXPECT_EQ(TransformOf(clone).GetParent(), nullptr);
    // Without the parent the source's local pose is the world pose.
    EXPECT_EQ(TransformOf(clone).GetPosition(), Vector3f(1, 2, 3));
    ASSERT_EQ(TransformOf(clone).GetChildCount(), 1);
    EXPECT_STREQ(Child(clone, 0).GetName(), "D");
    // B lies outside the cloned set now.
    EXPECT_EQ(static_cast<CloneProbe*>(made)->m_Target.GetInstanceID(), b.GetInstanceID());
}

TEST_F(HierarchyCloneTest, CloneWithPosePlacesTheRoot)
{
    const Vector3f position(5, -6, 7);
    // A quarter turn about the y axis, which takes A's local position (1, 2, 3) to (3, 2, -1);
    // added to the root's (5, -6, 7) this gives the child's world position (8, -4, 6) checked
    // below.
    const Quaternionf rotation = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f);
    GameObject& clone = static_cast<GameObject&>(*CloneObjectWithPose(root, position, rotation));
    Track(&clone);

    EXPECT_STREQ(clone.GetName(), "Root(Clone)");
    const Vector3f placed = TransformOf(clone).GetPosition();
    const Quaternionf turned = TransformOf(clone).GetRotation();
    EXPECT_NEAR(placed.x, 5, 1e-5f);
    EXPECT_NEAR(placed.y, -6, 1e-5f);
    EXPECT_NEAR(placed.z, 7, 1e-5f);
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1
    // instead of the components one by one.
    EXPECT_NEAR(std::fabs(turned.x * rotation.x + turned.y * rotation.y + turned.z * rotation.z + turned.w * rotation.w),
                1.0f, 1e-5f);
    // The children keep their local poses and move with the root.
    GameObject& cloneA = Child(clone, 0);
    EXPECT_EQ(TransformOf(cloneA).GetLocalPosition(), Vector3f(1, 2, 3));
    const Vector3f childWorld = TransformOf(cloneA).GetPosition();
    EXPECT_NEAR(childWorld.x, 5 + 3, 1e-4f);
    EXPECT_NEAR(childWorld.y, -6 + 2, 1e-4f);
    EXPECT_NEAR(childWorld.z, 7 - 1, 1e-4f);
}

TEST_F(HierarchyCloneTest, ClonesAwakeOnceWithMode4AndFollowTheSourcesActivity)
{
    c.SetActive(false);
    GameObject& clone = static_cast<GameObject&>(*CloneObject(root));
    Track(&clone);

    CloneProbe* clonedProbeA = Child(clone, 0).QueryComponent<CloneProbe>();
    // Transfer does not pass this list on, so the clone starts with an empty one and a single
    // entry means a single awakening.
    EXPECT_EQ(clonedProbeA->m_AwakeModes, std::vector<int>{kInstantiateOrCreateFromCodeAwakeFromLoad});
    EXPECT_TRUE(clone.IsActive());
    EXPECT_TRUE(Child(clone, 0).IsActive());
    EXPECT_TRUE(Child(clone, 0).GetActiveListNode().IsInList());
    EXPECT_FALSE(Child(clone, 2).IsSelfActive());
    EXPECT_FALSE(Child(clone, 2).IsActive());
}

TEST_F(HierarchyCloneTest, UnloadableAndRepeatedLinksAreLeftOut)
{
    // A child slot naming no object, a component slot naming no object, and B
    // linked a second time (broken data).
    Transform::TransformComList& children = TransformOf(root).GetChildrenInternal();
    // -999998 here and -999996 below belong to no object, so resolving these links gives null.
    children.push_back(LazyPtr<Transform>::FromInstanceID(-999998));
    // B now fills two of the five child slots; the clone has to end up with three children, one
    // each for A, B and C.
    children.push_back(LazyPtr<Transform>(&TransformOf(b)));
    GameObject::ComponentPair missing;
    missing.classID = ClassID_CloneProbe;
    missing.component = LazyPtr<Component>::FromInstanceID(-999996);
    root.GetComponentContainerInternal().push_back(missing);

    GameObject* clone = static_cast<GameObject*>(CloneObject(root));
    ASSERT_NE(clone, nullptr);
    Track(clone);
    EXPECT_EQ(clone->GetComponentCount(), 1);
    ASSERT_EQ(TransformOf(*clone).GetChildCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(TransformOf(*clone).GetChild(i), nullptr);

    // Put the source back the way the fixture will take it down.
    children.resize_uninitialized(3);
    root.GetComponentContainerInternal().pop_back();
}

TEST_F(CloneFixture, AnAssetIsClonedAloneWithItsSettingsAndSelfReference)
{
    CloneTestAsset* material = ProduceObject<CloneTestAsset>();
    Track(material);
    material->SetName("Mat");
    material->m_Setting = 2.5f;
    material->m_Other = material;
    const int before = Object::FindObjectIDsOfClass(ClassID_CloneTestAsset, nullptr, false);

    Object* made = CloneObject(*material);
    Track(made);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, material);
    EXPECT_EQ(Object::FindObjectIDsOfClass(ClassID_CloneTestAsset, nullptr, false), before + 1);
    CloneTestAsset& clone = static_cast<CloneTestAsset&>(*made);
    EXPECT_LT(clone.GetInstanceID(), 0);
    EXPECT_STREQ(clone.GetName(), "Mat(Clone)");
    EXPECT_STREQ(material->GetName(), "Mat");
    EXPECT_EQ(clone.m_Setting, 2.5f);
    // The asset is itself the whole cloned set, so its link to itself moves to the clone instead
    // of staying on the source.
    EXPECT_EQ(clone.m_Other.GetInstanceID(), clone.GetInstanceID());
}

TEST_F(CloneFixture, AwakeClonesClearsHideFlagsBeforeTheAwakening)
{
    GameObject& gameObject = MakeGameObject("Hidden");
    CloneProbe& probe = Add<CloneProbe>(gameObject);
    // Drops modes recorded while the component was added, leaving the list to AwakeClones.
    probe.m_AwakeModes.clear();
    gameObject.SetHideFlags(5);
    ASSERT_EQ(probe.GetHideFlags(), 5);

    // No cloning takes place here: the live objects stand on the clone side of the pairs, and -2
    // and -4 merely serve as keys.
    TempRemapTable table;
    table.Insert(-2, gameObject.GetInstanceID());
    table.Insert(-4, probe.GetInstanceID());
    AwakeClones(table);

    EXPECT_EQ(gameObject.GetHideFlags(), 0);
    EXPECT_EQ(probe.GetHideFlags(), 0);
    // Noted inside AwakeAfterLoad, so 0 here means the flags were cleared before the awakening and
    // not merely by the end.
    EXPECT_EQ(probe.m_HideFlagsAtAwake.back(), 0);
    EXPECT_EQ(probe.m_AwakeModes, std::vector<int>{kInstantiateOrCreateFromCodeAwakeFromLoad});
}

TEST_F(CloneFixture, AScriptBehaviourIsBoundToItsSourceBeforeItsFieldsAreCopied)
{
    // Installs itself as the scripting bridge until the test body ends, so it has to exist before
    // CloneObject runs.
    CloneRecordingBridge bridge;
    GameObject& gameObject = MakeGameObject("Scripted");
    CloneTestScript& script = Add<CloneTestScript>(gameObject);
    script.m_Field = 42;

    Object* made = CloneObject(script);
    ASSERT_NE(made, nullptr);
    GameObject& clone = GameObjectOf(made);
    Track(&clone);

    CloneTestScript* clonedScript = clone.QueryComponent<CloneTestScript>();
    ASSERT_NE(clonedScript, nullptr);
    ASSERT_EQ(bridge.m_Bindings.size(), 1u);
    EXPECT_EQ(bridge.m_Bindings[0].cloneID, clonedScript->GetInstanceID());
    EXPECT_EQ(bridge.m_Bindings[0].sourceID, script.GetInstanceID());
    // 0 is the field's default; 42 would mean that the copy ran before the binding.
    EXPECT_EQ(bridge.m_Bindings[0].cloneFieldAtBinding, 0);
    EXPECT_EQ(clonedScript->m_Field, 42);
}

TEST(TempRemapTableTest, KeepsPairsSortedAndTheFirstPairOfAKey)
{
    TempRemapTable table;
    const int sources[] = {8, -4, 20, 2, -10};
    for (int source : sources)
        EXPECT_TRUE(table.Insert(source, source * 100));
    // A repeated key is refused and the earlier pair stays, so 8 still maps to 800 and not to 1.
    EXPECT_FALSE(table.Insert(8, 1));

    std::vector<int> order;
    for (const TempRemapTable::Pair& pair : table)
        order.push_back(pair.source);
    EXPECT_EQ(order, (std::vector<int>{-10, -4, 2, 8, 20}));
    EXPECT_EQ(table.Find(8)->clone, 800);

    RemapFunctorTempRemapTable functor(table);
    // A source in the table gives its clone, -4 to -400; an ID without a pair, such as 6, comes
    // back unchanged, which is how references to outside objects stay put.
    EXPECT_EQ(functor.GenerateID(-4, 0), -400);
    EXPECT_EQ(functor.GenerateID(6, 0), 6);
    EXPECT_EQ(functor.GenerateID(0, 0), 0);
}

} // namespace
