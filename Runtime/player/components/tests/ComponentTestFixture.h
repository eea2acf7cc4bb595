#pragma once
// A fixture that makes game objects the way the engine does, captures the log
// and destroys whatever the test left behind.

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/player/components/tests/ComponentTestClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ComponentTest : public ::testing::Test
{
protected:
    void TearDown() override;

    /// Active, with a Transform; destroyed at the end unless already gone.
    GameObject& Make(const char* name, GameObject* parent = nullptr);
    /// Adds by class with the rules; fails the test on refusal.
    template <class T>
    T& Add(GameObject& gameObject);
    /// The refusal text of adding the class (empty when it was added).
    std::string Refusal(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass = nullptr);
    /// Class names of the game object's components, in list order.
    static std::vector<std::string> ComponentNames(GameObject& gameObject);
    static bool Exists(int instanceID) { return Object::FindObjectByInstanceID(instanceID) != nullptr; }
    /// Errors logged whose text contains the fragment.
    int Errors(const std::string& fragment) const;

    LogCapture m_Log;
    std::vector<int> m_Made;
};

Component* AddWithRules(GameObject& gameObject, int classID, std::string* error);

template <class T>
T& ComponentTest::Add(GameObject& gameObject)
{
    std::string error;
    Component* added = AddWithRules(gameObject, T::GetClassIDStatic(), &error);
    EXPECT_NE(added, nullptr) << error;
    return *static_cast<T*>(added);
}
