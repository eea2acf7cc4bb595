#include "Runtime/player/components/tests/ComponentTestClasses.h"

#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"

namespace componenttest
{
IMPLEMENT_CLASS(Renderer)
IMPLEMENT_CLASS(MeshRenderer)
IMPLEMENT_CLASS(SpriteRenderer)
IMPLEMENT_CLASS(MeshFilter)
IMPLEMENT_CLASS(Rigidbody)
IMPLEMENT_CLASS(Collider)
IMPLEMENT_CLASS(BoxCollider)
IMPLEMENT_CLASS(Joint)
IMPLEMENT_CLASS(HingeJoint)
IMPLEMENT_CLASS(Camera)
IMPLEMENT_CLASS(FlareLayer)
IMPLEMENT_CLASS(Collider2D)
IMPLEMENT_CLASS(BoxCollider2D)
IMPLEMENT_CLASS(AudioBehaviour)
IMPLEMENT_CLASS(AudioSource)
IMPLEMENT_CLASS(AudioListener)
IMPLEMENT_CLASS(AudioFilter)
IMPLEMENT_CLASS(AudioLowPassFilter)
IMPLEMENT_CLASS(MonoBehaviour)
} // namespace componenttest
IMPLEMENT_CLASS_WITH_CALLBACKS(ProbeComponent, &ProbeComponent::InitializeClass, nullptr, nullptr)

void ProbeComponent::Deactivate(int operation)
{
    Super::Deactivate(operation);
    // The hook comes last because it may destroy this component; nothing here reads a member after
    // it returns.
    if (m_OnDeactivate)
        m_OnDeactivate(*this, operation);
}

void ProbeComponent::OnGameObjectDestroying()
{
    Super::OnGameObjectDestroying();
    if (m_OnDestroying)
        m_OnDestroying(*this);
}

void ProbeComponent::OnLayersChanged(MessageData&)
{
    if (m_OnMessage)
        m_OnMessage(*this);
}

void ProbeComponent::InitializeClass()
{
    RegisterMessageHandler<ProbeComponent, &ProbeComponent::OnLayersChanged>(kOnLayersChanged, 0);
}

// ADD_TEST_CLASS(Camera) passes ClassID(Camera), &RegisterClass_Camera and
// &Camera::RegisterClassInfo, so Name must be the bare class name for the token pasting to work.
#define ADD_TEST_CLASS(Name) AddModuleNativeClass(ClassID(Name), &RegisterClass_##Name, &Name::RegisterClassInfo)

void RegisterComponentTestClasses()
{
    RegisterPlayerClasses();
    ADD_TEST_CLASS(Renderer);
    ADD_TEST_CLASS(MeshRenderer);
    ADD_TEST_CLASS(SpriteRenderer);
    ADD_TEST_CLASS(MeshFilter);
    ADD_TEST_CLASS(Rigidbody);
    ADD_TEST_CLASS(Collider);
    ADD_TEST_CLASS(BoxCollider);
    ADD_TEST_CLASS(Joint);
    ADD_TEST_CLASS(HingeJoint);
    ADD_TEST_CLASS(Camera);
    ADD_TEST_CLASS(FlareLayer);
    ADD_TEST_CLASS(Collider2D);
    ADD_TEST_CLASS(BoxCollider2D);
    ADD_TEST_CLASS(AudioBehaviour);
    ADD_TEST_CLASS(AudioSource);
    ADD_TEST_CLASS(AudioListener);
    ADD_TEST_CLASS(AudioFilter);
    ADD_TEST_CLASS(AudioLowPassFilter);
    ADD_TEST_CLASS(MonoBehaviour);
}

void RegisterComponentTestOnlyClasses()
{
    RegisterClass_ProbeComponent();
}

namespace
{
// Valid only for pointers that AsClass produced. Null stays null, which the loops over base
// classes rely on to stop at once.
const TestScriptClass* AsRecord(ScriptingClassPtr klass)
{
    return static_cast<const TestScriptClass*>(klass);
}
} // namespace

ScriptingClassPtr FakeComponentScripting::GetScriptClass(Component& behaviour)
{
    // Uses find rather than operator[], which would insert a null record for an unbound component
    // and have the next lookup dereference it.
    std::map<int, const TestScriptClass*>::iterator found = m_Bound.find(behaviour.GetInstanceID());
    return found != m_Bound.end() ? AsClass(*found->second) : nullptr;
}

ScriptingClassPtr FakeComponentScripting::ClassIDToScriptingClass(int classID)
{
    std::map<int, const TestScriptClass*>::iterator found = m_EngineClasses.find(classID);
    return found != m_EngineClasses.end() ? AsClass(*found->second) : nullptr;
}

// A class counts as a subclass of itself, and null on either side gives false. With C deriving
// from B and B from A, asking for A compares C, B, then A and returns true. Records are compared
// by address, not by name.
bool FakeComponentScripting::IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    if (base == nullptr)
        return false;
    for (const TestScriptClass* each = AsRecord(klass); each != nullptr; each = each->base)
    {
        if (each == base)
            return true;
    }
    return false;
}

std::string FakeComponentScripting::GetClassName(ScriptingClassPtr klass)
{
    return klass != nullptr ? AsRecord(klass)->name : std::string();
}

std::string FakeComponentScripting::GetClassNamespace(ScriptingClassPtr klass)
{
    return klass != nullptr ? AsRecord(klass)->nameSpace : std::string();
}

Object* FakeComponentScripting::FindScriptForClass(ScriptingClassPtr klass)
{
    return klass != nullptr ? AsRecord(klass)->script : nullptr;
}

Object* FakeComponentScripting::FindScriptByClassName(const std::string& className)
{
    // The first record with the name wins; the namespace is not compared.
    for (const TestScriptClass* klass : m_Classes)
    {
        if (klass->name == className)
            return klass->script;
    }
    return nullptr;
}

// Searches the records in reverse, from script to class. If two classes share a script, the
// earlier one in m_Classes is returned.
ScriptingClassPtr FakeComponentScripting::GetClassOfScript(Object& script)
{
    for (const TestScriptClass* klass : m_Classes)
    {
        if (klass->script == &script)
            return AsClass(*klass);
    }
    return nullptr;
}

int FakeComponentScripting::GetScriptTypeStatus(Object& script)
{
    const TestScriptClass* klass = AsRecord(GetClassOfScript(script));
    // An unknown script gives 0, the same as a record left at its default status.
    return klass != nullptr ? klass->status : 0;
}

std::string FakeComponentScripting::GetScriptClassName(Object& script)
{
    return GetClassName(GetClassOfScript(script));
}

// The search starts at klass itself and returns the nearest class with the flag, so a class that
// inherits the restriction reports the base that set it.
ScriptingClassPtr FakeComponentScripting::GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    for (const TestScriptClass* each = AsRecord(klass); each != nullptr; each = each->base)
    {
        if (each->disallowMultiple)
            return AsClass(*each);
    }
    return nullptr;
}

std::vector<ScriptingClassPtr> FakeComponentScripting::GetRequiredComponents(ScriptingClassPtr klass)
{
    std::vector<ScriptingClassPtr> required;
    if (klass != nullptr)
    {
        // Null entries are kept, so the result has the length and order of the record's list.
        for (const TestScriptClass* each : AsRecord(klass)->required)
            required.push_back(each != nullptr ? AsClass(*each) : nullptr);
    }
    return required;
}

void FakeComponentScripting::BindScript(Component& behaviour, Object*, ScriptingClassPtr klass)
{
    // A null class leaves an earlier binding in place; another class replaces it.
    if (klass != nullptr)
        m_Bound[behaviour.GetInstanceID()] = AsRecord(klass);
}
