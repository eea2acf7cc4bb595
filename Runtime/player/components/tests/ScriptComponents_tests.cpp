// The rules scripts bring to adding and removing components, with the
// scripting runtime's answers given by a double.

#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/GameObjectQueries.h"
#include "Runtime/player/components/tests/ComponentTestFixture.h"

#include <memory>

namespace
{
// Fixture that plays the scripting side: tests describe script classes as plain records, and the
// double answers questions about base classes, attributes and requirements from them. Records
// refer to each other by pointer, so they must stay at fixed addresses for the whole test.
class ScriptComponentTest : public ComponentTest
{
protected:
    void TearDown() override
    {
        // The base goes first, so the script assets are still alive while it takes down what the
        // test made.
        ComponentTest::TearDown();
        for (Object* asset : m_Assets)
            DestroyObjectAndFree(asset);
    }

    /// A script class with its own script asset (an object standing in for one).
    TestScriptClass& Script(const char* name, const TestScriptClass* base = nullptr, bool withAsset = true)
    {
        // Each record is allocated on its own because the vector may move its elements as it
        // grows; the returned references and the pointers in base, required and m_Classes stay
        // valid.
        m_Records.push_back(std::make_unique<TestScriptClass>());
        TestScriptClass& klass = *m_Records.back();
        klass.name = name;
        klass.base = base;
        // Without an asset the class is still listed with the double but has no script object, a
        // case the requirement test uses.
        if (withAsset)
        {
            klass.script = ProduceObject<GameObject>();
            m_Assets.push_back(klass.script);
        }
        m_Scripting.m_Classes.push_back(&klass);
        return klass;
    }
    /// The managed class of an engine class.
    TestScriptClass& EngineClass(int classID)
    {
        m_Records.push_back(std::make_unique<TestScriptClass>());
        TestScriptClass& klass = *m_Records.back();
        klass.name = Object::GetClassNameByID(classID);
        klass.nameSpace = "VeltoEngine";
        // Filed under the engine class ID instead of in m_Classes, so it is not listed among the
        // scripts.
        m_Scripting.m_EngineClasses[classID] = &klass;
        return klass;
    }
    Component* AddScript(GameObject& gameObject, const TestScriptClass& klass, std::string* error = nullptr)
    {
        // Every script shares the MonoBehaviour class ID; the third argument alone tells one
        // script class from another.
        return AddComponent(gameObject, ClassID(MonoBehaviour), AsClass(klass), error);
    }

    FakeComponentScripting m_Scripting;
    // Owns the records that m_Scripting points to.
    std::vector<std::unique_ptr<TestScriptClass>> m_Records;
    // Script assets made by Script, freed in TearDown.
    std::vector<Object*> m_Assets;
};

TEST_F(ScriptComponentTest, ScriptStatusRefusesWithItsText)
{
    // Each status from -6 to -1 appears once, with the complete text it must produce.
    const std::pair<int, const char*> cases[] = {
        {-3, "Can't add script behaviour Broken. The scripts file name does not match the name of the class defined "
             "in the script!"},
        {-5, "Can't add script behaviour Broken. The script can't be an interface!"},
        {-4, "Can't add script behaviour Broken. The script class can't be abstract!"},
        {-1, "Script Broken has not finished compilation yet. Please wait until compilation of the script has "
             "finished and try again."},
        {-6, "Can't add script behaviour Broken. Generic MonoBehaviours are not supported!"},
        {-2, "Can't add script behaviour Broken. The script needs to derive from MonoBehaviour!"},
    };
    TestScriptClass& broken = Script("Broken");
    GameObject& gameObject = Make("Go");
    for (const auto& [status, text] : cases)
    {
        // The one record is changed in place, so the same class is refused for a different reason
        // on each round.
        broken.status = status;
        EXPECT_EQ(Refusal(gameObject, ClassID(MonoBehaviour), AsClass(broken)), text);
    }
    // The one component is the Transform: a refused add leaves nothing behind.
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST_F(ScriptComponentTest, SingleInstanceAttributeCoversDerivedScripts)
{
    TestScriptClass& single = Script("Single");
    // Set on the base alone; DerivedSingle has to pick it up through its base pointer.
    single.disallowMultiple = true;
    TestScriptClass& derived = Script("DerivedSingle", &single);
    TestScriptClass& plain = Script("Plain");
    GameObject& gameObject = Make("Go");

    Component* first = AddScript(gameObject, derived);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_Scripting.GetScriptClass(*first), AsClass(derived));
    // The check works from base to derived as well: the object holds a DerivedSingle, and adding
    // its base Single is refused, with Single as both names in the text.
    EXPECT_EQ(Refusal(gameObject, ClassID(MonoBehaviour), AsClass(single)),
              "Can't add 'Single' to Go because a 'Single' is already added to the game object!");
    // Scripts without the attribute may appear any number of times.
    EXPECT_NE(AddScript(gameObject, plain), nullptr);
    EXPECT_NE(AddScript(gameObject, plain), nullptr);
}

TEST_F(ScriptComponentTest, RequiredTypesAddEngineClassesAndScriptsFirst)
{
    TestScriptClass& rigidbody = EngineClass(ClassID(Rigidbody));
    TestScriptClass& helper = Script("Helper");
    TestScriptClass& noAsset = Script("NoAsset", nullptr, false);
    TestScriptClass& needy = Script("Needy");
    // Four kinds of entry in one list: an engine class, a script without an asset, a usable script
    // and a null. The second and the last are passed over without failing the add.
    needy.required = {&rigidbody, &noAsset, &helper, nullptr};

    GameObject& gameObject = Make("Go");
    std::string error;
    Component* added = AddScript(gameObject, needy, &error);
    ASSERT_NE(added, nullptr) << error;
    // Requirements are added in list order before the script that needs them, so Helper is at
    // index 2 and Needy at index 3.
    EXPECT_EQ(ComponentNames(gameObject),
              (std::vector<std::string>{"Transform", "Rigidbody", "MonoBehaviour", "MonoBehaviour"}));
    EXPECT_EQ(m_Scripting.GetScriptClass(*gameObject.GetComponentPtrAtIndex(2)), AsClass(helper));
    EXPECT_EQ(m_Scripting.GetScriptClass(*added), AsClass(needy));

    // Met requirements add nothing more.
    EXPECT_NE(AddScript(gameObject, needy), nullptr);
    // Four components plus the second Needy make five; Rigidbody and Helper are found and not
    // added again.
    EXPECT_EQ(gameObject.GetComponentCount(), 5);
}

TEST_F(ScriptComponentTest, AddComponentByNameFindsScripts)
{
    Script("Mover");
    GameObject& gameObject = Make("Go");
    std::string error;
    Component* mover = AddComponentByName(gameObject, "Mover", &error);
    ASSERT_NE(mover, nullptr) << error;
    EXPECT_EQ(GetComponentDisplayName(*mover), "Mover (Script)");
}

TEST_F(ScriptComponentTest, ScriptRequirementBlocksRemovalUntilAnotherComponentServesIt)
{
    TestScriptClass& boxClass = EngineClass(ClassID(BoxCollider));
    TestScriptClass& needsBox = Script("NeedsBox");
    needsBox.required = {&boxClass};
    GameObject& gameObject = Make("Go");
    // Added before the script so that the requirement is already met; otherwise adding NeedsBox
    // would bring a box of its own and the counts below would be off by one.
    BoxCollider& box = Add<BoxCollider>(gameObject);
    ASSERT_NE(AddScript(gameObject, needsBox), nullptr);

    std::string error;
    // -1 says that no replacement class is coming.
    EXPECT_FALSE(CanRemoveComponent(box, -1, &error));
    EXPECT_EQ(error, "Can't remove BoxCollider because NeedsBox (Script) depends on it");
    // A replacement of the required class covers the requirement.
    EXPECT_TRUE(CanRemoveComponent(box, ClassID(BoxCollider), &error));
    // The text from the refusal above was still in error, so this shows that a success clears it.
    EXPECT_EQ(error, "");

    // Another collider of the same class stays.
    BoxCollider& second = Add<BoxCollider>(gameObject);
    EXPECT_TRUE(CanRemoveComponent(box, -1, &error));
    // Read before the destruction, since box must not be touched afterwards.
    const int boxID = box.GetInstanceID();
    DestroyObjectImmediately(&box, false);
    EXPECT_FALSE(Exists(boxID));
    // This is now the last box, so the destruction is refused and logged, and the reference stays
    // usable for the next check.
    DestroyObjectImmediately(&second, false);
    EXPECT_TRUE(Exists(second.GetInstanceID()));
    // A count of one also shows that the earlier CanRemoveComponent call handed its text back
    // through error without logging it.
    EXPECT_EQ(Errors("Can't remove BoxCollider because NeedsBox (Script) depends on it"), 1);
}

TEST_F(ScriptComponentTest, FindMonoBehaviourOfScriptClassMatchesDerivedScripts)
{
    TestScriptClass& base = Script("BaseScript");
    TestScriptClass& derived = Script("DerivedScript", &base);
    TestScriptClass& other = Script("OtherScript");
    GameObject& gameObject = Make("Go");
    Add<Rigidbody>(gameObject);
    // An unrelated script is added first, so a search that took the first MonoBehaviour would
    // return the wrong component.
    ASSERT_NE(AddScript(gameObject, other), nullptr);
    Component* derivedScript = AddScript(gameObject, derived);

    // Asking with the base script's asset finds the component of the derived class.
    EXPECT_EQ(FindMonoBehaviourOfScriptClass(gameObject, ClassID(MonoBehaviour), base.script), derivedScript);
    // For MonoBehaviour a null script matches nothing, although two scripts are present; for
    // another class, as below, the lookup works without a script.
    EXPECT_EQ(FindMonoBehaviourOfScriptClass(gameObject, ClassID(MonoBehaviour), nullptr), nullptr);
    EXPECT_EQ(FindMonoBehaviourOfScriptClass(gameObject, ClassID(Rigidbody), nullptr),
              gameObject.QueryComponent<Rigidbody>());
    EXPECT_EQ(CastToMonoBehaviour(derivedScript), derivedScript);
    EXPECT_EQ(CastToMonoBehaviour(gameObject.QueryComponent<Rigidbody>()), nullptr);
}
} // namespace
