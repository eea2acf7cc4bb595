/*
 * Pins down what the lookups by tag, by Transform tree and by class return, and in what order they
 * return or visit things. The tests build small scenes with Make and Add, then compare results
 * with the very pointers or instance IDs they created. Several expectations rest on the order in
 * which objects were made, tagged or deactivated, so moving a setup line can change the right
 * answer. The error checks rely on the fixture counting logged texts.
 */
#include "Runtime/player/components/GameObjectQueries.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/tests/ComponentTestFixture.h"

namespace
{
class QueriesTest : public ComponentTest
{
};

TEST_F(QueriesTest, MainCameraSkipsDisabledCameras)
{
    GameObject& enabledHolder = Make("Enabled");
    Camera& enabledCamera = Add<Camera>(enabledHolder);
    GameObject& disabledHolder = Make("Disabled");
    Camera& disabledCamera = Add<Camera>(disabledHolder);
    disabledCamera.SetEnabled(false);
    GameObject& untagged = Make("Untagged");
    Add<Camera>(untagged);
    // Nothing is tagged yet, so even an enabled camera on an active game object is not a main
    // camera.
    EXPECT_EQ(FindMainCamera(), nullptr);

    // The disabled holder is tagged second and ends up first in the tag's list, so the camera
    // search has to step over it to reach the enabled one.
    enabledHolder.SetTag(kMainCameraTag);
    disabledHolder.SetTag(kMainCameraTag);
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(kMainCameraTag, tagged);
    ASSERT_EQ(tagged.size(), 2u);
    // The disabled camera's game object comes first in the list.
    ASSERT_EQ(tagged[0], &disabledHolder);
    // The plain tag query looks at no camera and takes the first entry; only the camera query
    // moves on to the next tagged object.
    EXPECT_EQ(FindGameObjectWithTag(kMainCameraTag), &disabledHolder);
    EXPECT_EQ(FindMainCamera(), &enabledCamera);

    // Inactive game objects are in no list.
    enabledHolder.SetActive(false);
    // The disabled camera's holder is still active and tagged, yet its camera does not serve as a
    // fallback.
    EXPECT_EQ(FindMainCamera(), nullptr);
    EXPECT_EQ(FindGameObjectWithTag(kPlayerTag), nullptr);
}

TEST_F(QueriesTest, ComponentsInParentsSearchUpTheTransformChain)
{
    GameObject& root = Make("Root");
    MeshRenderer& renderer = Add<MeshRenderer>(root);
    GameObject& middle = Make("Middle", &root);
    Rigidbody& rigidbody = Add<Rigidbody>(middle);
    GameObject& leaf = Make("Leaf", &middle);

    EXPECT_EQ(FindComponentInParents(leaf, ClassID(Rigidbody)), &rigidbody);
    // The base class matches too: a MeshRenderer two levels up answers a search for Renderer,
    // while the exact-class variant below refuses it.
    EXPECT_EQ(FindComponentInParents(leaf, ClassID(Renderer)), &renderer);
    EXPECT_EQ(FindComponentOfExactClassInParents(leaf, ClassID(Renderer)), nullptr);
    EXPECT_EQ(FindComponentOfExactClassInParents(leaf, ClassID(MeshRenderer)), &renderer);
    // The Rigidbody sits on a child of root, and the search never goes down.
    EXPECT_EQ(FindComponentInParents(root, ClassID(Rigidbody)), nullptr);
    // The search starts at the given object itself, so leaf's own Transform wins over its
    // parents'.
    EXPECT_EQ(FindComponentInParents(leaf, ClassID(Transform)), leaf.GetTransformPtr());

    GameObject* bare = MakeGameObject("Bare", nullptr);
    m_Made.push_back(bare->GetInstanceID());
    // Attached without the rules, so the game object has no Transform.
    bare->AppendComponent(*ProduceObject<MeshFilter>());
    // The MeshFilter is on the starting object and is still not found: without a Transform there
    // is no chain to walk.
    EXPECT_EQ(FindComponentInParents(*bare, ClassID(MeshFilter)), nullptr);
}

TEST_F(QueriesTest, ComponentsInChildrenDepthFirstAndActiveOnlyOnRequest)
{
    GameObject& root = Make("Root");
    BoxCollider& rootBox = Add<BoxCollider>(root);
    GameObject& inactive = Make("Inactive", &root);
    BoxCollider& inactiveBox = Add<BoxCollider>(inactive);
    GameObject& underInactive = Make("UnderInactive", &inactive);
    BoxCollider& hiddenBox = Add<BoxCollider>(underInactive);
    GameObject& second = Make("Second", &root);
    BoxCollider& secondBox = Add<BoxCollider>(second);
    inactive.SetActive(false);

    std::vector<Component*> all;
    GetComponentsInChildrenIncludingInactive(root, ClassID(Collider), all);
    // Depth first means a whole branch is finished before the next sibling: Inactive, then its
    // child UnderInactive, and only then Second.
    EXPECT_EQ(all, (std::vector<Component*>{&rootBox, &inactiveBox, &hiddenBox, &secondBox}));

    std::vector<Component*> active;
    GetComponentsInChildren(root, false, ClassID(Collider), active);
    // UnderInactive was never deactivated itself; it drops out because its parent is inactive.
    EXPECT_EQ(active, (std::vector<Component*>{&rootBox, &secondBox}));

    // Appends to what is there.
    GetComponentsInChildren(second, true, ClassID(BoxCollider), active);
    // The two earlier results stay and secondBox is appended again, giving 2 + 1 = 3, so
    // duplicates are not filtered.
    EXPECT_EQ(active.size(), 3u);
}

TEST_F(QueriesTest, BroadcastReachesActiveGameObjectsInInstanceIDOrderAndSurvivesDestruction)
{
    std::vector<GameObject*> gameObjects;
    std::vector<ProbeComponent*> probes;
    for (const char* name : {"A", "B", "C", "D"})
    {
        gameObjects.push_back(&Make(name));
        probes.push_back(&Add<ProbeComponent>(*gameObjects.back()));
    }
    gameObjects[3]->SetActive(false);
    std::vector<int> received;
    for (ProbeComponent* probe : probes)
        probe->m_OnMessage = [&received](ProbeComponent& self) { received.push_back(self.GetGameObjectInstanceID()); };
    // Run-time IDs count down: C is visited before B and destroys it.
    const int victimID = gameObjects[1]->GetInstanceID();
    // Guards the premise of the test: if B came first, it would get the message before C could
    // destroy it.
    ASSERT_LT(gameObjects[2]->GetInstanceID(), victimID);
    // The victim is captured by ID and looked up when the message arrives, so the handler holds no
    // pointer to an object that is about to go.
    probes[2]->m_OnMessage = [&received, victimID](ProbeComponent& self) {
        received.push_back(self.GetGameObjectInstanceID());
        DestroyObjectImmediately(Object::FindObjectByInstanceID(victimID), false);
    };

    MessageData data;
    SendMessageToEveryActiveGameObject(kOnLayersChanged, data);
    // In ascending ID order the candidates are D, C, B, A. D is inactive and B is destroyed before
    // its turn, which leaves C and A.
    EXPECT_EQ(received, (std::vector<int>{gameObjects[2]->GetInstanceID(), gameObjects[0]->GetInstanceID()}));
    EXPECT_FALSE(Exists(victimID));
}

TEST_F(QueriesTest, TagNamesAndDescriptions)
{
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ(TagNameToTagOrRaise("MainCamera"), kMainCameraTag);
    // An unknown name gives -1 and logs the error once, as the next check counts.
    EXPECT_EQ(TagNameToTagOrRaise("NoSuchTag"), -1);
    EXPECT_EQ(Errors("Tag: NoSuchTag is not defined!"), 1);

    GameObject& hero = Make("Hero");
    EXPECT_EQ(GetObjectDescription(&hero), "Hero (VeltoEngine.GameObject)");
    // A component has no name of its own here and is described by its game object's name with its
    // own class.
    EXPECT_EQ(GetObjectDescription(hero.GetTransformPtr()), "Hero (VeltoEngine.Transform)");
    EXPECT_EQ(GetObjectDescription(nullptr), "null");

    OpenConsoleFileUnsupported();
    EXPECT_EQ(Errors("Opening Console File is not supported on this platform."), 1);
}
} // namespace
