#pragma once
// Stand-ins with factories for the engine classes the component rules name
// (the real ones live in modules this build lacks), a probe component for the
// destruction tests and a scripting double for the script rules.

#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/player/components/ComponentScriptingInterface.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A free class ID, below the limit and absent from the engine's table.
constexpr int ClassID_ProbeComponent = 217;

// Counts resets and records awake modes.
#define TEST_COMPONENT_BODY(ThisClass, BaseClass)                                                                      \
    REGISTER_DERIVED_CLASS(ThisClass, BaseClass)                                                                       \
    ThisClass(MemoryLabel label, ObjectCreationMode mode) : BaseClass(label, mode) {}                                  \
    void Reset() override                                                                                              \
    {                                                                                                                  \
        Super::Reset();                                                                                                \
        ++m_ResetCount;                                                                                                \
    }                                                                                                                  \
    void AwakeAfterLoad(AwakeFromLoadMode mode) override                                                               \
    {                                                                                                                  \
        Super::AwakeAfterLoad(mode);                                                                                   \
        m_AwakeModes.push_back(static_cast<int>(mode));                                                                \
    }                                                                                                                  \
    int m_ResetCount = 0;                                                                                              \
    std::vector<int> m_AwakeModes;

#define TEST_BEHAVIOUR_BODY(ThisClass, BaseClass)                                                                      \
    TEST_COMPONENT_BODY(ThisClass, BaseClass)                                                                          \
    void JoinUpdateManager() override {}                                                                               \
    void LeaveUpdateManager() override {}

#define TEST_ABSTRACT_BODY(ThisClass, BaseClass)                                                                       \
    REGISTER_DERIVED_ABSTRACT_CLASS(ThisClass, BaseClass)                                                              \
    ThisClass(MemoryLabel label, ObjectCreationMode mode) : BaseClass(label, mode) {}

// The stand-ins keep the engine classes' names, class IDs and class strings,
// in a namespace of their own: the programs that use them link the real
// modules too, and the real classes must not clash with them there.
namespace componenttest
{
class Renderer : public Component { TEST_ABSTRACT_BODY(Renderer, Component) };
class MeshRenderer : public Renderer { TEST_COMPONENT_BODY(MeshRenderer, Renderer) };
class SpriteRenderer : public Renderer { TEST_COMPONENT_BODY(SpriteRenderer, Renderer) };
class MeshFilter : public Component { TEST_COMPONENT_BODY(MeshFilter, Component) };
class Rigidbody : public Component { TEST_COMPONENT_BODY(Rigidbody, Component) };
class Collider : public Component { TEST_ABSTRACT_BODY(Collider, Component) };
class BoxCollider : public Collider { TEST_COMPONENT_BODY(BoxCollider, Collider) };
class Joint : public Component { TEST_ABSTRACT_BODY(Joint, Component) };
class HingeJoint : public Joint { TEST_COMPONENT_BODY(HingeJoint, Joint) };
class Camera : public Behaviour { TEST_BEHAVIOUR_BODY(Camera, Behaviour) };
class FlareLayer : public Behaviour { TEST_BEHAVIOUR_BODY(FlareLayer, Behaviour) };
class Collider2D : public Behaviour { TEST_ABSTRACT_BODY(Collider2D, Behaviour) };
class BoxCollider2D : public Collider2D { TEST_BEHAVIOUR_BODY(BoxCollider2D, Collider2D) };
class AudioBehaviour : public Behaviour { TEST_ABSTRACT_BODY(AudioBehaviour, Behaviour) };
class AudioSource : public AudioBehaviour { TEST_BEHAVIOUR_BODY(AudioSource, AudioBehaviour) };
class AudioListener : public AudioBehaviour { TEST_BEHAVIOUR_BODY(AudioListener, AudioBehaviour) };
class AudioFilter : public Behaviour { TEST_ABSTRACT_BODY(AudioFilter, Behaviour) };
class AudioLowPassFilter : public AudioFilter { TEST_BEHAVIOUR_BODY(AudioLowPassFilter, AudioFilter) };
class MonoBehaviour : public Behaviour { TEST_BEHAVIOUR_BODY(MonoBehaviour, Behaviour) };
} // namespace componenttest
using namespace componenttest;

/// Runs its hooks from the deactivation and destroying notifications and
/// from the "OnLayersChanged" message.
class ProbeComponent : public Component
{
    REGISTER_DERIVED_CLASS(ProbeComponent, Component)
    ProbeComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    void Deactivate(int operation) override;
    void OnGameObjectDestroying() override;
    void OnLayersChanged(MessageData& data);
    static void InitializeClass();

    std::function<void(ProbeComponent&)> m_OnMessage;
    std::function<void(ProbeComponent&, int)> m_OnDeactivate;
    std::function<void(ProbeComponent&)> m_OnDestroying;
};

/// Hands the player's classes and the stand-ins to the class registration.
void RegisterComponentTestClasses();
/// After RegisterAllClasses: the classes the engine's table does not list.
void RegisterComponentTestOnlyClasses();

/// Managed classes are TestScriptClass records; script assets are the
/// `script` entries (any object) that classes name.
struct TestScriptClass
{
    std::string name;
    std::string nameSpace;
    const TestScriptClass* base = nullptr;
    Object* script = nullptr;
    int status = 0;
    bool disallowMultiple = false;
    std::vector<const TestScriptClass*> required;
};

/// Installs itself. Script behaviours are bound to classes in BindScript.
class FakeComponentScripting : public ComponentScriptingInterface
{
public:
    FakeComponentScripting() { SetComponentScripting(this); }
    ~FakeComponentScripting() override { SetComponentScripting(nullptr); }

    ScriptingClassPtr GetScriptClass(Component& behaviour) override;
    ScriptingClassPtr GetInstanceClass(Component& behaviour) override { return GetScriptClass(behaviour); }
    ScriptingClassPtr ClassIDToScriptingClass(int classID) override;
    bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) override;
    std::string GetClassName(ScriptingClassPtr klass) override;
    std::string GetClassNamespace(ScriptingClassPtr klass) override;
    Object* FindScriptForClass(ScriptingClassPtr klass) override;
    Object* FindScriptByClassName(const std::string& className) override;
    ScriptingClassPtr GetClassOfScript(Object& script) override;
    int GetScriptTypeStatus(Object& script) override;
    std::string GetScriptClassName(Object& script) override;
    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) override;
    std::vector<ScriptingClassPtr> GetRequiredComponents(ScriptingClassPtr klass) override;
    void BindScript(Component& behaviour, Object* script, ScriptingClassPtr klass) override;
    std::string GetDebugName(Component& behaviour) override { return GetClassName(GetScriptClass(behaviour)); }

    /// Script classes by name; engine classes by class ID.
    std::vector<const TestScriptClass*> m_Classes;
    std::map<int, const TestScriptClass*> m_EngineClasses;
    std::map<int, const TestScriptClass*> m_Bound;
};

inline ScriptingClassPtr AsClass(const TestScriptClass& klass)
{
    return const_cast<TestScriptClass*>(&klass);
}
