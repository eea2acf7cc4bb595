/*
 * Builds and removes test objects, and turns refusals and log entries into values a test can
 * compare. Make stores instance IDs instead of pointers, so TearDown can look each one up and skip
 * those the test has already destroyed.
 */
#include "Runtime/player/components/tests/ComponentTestFixture.h"

#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

Component* AddWithRules(GameObject& gameObject, int classID, std::string* error)
{
    return AddComponent(gameObject, classID, nullptr, error);
}

void ComponentTest::TearDown()
{
    // Children first, so that destroying a parent never frees an ID listed later.
    for (std::vector<int>::reverse_iterator it = m_Made.rbegin(); it != m_Made.rend(); ++it)
    {
        if (Object* object = Object::FindObjectByInstanceID(*it))
            DestroyObjectImmediately(object, true);
    }
}

GameObject& ComponentTest::Make(const char* name, GameObject* parent)
{
    GameObject* gameObject = MakeGameObject(name, "Transform", nullptr);
    if (parent != nullptr)
        gameObject->GetTransformPtr()->SetParent(parent->GetTransformPtr());
    m_Made.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

std::string ComponentTest::Refusal(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass)
{
    std::string error;
    if (AddComponent(gameObject, classID, scriptClass, &error) != nullptr)
        return std::string();
    // Success is reported as an empty string, so a refusal without text would look like success;
    // it fails the test here.
    EXPECT_FALSE(error.empty());
    return error;
}

std::vector<std::string> ComponentTest::ComponentNames(GameObject& gameObject)
{
    std::vector<std::string> names;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(Object::GetClassNameByID(gameObject.GetComponentClassIDAtIndex(i)));
    return names;
}

int ComponentTest::Errors(const std::string& fragment) const
{
    int count = 0;
    for (const LogCapture::Entry& entry : m_Log.Entries())
    {
        // Matches a substring of error entries only. The count covers everything captured so far,
        // so a repeated error adds to earlier ones.
        if (entry.mode == kLogModeError && entry.message.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}
