/*
 * Checks how game objects are put together: creation with a Transform, adding a component by class
 * name on behalf of a script, and building an object from a list of names. Refused adds are judged
 * through LogCapture by the text logged, while successful ones are judged by the component list.
 * RefusingServices and CloneRecordingBridge are installed for part of a test, so where they are
 * declared decides which calls they see.
 */
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/tests/CloneTestSupport.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class GameObjectFactoryTest : public CloneFixture
{
};

/// Fails every add with its own text.
class RefusingServices : public ComponentServicesInterface
{
public:
    // Installs itself for as long as it lives, so the scope of the variable bounds the refusals
    // and later tests can add components again.
    RefusingServices() { SetComponentServices(this); }
    ~RefusingServices() override { SetComponentServices(nullptr); }

    Component* AddComponentByName(GameObject&, const char*, std::string* error) override
    {
        *error = "No components today.";
        return nullptr;
    }
};

TEST_F(GameObjectFactoryTest, CreateGameObjectWithTransformMakesAnActiveGameObjectWithOneTransform)
{
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {{nullptr, "New Game Object"}, {"Player", "Player"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.expected);
        GameObject* gameObject = CreateGameObjectWithTransform(test.name);
        ASSERT_NE(gameObject, nullptr);
        Track(gameObject);
        EXPECT_STREQ(gameObject->GetName(), test.expected);
        EXPECT_LT(gameObject->GetInstanceID(), 0);
        EXPECT_TRUE(gameObject->IsActive());
        ASSERT_EQ(gameObject->GetComponentCount(), 1);
        EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), ClassID(Transform));
        EXPECT_EQ(gameObject->GetComponentAtIndex(0).GetGameObjectPtr(), gameObject);
    }
}

TEST_F(GameObjectFactoryTest, AddComponentByNameForScriptReportsTheServicesText)
{
    struct Case
    {
        const char* className;
        const char* message;
    };
    // A prefix up to the dot is dropped before the lookup, so the text names only 'NoSuchClass'.
    // Three refusals are told apart: a name that is unknown, a class that exists but is no
    // component, and a component class of which no instance can be made.
    const Case cases[] = {
        {"NoSuchClass", "Can't add component because class 'NoSuchClass' doesn't exist!"},
        {"VeltoEngine.NoSuchClass", "Can't add component because class 'NoSuchClass' doesn't exist!"},
        {"VeltoEngine.GameObject", "Can't add component because 'GameObject' is not derived from Component."},
        {"CloneTestAsset", "Can't add component because 'CloneTestAsset' is not derived from Component."},
        {"Behaviour", "Can't add component because the component 'Behaviour' can't be produced."},
    };
    GameObject& gameObject = MakeGameObject("Target");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        // A new capture per case, so the count of 1 covers this add alone.
        LogCapture log;
        EXPECT_EQ(AddComponentByNameForScript(gameObject, test.className), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, test.message);
        EXPECT_EQ(log.Entries()[0].mode, kLogModeLog);
        EXPECT_EQ(log.Entries()[0].instanceID, gameObject.GetInstanceID());
    }
    // Still the one component the object began with: a refused add leaves nothing behind.
    EXPECT_EQ(gameObject.GetComponentCount(), 1);

    RefusingServices refusing;
    LogCapture log;
    // CloneProbe can be added under the normal services, as the next test does, so both the null
    // and the text come from the override.
    EXPECT_EQ(AddComponentByNameForScript(gameObject, "CloneProbe"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "No components today.");
}

TEST_F(GameObjectFactoryTest, AddComponentByNameForScriptGivesTheManagedWrapperOfTheNewComponent)
{
    GameObject& gameObject = MakeGameObject("Target");
    {
        // Without a scripting runtime there is no wrapper, but the component is there.
        EXPECT_EQ(AddComponentByNameForScript(gameObject, "CloneProbe"), nullptr);
        ASSERT_EQ(gameObject.GetComponentCount(), 2);
    }
    // Set up only after the first add, so m_WrappedObjects holds just the component added next, at
    // index 2.
    CloneRecordingBridge bridge;
    ScriptingObjectPtr wrapper = AddComponentByNameForScript(gameObject, "VeltoEngine.CloneProbe");
    EXPECT_NE(wrapper, nullptr);
    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    ASSERT_EQ(bridge.m_WrappedObjects.size(), 1u);
    EXPECT_EQ(bridge.m_WrappedObjects[0], gameObject.GetComponentPtrAtIndex(2));
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(2), ClassID_CloneProbe);
}

TEST_F(GameObjectFactoryTest, MakeGameObjectReportsAComponentItCannotAddAndKeepsTheRest)
{
    LogCapture log;
    // The bad name stands between two good ones: the component checked below at index 1 is
    // CloneProbe, which shows that the list was carried on after the failure.
    GameObject* gameObject = GetComponentServices().MakeGameObject("Mixed", {"Transform", "Nope", "CloneProbe"});
    ASSERT_NE(gameObject, nullptr);
    Track(gameObject);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Can't add component because class 'Nope' doesn't exist!");
    EXPECT_EQ(log.Entries()[0].instanceID, gameObject->GetInstanceID());
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(1), ClassID_CloneProbe);
    // Added to an active game object: awakened for activation, then as made by code.
    CloneProbe& probe = static_cast<CloneProbe&>(gameObject->GetComponentAtIndex(1));
    EXPECT_EQ(probe.m_AwakeModes, (std::vector<int>{kActivateAwakeFromLoad, kInstantiateOrCreateFromCodeAwakeFromLoad}));
}

} // namespace
