/*
 * Checks the component rules and the ways of adding a component that build on them: by class, by
 * name, unchecked through the services, and while making a game object. Tests of the rule tables
 * ask ComponentRequirements directly; the others add to real game objects and look at the
 * resulting components, the refusal text or the log. The exact refusal texts are part of what is
 * tested, so rewording a message means changing the expectation here too.
 */
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/ComponentRequirements.h"
#include "Runtime/player/components/tests/ComponentTestFixture.h"

#include <algorithm>

namespace
{
bool Holds(const std::vector<int>& list, int classID)
{
    return std::find(list.begin(), list.end(), classID) != list.end();
}

class AddComponentTest : public ComponentTest
{
};

TEST_F(AddComponentTest, RulesReachDerivedClassesAndNameTheBaseClass)
{
    // Rules given for a base class hold for every class derived from it.
    EXPECT_TRUE(Holds(ComponentRequirements::GetRequired(ClassID(MeshRenderer)), ClassID(Transform)));
    EXPECT_TRUE(Holds(ComponentRequirements::GetRequired(ClassID(HingeJoint)), ClassID(Rigidbody)));
    EXPECT_TRUE(Holds(ComponentRequirements::GetRequired(ClassID(AudioLowPassFilter)), ClassID(AudioBehaviour)));
    // Checked from both sides, since the refusal has to come whichever of the two colliders is
    // added first.
    EXPECT_TRUE(Holds(ComponentRequirements::GetConflicting(ClassID(BoxCollider)), ClassID(Collider2D)));
    EXPECT_TRUE(Holds(ComponentRequirements::GetConflicting(ClassID(BoxCollider2D)), ClassID(Collider)));
    // Compares the whole list, so an extra requirement would fail as well as a missing one.
    EXPECT_TRUE(ComponentRequirements::GetRequired(ClassID(Rigidbody2D)) == std::vector<int>{ClassID(Transform)});
    const std::vector<int>& textMesh = ComponentRequirements::GetRequired(ClassID(TextMesh));
    // Rules gathered for one class must come out as a sorted list; the size check shows that it
    // holds two entries.
    EXPECT_TRUE(std::is_sorted(textMesh.begin(), textMesh.end()));
    EXPECT_EQ(textMesh.size(), 2u);
    // A class without rules gives an empty list, so callers need no special case.
    EXPECT_TRUE(ComponentRequirements::GetRequired(ClassID(GameObject)).empty());

    // Multiple instances go by exact class.
    EXPECT_TRUE(ComponentRequirements::AllowsMultiple(ClassID(BoxCollider)));
    EXPECT_FALSE(ComponentRequirements::AllowsMultiple(ClassID(Collider)));
    EXPECT_FALSE(ComponentRequirements::AllowsMultiple(ClassID(MeshRenderer)));
}

// FlareLayer needs a Camera, and the game object has none. The order of the names shows that the
// Camera was attached before the FlareLayer, and the return value must be the requested component,
// not the one created for it.
TEST_F(AddComponentTest, RequiredComponentIsCreatedFirstAndTheRequestedOneReturned)
{
    GameObject& gameObject = Make("Cam");
    FlareLayer& flare = Add<FlareLayer>(gameObject);
    EXPECT_EQ(flare.GetClassID(), ClassID(FlareLayer));
    EXPECT_EQ(ComponentNames(gameObject), (std::vector<std::string>{"Transform", "Camera", "FlareLayer"}));
    // The camera was awake before the flare layer was made.
    Camera* camera = gameObject.QueryComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->m_AwakeModes.size(), 1u);
}

// Covers four routes to a new component: added directly, added with a requirement, created as that
// requirement, and added without the rules. Each route must reset once and awake once; a second
// initialisation on the way would show as a count of 2 or a longer list of modes.
TEST_F(AddComponentTest, NewComponentIsResetAndAwakenedOnce)
{
    GameObject& gameObject = Make("Once");
    MeshFilter& direct = Add<MeshFilter>(gameObject);
    FlareLayer& flare = Add<FlareLayer>(gameObject);
    Camera& required = *gameObject.QueryComponent<Camera>();
    std::string error;
    Component* unchecked =
        GetComponentServices().AddComponentUnchecked(gameObject, ClassID(BoxCollider), nullptr, &error);
    // Must stop the test here on null, as the next line dereferences the pointer.
    ASSERT_NE(unchecked, nullptr) << error;
    BoxCollider& box = static_cast<BoxCollider&>(*unchecked);

    struct Case
    {
        const char* what;
        int resets;
        std::vector<int> awakes;
    };
    // The counts are copied as the array is built, so all four components must exist by now.
    const Case cases[] = {{"direct", direct.m_ResetCount, direct.m_AwakeModes},
                          {"requested", flare.m_ResetCount, flare.m_AwakeModes},
                          {"required", required.m_ResetCount, required.m_AwakeModes},
                          {"unchecked", box.m_ResetCount, box.m_AwakeModes}};
    for (const Case& each : cases)
    {
        EXPECT_EQ(each.resets, 1) << each.what;
        // Comparing the list checks both the number of awakes and the mode used.
        EXPECT_EQ(each.awakes, std::vector<int>{kInstantiateOrCreateFromCodeAwakeFromLoad}) << each.what;
    }
    EXPECT_TRUE(flare.IsAddedToManager());
}

TEST_F(AddComponentTest, RefusalsNameTheirCauseAndAddNothing)
{
    struct Case
    {
        std::vector<int> present;
        int added;
        std::string text;
    };
    // Each row gives the components already present, the class to add and the full text expected.
    // In the first row the requirement is not created automatically as the Camera is for
    // FlareLayer: the text names two possible types and leaves the choice to the caller.
    const Case cases[] = {
        {{}, ClassID(AudioLowPassFilter),
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game "
         "object 'Go' first."},
        {{ClassID(BoxCollider)}, ClassID(BoxCollider2D),
         "Can't add component 'BoxCollider2D' to Go because it conflicts with the existing 'BoxCollider' derived "
         "component!"},
        {{ClassID(MeshFilter)}, ClassID(SpriteRenderer),
         "Can't add component 'SpriteRenderer' to Go because it conflicts with the existing 'MeshFilter' derived "
         "component!"},
        {{ClassID(MeshRenderer)}, ClassID(MeshRenderer),
         "Can't add component 'MeshRenderer' to Go because such a component is already added to the game object!"},
        {{}, ClassID(Renderer),
         "Cannot add component of type 'Renderer' because it is abstract. Add component of type that is derived from "
         "'Renderer' instead."},
        {{}, ClassID(TagManager), "Can't add component because 'TagManager' is not derived from Component."},
        {{}, ClassID(Light), "Can't add component because the component 'Light' can't be produced."},
    };
    for (const Case& each : cases)
    {
        // Every case starts from a new game object, so components of one row cannot cause the
        // refusal in another. The name "Go" appears in the expected texts and has to match them.
        GameObject& gameObject = Make("Go");
        for (int classID : each.present)
            ASSERT_NE(AddWithRules(gameObject, classID, nullptr), nullptr);
        // Taken after the row's own components are added, so that the comparison below sees only
        // what the refused call did.
        const int before = gameObject.GetComponentCount();
        EXPECT_EQ(Refusal(gameObject, each.added), each.text);
        EXPECT_EQ(gameObject.GetComponentCount(), before) << each.text;
    }
}

TEST_F(AddComponentTest, ErrorTextIsWrittenOnlyOnRefusalAndIsOptional)
{
    GameObject& gameObject = Make("Go");
    std::string error = "untouched";
    EXPECT_NE(AddComponent(gameObject, ClassID(Rigidbody), nullptr, &error), nullptr);
    EXPECT_EQ(error, "untouched");
    // The Rigidbody from the call above makes this one a duplicate, which forces a refusal with no
    // string to write to.
    EXPECT_EQ(AddComponent(gameObject, ClassID(Rigidbody), nullptr, nullptr), nullptr);
}

// Two classes that allow several instances each accept a second one without a refusal.
TEST_F(AddComponentTest, MultipleSetAllowsASecondComponent)
{
    GameObject& gameObject = Make("Go");
    Add<BoxCollider>(gameObject);
    Add<BoxCollider>(gameObject);
    Add<AudioSource>(gameObject);
    Add<AudioSource>(gameObject);
    EXPECT_EQ(gameObject.CountDerivedComponents(ClassID(BoxCollider)), 2);
    EXPECT_EQ(gameObject.CountDerivedComponents(ClassID(AudioSource)), 2);
}

TEST_F(AddComponentTest, GeneratedPrefabIsNotModified)
{
    GameObject& gameObject = Make("Prefab");
    gameObject.SetPersistentFlag(true);
    // With the persistent flag already set, hide flag 8 completes the pair that marks a generated
    // prefab.
    gameObject.SetHideFlags(8);
    EXPECT_EQ(Refusal(gameObject, ClassID(Rigidbody)),
              "Can't add component 'Rigidbody' to Prefab because the game object is a generated prefab and can only "
              "be modified through an AssetPostprocessor.");
    // Either bit alone is an ordinary game object.
    gameObject.SetHideFlags(0);
    // An empty text means the component was added. The same class can be tried again because the
    // refusal above left no Rigidbody behind; otherwise it would be refused as a duplicate.
    EXPECT_EQ(Refusal(gameObject, ClassID(Rigidbody)), "");
    gameObject.SetPersistentFlag(false);
}

TEST_F(AddComponentTest, AddComponentByNameTakesEngineNamesWithOrWithoutPrefix)
{
    GameObject& gameObject = Make("Named");
    std::string error;
    Component* rigidbody = AddComponentByName(gameObject, "VeltoEngine.Rigidbody", &error);
    ASSERT_NE(rigidbody, nullptr) << error;
    EXPECT_EQ(rigidbody->GetClassID(), ClassID(Rigidbody));
    EXPECT_NE(AddComponentByName(gameObject, "MeshFilter", &error), nullptr);

    // The first text shows the class name without the prefix it was asked for with, so the prefix
    // is removed before the lookup.
    const std::pair<const char*, const char*> refusals[] = {
        {"VeltoEngine.NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"TagManager", "Can't add component because 'TagManager' is not derived from Component."},
    };
    for (const auto& [name, text] : refusals)
    {
        EXPECT_EQ(AddComponentByName(gameObject, name, &error), nullptr);
        // The string is shared by all the calls, so each refusal must replace the previous text
        // and not append to it.
        EXPECT_EQ(error, text);
    }
}

TEST_F(AddComponentTest, MakeGameObjectAddsNamedComponentsAndLogsRefusals)
{
    // The null pointer ends the variable list of names and must not be left out.
    GameObject* made = MakeGameObject("Made", "Transform", "FlareLayer", "Missing", "MeshFilter", nullptr);
    ASSERT_NE(made, nullptr);
    m_Made.push_back(made->GetInstanceID());
    EXPECT_STREQ(made->GetName(), "Made");
    EXPECT_TRUE(made->IsActive());
    // The unknown name is skipped and the names after it are still handled, so MeshFilter is
    // present. Camera was not named; it comes in as the requirement of FlareLayer.
    EXPECT_EQ(ComponentNames(*made), (std::vector<std::string>{"Transform", "Camera", "FlareLayer", "MeshFilter"}));
    // Has to be an ASSERT: the next line takes the last log entry, which needs a log that is not
    // empty.
    ASSERT_EQ(Errors("Can't add component because class 'Missing' doesn't exist!"), 1);
    // The log entry carries the ID of the new game object, which ties the message to the object it
    // concerns.
    EXPECT_EQ(m_Log.Entries().back().instanceID, made->GetInstanceID());

    // The 0 makes the game object inactive, and the 2 becomes the hide flags of both the game
    // object and its component, as the checks below show.
    GameObject* hidden = MakeGameObjectWithFlags("Hidden", 0, 2, "Transform", nullptr);
    ASSERT_NE(hidden, nullptr);
    m_Made.push_back(hidden->GetInstanceID());
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(hidden->GetHideFlags(), 2);
    EXPECT_EQ(hidden->GetComponentPtrAtIndex(0)->GetHideFlags(), 2);

    GameObject* empty = MakeGameObject("Empty", nullptr);
    ASSERT_NE(empty, nullptr);
    m_Made.push_back(empty->GetInstanceID());
    // Without names nothing is added, not even a Transform.
    EXPECT_EQ(empty->GetComponentCount(), 0);
}

TEST_F(AddComponentTest, InitializeCreatedObjectResetsAndAwakesWithDefaultMode)
{
    MeshFilter* filter = ProduceObject<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    InitializeCreatedObject(*filter);
    EXPECT_EQ(filter->m_ResetCount, 1);
    // The mode differs from the one seen when adding to a game object: an object initialised on
    // its own awakes with the default mode.
    EXPECT_EQ(filter->m_AwakeModes, std::vector<int>{kDefaultAwakeFromLoad});
    // The filter was never attached to a game object, so the test frees it itself.
    DestroyObjectAndFree(filter);
}

TEST_F(AddComponentTest, ServicesReportConflictsToTheGameObject)
{
    GameObject& gameObject = Make("Go");
    Add<MeshRenderer>(gameObject);
    // Asks through the game object instead of the rule table. The answer must be the component
    // already present, here the MeshRenderer, not the class that was asked about.
    Component* conflicting = gameObject.FindConflictingComponent(ClassID(SpriteRenderer));
    ASSERT_NE(conflicting, nullptr);
    EXPECT_EQ(conflicting->GetClassID(), ClassID(MeshRenderer));
    EXPECT_FALSE(CanAddComponentOfClass(gameObject, ClassID(SpriteRenderer)));
    // Refused for another reason than the line above: a second MeshRenderer is a duplicate, as the
    // class does not allow several.
    EXPECT_FALSE(CanAddComponentOfClass(gameObject, ClassID(MeshRenderer)));
    // The counterpart to the refusals: a MeshFilter goes together with a MeshRenderer.
    EXPECT_TRUE(CanAddComponentOfClass(gameObject, ClassID(MeshFilter)));
}
} // namespace
