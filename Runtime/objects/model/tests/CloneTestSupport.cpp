/*
 * Supplies the cloning tests with serializable test classes, a bridge that logs bindings, and a
 * fixture that builds and destroys hierarchies. Transfer and AwakeAfterLoad run as objects are
 * cloned, and leave copied values and recorded modes for the tests to compare. The fixture
 * remembers roots and loose objects, and its destructor expands the roots through CollectHierarchy
 * before destroying anything.
 */
#include "Runtime/objects/model/tests/CloneTestSupport.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

template <class TransferFunction>
void CloneProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Target, "m_Target");
    transfer.Transfer(m_Asset, "m_Asset");
}

void CloneProbe::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // The base class awakens first; the flags noted after it are those in force during the
    // awakening, which lets a test tell whether they were cleared earlier.
    Super::AwakeAfterLoad(mode);
    m_AwakeModes.push_back(mode);
    m_HideFlagsAtAwake.push_back(GetHideFlags());
}

template <class TransferFunction>
void CloneTestAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Setting, "m_Setting");
    transfer.Transfer(m_Other, "m_Other");
}

template <class TransferFunction>
void CloneTestScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Field, "m_Field");
}

IMPLEMENT_CLASS(CloneProbe)
IMPLEMENT_OBJECT_SERIALIZE(CloneProbe)
IMPLEMENT_CLASS(CloneTestAsset)
IMPLEMENT_OBJECT_SERIALIZE(CloneTestAsset)
IMPLEMENT_CLASS(CloneTestScript)
IMPLEMENT_OBJECT_SERIALIZE(CloneTestScript)

void RegisterCloneTestClasses()
{
    RegisterClass_CloneProbe();
    RegisterClass_CloneTestAsset();
}

void InstallCloneTestScriptClass()
{
    AddModuleNativeClass(ClassID_CloneTestScript, &RegisterClass_CloneTestScript, &CloneTestScript::RegisterClassInfo);
}

void CloneRecordingBridge::BindClonedBehaviour(Object& clone, Object& source)
{
    const int field = clone.GetClassID() == ClassID_CloneTestScript ? static_cast<CloneTestScript&>(clone).m_Field : -1;
    m_Bindings.push_back(Binding{clone.GetInstanceID(), source.GetInstanceID(), field});
}

ScriptingObjectPtr CloneRecordingBridge::ObjectToScriptingObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    m_WrappedObjects.push_back(object);
    // Any distinct non-null value serves as the wrapper.
    return reinterpret_cast<ScriptingObjectPtr>(static_cast<std::uintptr_t>(0x1000 + m_WrappedObjects.size()));
}

void CollectHierarchy(GameObject& root, std::vector<Object*>& out)
{
    out.push_back(&root);
    for (int i = 0; i < root.GetComponentCount(); ++i)
    {
        if (Component* component = root.GetComponentPtrAtIndex(i))
            out.push_back(component);
    }
    if (Transform* transform = root.GetTransformPtr())
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            if (child != nullptr && child->GetGameObjectPtr() != nullptr)
                CollectHierarchy(*child->GetGameObjectPtr(), out);
        }
    }
}

CloneFixture::~CloneFixture()
{
    // Everything is gathered before anything goes, as links are followed.
    std::vector<Object*> all;
    for (Object* object : m_Tracked)
    {
        if (object->IsDerivedFromClassID(ClassID(GameObject)))
            CollectHierarchy(static_cast<GameObject&>(*object), all);
        else
            all.push_back(object);
    }
    std::set<Object*> destroyed;
    // Going backwards through the pre-order list, children and components are destroyed before the
    // game object that holds them. The set keeps an object gathered twice, say a tracked child of
    // a tracked root, from being destroyed twice.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        if (destroyed.insert(*it).second)
            DestroyObjectAndFree(*it);
    }
}

// A child is not tracked here, as the destructor reaches it through its root.
GameObject& CloneFixture::MakeGameObject(const char* name, Transform* parent)
{
    GameObject* gameObject = GetComponentServices().MakeGameObject(name, {"Transform"});
    if (parent != nullptr)
        TransformOf(*gameObject).SetParent(parent, 0);
    else
        Track(gameObject);
    return *gameObject;
}

// Null is ignored, so a test may track a clone before asserting that it was made.
void CloneFixture::Track(Object* object)
{
    if (object != nullptr)
        m_Tracked.push_back(object);
}
