/*
 * Implements the link between a component and its game object, with neutral defaults for the
 * virtual operations that subclasses override. Names, activity and messages are all answered
 * through the owner, which is resolved on each request, so every path here also handles a
 * component without one.
 */
#include "Runtime/objects/model/Component.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(Component)
IMPLEMENT_OBJECT_SERIALIZE(Component)

Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

Component::~Component() = default;

GameObject* Component::GetGameObjectPtr() const
{
    return m_GameObject.Resolve();
}

void Component::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The result is dropped; the call is made so that the reference is already resolved before
    // later use.
    m_GameObject.Resolve();
}

void Component::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    // An index of -1 means the owner's list lacks this component, the one case that needs repair.
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
        return;
    ErrorStringObject(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.",
                                   GetClassNameByID(GetClassID()).c_str()),
                      gameObject->GetInstanceID());
    gameObject->AddComponentInternal(*this);
}

const char* Component::GetName() const
{
    if (const GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    // The text belongs to the class record, not to this component.
    return GetClassNameByID(GetClassID()).c_str();
}

// Renames the game object, so its other components report the new name too.
void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
}

int Component::GetSupportedMessages()
{
    return 0;
}

void Component::OnSupportedMessagesChanged(int)
{
}

void Component::OnGameObjectDestroying()
{
}

void Component::Deactivate(int)
{
}

bool Component::IsActive() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Component::SendEngineMessage(const MessageDescriptor& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendEngineMessage(message, data);
}
