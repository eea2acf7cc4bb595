// Hierarchies written with one broken link each, loaded back by the main
// thread (one dereference pulls the hierarchy in) and by a loading thread (a
// scene): the fault is reported once with its file, object and field, and
// the hierarchy that loads is sound: every link is returned by the object it
// names, no parent chain comes back to where it started, and walks over it
// end.

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace
{
// Each test builds objects in memory with HierarchySource, writes them to a file, loads that file
// and compares the captured reports with the expected ones. ExpectSound then walks what was
// loaded. Faults are planted through the internal setters and containers, which let one side of a
// link be set without the other. The fixture's m_IDs joins the steps: writing or loading fills it,
// the soundness check walks it and TearDown destroys what it names. Loads that share a test are
// separated by TearDown and SetUp, so none finds objects left by the one before.
const char kFile[] = "hierarchy.assets";

/// A game object and its Transform, linked both ways.
struct Node
{
    GameObject* gameObject;
    Transform* transform;
};

/// The objects of one file before they are written; path IDs follow the order made.
class HierarchySource
{
public:
    // The nth call makes path IDs 2n - 1 for the game object and 2n for its Transform, because
    // they are appended in that order. The expected reports quote these numbers, so changing the
    // order here would break them.
    Node Add(const char* name)
    {
        Node node{ProduceObject<GameObject>(), ProduceObject<Transform>()};
        node.gameObject->SetName(name);
        GameObject::ComponentPair& entry = node.gameObject->GetComponentContainerInternal().push_back();
        entry.classID = ClassID(Transform);
        entry.component = node.transform;
        node.transform->SetGameObjectInternal(node.gameObject);
        m_Objects.push_back(node.gameObject);
        m_Objects.push_back(node.transform);
        return node;
    }

    // Sets both sides of the link, the child's father and the parent's child list. It removes
    // nothing set earlier, so a fault can be added on top of a sound link or built from two calls
    // that contradict each other.
    static void Parent(Node child, Node parent)
    {
        child.transform->SetParentInternal(parent.transform);
        parent.transform->GetChildrenInternal().push_back(LazyPtr<Transform>(child.transform));
    }

    const std::vector<Object*>& Objects() const { return m_Objects; }

private:
    std::vector<Object*> m_Objects;
};

// The number of fragments matters as much as their text, since the total count of reports must
// equal it.
struct FaultCase
{
    const char* what;
    /// Makes the hierarchy with its fault.
    std::function<void(HierarchySource&)> make;
    /// Fragments of the reports, one report each: the fault, and what it
    /// leaves behind when dropping its link unlists another object.
    std::vector<const char*> reports;
};

// Three objects at most: root (path IDs 1, 2), a (3, 4), b (5, 6).
const FaultCase kFaults[] = {
    {"a Transform that is its own parent",
     [](HierarchySource& source) {
         const Node root = source.Add("root");
         // Only the father link is set, so the Transform does not appear in its own child list.
         // The single report must be the one about the cycle, not one about the missing entry.
         root.transform->SetParentInternal(root.transform);
     },
     {"hierarchy.assets: object 2 (Transform): m_Father: names this Transform itself (a hierarchy cycle)"}},
    {"two Transforms that are each other's parent",
     [](HierarchySource& source) {
         const Node a = source.Add("a");
         const Node b = source.Add("b");
         HierarchySource::Parent(a, b);
         // Both links are complete on both sides, so only following the parents reveals the cycle.
         // The expected fragment names no object, so a report against either Transform matches.
         HierarchySource::Parent(b, a);
     },
     {" is one of its own descendants (a hierarchy cycle); the link is dropped"}},
    {"a child listed twice",
     [](HierarchySource& source) {
         const Node root = source.Add("root");
         const Node a = source.Add("a");
         HierarchySource::Parent(a, root);
         // Parent has already listed the child at index 0, so this repeat is m_Children[1], the
         // entry the report must name. The first entry stays.
         root.transform->GetChildrenInternal().push_back(LazyPtr<Transform>(a.transform));
     },
     {"hierarchy.assets: object 2 (Transform): m_Children[1]: object 4 is listed again; the link is dropped"}},
    {"a child its parent does not list",
     [](HierarchySource& source) {
         const Node root = source.Add("root");
         const Node a = source.Add("a");
         // The reverse of a normal link: object 4 names object 2 as its father, but object 2 has
         // an empty child list.
         a.transform->SetParentInternal(root.transform);
     },
     {"object 4 (Transform): m_Father: object 2 does not list it among its children; the link is dropped"}},
    {"a child listed by another parent than its own",
     [](HierarchySource& source) {
         const Node root = source.Add("root");
         const Node a = source.Add("a");
         const Node b = source.Add("b");
         HierarchySource::Parent(b, a);
         // The link between b and a is sound on both sides, and only root's extra entry
         // contradicts it. Since root lists nothing else, the entry is m_Children[0].
         root.transform->GetChildrenInternal().push_back(LazyPtr<Transform>(b.transform));
     },
     {"object 2 (Transform): m_Children[0]: object 6 names object 4 as its parent; the link is dropped"}},
    {"a component entry whose class ID is not its object's",
     [](HierarchySource& source) {
         const Node root = source.Add("root");
         // The entry still points at root's own Transform, and only the class ID beside it is
         // wrong. Dropping the entry leaves the Transform unlisted, which causes the second
         // report; it is then listed again under its real class.
         root.gameObject->GetComponentContainerInternal()[0].classID = ClassID_PersistentTestScript;
     },
     {"object 1 (GameObject): m_Component[0]: class ID 114 (PersistentTestScript) names object 2, a Transform (4); "
      "the entry is dropped",
      "object 2 (Transform): m_GameObject: object 1 does not list it and has no Transform; it is listed as its "
      "Transform"}},
    {"a component entry naming another game object's component",
     [](HierarchySource& source) {
         const Node root = source.Add("root");
         const Node a = source.Add("a");
         GameObject::ComponentPair& entry = root.gameObject->GetComponentContainerInternal()[0];
         // Overwrites root's only entry, so root's own Transform, object 2, is no longer listed
         // anywhere. That is why a second report follows the dropped entry.
         entry.component = a.transform;
     },
     {"object 1 (GameObject): m_Component[0]: object 4 belongs to object 3; the entry is dropped",
      "object 2 (Transform): m_GameObject: object 1 does not list it and has no Transform; it is listed as its "
      "Transform"}},
    {"a game object with a second Transform, its own child",
     [](HierarchySource& source) {
         const Node root = source.Add("root");
         const Node a = source.Add("a");
         HierarchySource::Parent(a, root);
         GameObject::ComponentPair& entry = root.gameObject->GetComponentContainerInternal().push_back();
         entry.classID = ClassID(Transform);
         entry.component = a.transform;
         a.transform->SetGameObjectInternal(root.gameObject);
         // Without this, object 3 would still list a component that now names object 1 as its
         // owner, a fault of its own with its own report.
         a.gameObject->GetComponentContainerInternal().clear();
     },
     {"object 1 (GameObject): m_Component[1]: object 4 is a second Transform; the entry is dropped",
      "object 4 (Transform): m_GameObject: object 1 does not list it; the link is dropped"}},
};

class LoadedHierarchyCheckTest : public PersistentManagerTest
{
protected:
    // Runs before the base class takes the manager down. Tests also call it between loads, and
    // gtest calls it once more at the end, so IDs without a live object are skipped.
    void TearDown() override
    {
        for (int id : m_IDs)
        {
            if (Object* object = Object::FindObjectByInstanceIDLocked(id))
                DestroyObjectAndFree(object);
        }
        PersistentManagerTest::TearDown();
    }

    // Path IDs start at 1, so m_IDs[i] belongs to object i + 1: m_IDs[1] is the Transform of the
    // first node, m_IDs[3] that of the second.
    void Write(const FaultCase& fault)
    {
        HierarchySource source;
        fault.make(source);
        const size_t count = source.Objects().size();
        ASSERT_TRUE(WriteObjectsAsDataFile(*m_Manager, kFile, source.Objects()));
        m_IDs.clear();
        for (size_t pathID = 1; pathID <= count; ++pathID)
            m_IDs.push_back(m_Manager->GetInstanceIDFromPathAndFileID(kFile, static_cast<int>(pathID)));
    }

    /// Every object of the file, each dereference loading what it reaches.
    void LoadOnMainThread()
    {
        for (int id : m_IDs)
            EXPECT_NE(PPtr<Object>::Deref(id), nullptr);
    }

    /// The file as a scene, integrated afterwards as a level is.
    void LoadAsScene()
    {
        std::vector<int> ids;
        // The loading thread only reads the objects; they are integrated on the calling thread
        // once it has finished. Reports from both steps reach a capture made before this call.
        RunOnLoadingThread([&] { m_Manager->LoadFileCompletelyThreaded(kFile, nullptr, -1, &ids, true, nullptr); });
        m_Manager->IntegrateAllThreadedObjects();
        // From here on the IDs are those the loader returned, so the soundness check and TearDown
        // cover what the scene brought in.
        m_IDs = ids;
    }

    /// The links of every loaded object are returned by the objects they
    /// name, and the walks that trust them end.
    void ExpectSound()
    {
        for (int id : m_IDs)
        {
            Object* object = Object::FindObjectByInstanceIDLocked(id);
            ASSERT_NE(object, nullptr) << id;
            if (GameObject* gameObject = dynamic_cast<GameObject*>(object))
            {
                for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                {
                    Component* component = gameObject->GetComponentPtrAtIndex(i);
                    ASSERT_NE(component, nullptr);
                    // The class ID stored in the entry and the component's own class must agree,
                    // and the component must name this game object as its owner.
                    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(i), component->GetClassID());
                    EXPECT_EQ(component->GetGameObjectPtr(), gameObject);
                }
                // The result does not matter; the call only has to return.
                gameObject->IsActive();
            }
            if (Transform* transform = dynamic_cast<Transform*>(object))
            {
                // Remembers the children seen so far, so a repeated entry fails even though its
                // parent link is right.
                std::set<Transform*> children;
                for (int i = 0; i < transform->GetChildCount(); ++i)
                {
                    Transform* child = transform->GetChild(i);
                    ASSERT_NE(child, nullptr);
                    EXPECT_EQ(child->GetParent(), transform);
                    EXPECT_TRUE(children.insert(child).second) << "a child listed twice";
                }
                if (Transform* parent = transform->GetParent())
                {
                    // Exactly one, because zero would be a child its parent does not list and two
                    // a child listed twice.
                    EXPECT_EQ(std::count_if(parent->GetChildrenInternal().begin(),
                                            parent->GetChildrenInternal().end(),
                                            [&](LazyPtr<Transform>& slot) { return slot.Resolve() == transform; }),
                              1);
                }
                // A Transform may have lost its owner when a faulty link was dropped, so a missing
                // one is accepted. An owner that is present must list it.
                if (GameObject* owner = transform->GetGameObjectPtr())
                {
                    EXPECT_NE(owner->GetComponentIndex(transform), -1);
                }
                int depth = 0;
                // No sound chain can be longer than the number of loaded objects, so the walk is
                // cut off one step past it. With four IDs a cycle stops at depth 5 and fails the
                // check below instead of hanging the test.
                for (Transform* up = transform; up != nullptr && depth <= static_cast<int>(m_IDs.size());
                     up = up->GetParent())
                    ++depth;
                EXPECT_LE(depth, static_cast<int>(m_IDs.size())) << "a parent chain that comes back";
                // These go down through the children and up through the parents, so they end only
                // if neither direction leads back.
                transform->InvalidateCacheRecursive();
                transform->GetPosition();
            }
        }
    }

    // The total rules out reports nobody expected, and the single count per fragment rules out
    // repeats. The dump is printed on failure, so the actual wording can be compared.
    static void ExpectReports(const ReportCapture& reports, const FaultCase& fault)
    {
        EXPECT_EQ(reports.Total(), fault.reports.size()) << reports.Dump();
        for (const char* fragment : fault.reports)
            EXPECT_EQ(reports.Count(fragment), 1) << fragment << "\n" << reports.Dump();
    }

    std::vector<int> m_IDs;
};

TEST_F(LoadedHierarchyCheckTest, EachFaultIsReportedOnceAndTheHierarchyThatLoadsIsSound)
{
    for (const FaultCase& fault : kFaults)
    {
        SCOPED_TRACE(fault.what);
        {
            SCOPED_TRACE("loaded on the main thread");
            Write(fault);
            // Made after the file is written, so only reports from loading are counted.
            ReportCapture reports;
            LoadOnMainThread();
            ExpectReports(reports, fault);
            ExpectSound();
            // Destroys the loaded objects and starts a new fixture state, because the next load
            // writes the same file name and must not find these objects in memory.
            TearDown();
            SetUp();
        }
        {
            SCOPED_TRACE("loaded as a scene");
            Write(fault);
            ReportCapture reports;
            LoadAsScene();
            ExpectReports(reports, fault);
            ExpectSound();
            TearDown();
            SetUp();
        }
    }
}

TEST_F(LoadedHierarchyCheckTest, OneDereferenceLoadsTheWholeHierarchyBeforeAnyOfItAwakes)
{
    // A child whose children list its own parent: an awake of the parent
    // before the check walked the children for ever.
    const FaultCase fault{"a child listing its parent among its children",
                          [](HierarchySource& source) {
                              const Node root = source.Add("root");
                              const Node a = source.Add("a");
                              HierarchySource::Parent(a, root);
                              a.transform->GetChildrenInternal().push_back(LazyPtr<Transform>(root.transform));
                          },
                          {"object 4 (Transform): m_Children[0]: object 2 has no parent; the link is dropped"}};
    Write(fault);
    ReportCapture reports;
    // Path ID 4, the Transform of the child. Starting from the child shows that loading also goes
    // up to the parent and across to both game objects.
    ASSERT_NE(PPtr<Object>::Deref(m_IDs[3]), nullptr);
    for (int id : m_IDs)
        EXPECT_NE(Object::FindObjectByInstanceIDLocked(id), nullptr) << id;
    ExpectReports(reports, fault);
    ExpectSound();
}

TEST_F(LoadedHierarchyCheckTest, ASoundHierarchyLoadsWithoutAReport)
{
    // Two children under one root, linked on both sides, with an empty list of reports. It guards
    // against a check that finds faults where there are none.
    const FaultCase sound{"sound", [](HierarchySource& source) {
                              const Node root = source.Add("root");
                              const Node a = source.Add("a");
                              const Node b = source.Add("b");
                              HierarchySource::Parent(a, root);
                              HierarchySource::Parent(b, root);
                          }, {}};
    for (bool scene : {false, true})
    {
        SCOPED_TRACE(scene ? "as a scene" : "on the main thread");
        Write(sound);
        ReportCapture reports;
        if (scene)
            LoadAsScene();
        else
            LoadOnMainThread();
        EXPECT_EQ(reports.Total(), 0u) << reports.Dump();
        ExpectSound();
        // Relies on both ways of loading leaving the IDs in path ID order, so that the second one
        // is root's Transform.
        Transform* root = dynamic_cast<Transform*>(Object::FindObjectByInstanceIDLocked(m_IDs[1]));
        ASSERT_NE(root, nullptr);
        // Both children must still be there; a check that dropped good links without a report
        // would fail here.
        EXPECT_EQ(root->GetChildCount(), 2);
        TearDown();
        SetUp();
    }
}

TEST_F(LoadedHierarchyCheckTest, ASceneChildOfAnObjectAlreadyLoadedIsCheckedAgainstIt)
{
    // The parent is in memory before the scene loads; the scene's child names
    // it as its parent, which does not list it.
    const FaultCase parentFile{"the parent's file", [](HierarchySource& source) { source.Add("root"); }, {}};
    Write(parentFile);
    LoadOnMainThread();
    // Keeps the IDs of the first file, so they can be joined with those of the scene at the end.
    std::vector<int> ids = m_IDs;
    Transform* root = dynamic_cast<Transform*>(Object::FindObjectByInstanceIDLocked(m_IDs[1]));
    ASSERT_NE(root, nullptr);

    HierarchySource scene;
    const Node child = scene.Add("child");
    // The father is a live object from the other file, so the link is written as a reference
    // across files. Root's child list is left alone, which is the fault.
    child.transform->SetParentInternal(root);
    const char kScene[] = "scene.assets";
    ASSERT_TRUE(WriteObjectsAsDataFile(*m_Manager, kScene, scene.Objects()));
    ReportCapture reports;
    std::vector<int> sceneIDs;
    RunOnLoadingThread(
        [&] { m_Manager->LoadFileCompletelyThreaded(kScene, nullptr, -1, &sceneIDs, true, nullptr); });
    m_Manager->IntegrateAllThreadedObjects();

    // Both Transforms are object 2 of their own file, so the report has to name each file to tell
    // them apart.
    EXPECT_EQ(reports.Count("scene.assets: object 2 (Transform): m_Father: object 2 of hierarchy.assets does not "
                            "list it among its children; the link is dropped"),
              1)
        << reports.Dump();
    EXPECT_EQ(reports.Total(), 1u) << reports.Dump();
    ids.insert(ids.end(), sceneIDs.begin(), sceneIDs.end());
    // Both files together, so that the walk covers the parent as well as the child, the limit on
    // chain length counts all four objects, and TearDown destroys them all.
    m_IDs = ids;
    ExpectSound();
}

} // namespace
