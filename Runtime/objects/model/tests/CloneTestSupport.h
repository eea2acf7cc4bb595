#pragma once
// Shared pieces of the cloning tests: a component with references to copy and
// remap, a named asset, a stand-in script behaviour, a scripting bridge that
// records clone bindings, and a fixture that builds hierarchies and destroys
// every object it was shown at the end of the test.

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/model/Transform.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

// Class IDs absent from the engine's table; the script stand-in takes the
// script behaviour's own ID so that kind tests find it.
constexpr int ClassID_CloneProbe = 217;
constexpr int ClassID_CloneTestAsset = 218;
constexpr int ClassID_CloneTestScript = 114;

/// A serialized value and two references; remembers how it was awakened.
class CloneProbe : public Component
{
    REGISTER_DERIVED_CLASS(CloneProbe, Component)
    DECLARE_OBJECT_SERIALIZE()

    CloneProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    int m_Value = 0;
    PPtr<GameObject> m_Target;
    PPtr<Object> m_Asset;

    std::vector<int> m_AwakeModes;
    std::vector<int> m_HideFlagsAtAwake;
};

/// An asset with one setting and a reference (to itself in the tests).
class CloneTestAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(CloneTestAsset, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    CloneTestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    float m_Setting = 0.0f;
    PPtr<Object> m_Other;
};

/// Stands in for the script behaviour.
class CloneTestScript : public Component
{
    REGISTER_DERIVED_CLASS(CloneTestScript, Component)
    DECLARE_OBJECT_SERIALIZE()

    CloneTestScript(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int m_Field = 0;
};

void RegisterCloneTestClasses();
/// Puts the script stand-in in the script behaviour's place; before RegisterAllClasses.
void InstallCloneTestScriptClass();

/// Records clone bindings with the clone's field at that moment, and hands
/// out a made-up wrapper per object.
class CloneRecordingBridge : public ScriptingBridgeInterface
{
public:
    struct Binding
    {
        int cloneID;
        int sourceID;
        int cloneFieldAtBinding;
    };

    CloneRecordingBridge() { SetScriptingBridge(this); }
    ~CloneRecordingBridge() override { SetScriptingBridge(nullptr); }

    void BindClonedBehaviour(Object& clone, Object& source) override;
    ScriptingObjectPtr ObjectToScriptingObject(Object* object) override;

    std::vector<Binding> m_Bindings;
    std::vector<Object*> m_WrappedObjects;
};

class CloneFixture : public ::testing::Test
{
protected:
    ~CloneFixture() override;

    /// An active game object with a Transform, made by the component services.
    GameObject& MakeGameObject(const char* name, Transform* parent = nullptr);
    static Transform& TransformOf(GameObject& gameObject) { return *gameObject.GetTransformPtr(); }
    template <class T>
    T& Add(GameObject& gameObject)
    {
        T* component = ProduceObject<T>();
        component->Reset();
        gameObject.AddComponentInternal(*component);
        return *component;
    }
    /// Destroyed at the end: a game object with everything below it, or any object.
    void Track(Object* object);

private:
    std::vector<Object*> m_Tracked;
};

/// Every game object and component of the hierarchy, pre-order.
void CollectHierarchy(GameObject& root, std::vector<Object*>& out);
