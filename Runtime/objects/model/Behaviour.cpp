#include "Runtime/objects/model/Behaviour.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

// The managers are made with the class, so that they exist before any
// behaviour can be awakened and outlive every behaviour of a running game.
IMPLEMENT_CLASS_WITH_CALLBACKS(Behaviour, &CreateBehaviourManagers, nullptr, &DestroyBehaviourManagers)
IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Enabled(1), m_IsAdded(false)
{
}

Behaviour::~Behaviour() = default;

void Behaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateManagerState(IsActive());
}

void Behaviour::Deactivate(int operation)
{
    Super::Deactivate(operation);
    if (m_IsAdded)
    {
        m_IsAdded = false;
        LeaveUpdateManager();
    }
}

void Behaviour::SetEnabled(bool enabled)
{
    if (GetEnabled() == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateManagerState(IsActive());
}

void Behaviour::UpdateManagerState(bool active)
{
    const bool shouldBeAdded = active && GetEnabled();
    if (m_IsAdded == shouldBeAdded)
        return;
    m_IsAdded = shouldBeAdded;
    if (shouldBeAdded)
        JoinUpdateManager();
    else
        LeaveUpdateManager();
}
