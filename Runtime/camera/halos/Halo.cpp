/*
 * Joining obtains a handle from the manager, and later pushes go through UpdateHalo, which needs
 * that handle. A nonzero handle therefore means this component owns one entry; leaving deletes the
 * entry and sets the handle back to 0.
 */
#include "Runtime/camera/halos/Halo.h"

#include "Runtime/camera/halos/HaloManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(Halo, &Halo::PostInitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Halo)
IMPLEMENT_CLASS(HaloLayer)
IMPLEMENT_OBJECT_SERIALIZE(HaloLayer)

Halo::~Halo()
{
    LeaveUpdateManager();
}

void Halo::PostInitializeClass()
{
    RegisterMessageHandler<Halo, &Halo::OnTransformChangedMessage>(kOnTransformChanged, kMessageParameterInt);
}

void Halo::Reset()
{
    Behaviour::Reset();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    // A load from disk pushes nothing here; JoinUpdateManager pushes the values once it has a
    // handle.
    if ((mode & kDidLoadFromDisk) == 0)
        UpdateHalo();
}

void Halo::JoinUpdateManager()
{
    HaloManager* manager = GetHaloManagerPtr();
    if (manager == nullptr)
        return;
    // Gives up an entry still held, so joining twice does not strand the first under a forgotten
    // handle.
    LeaveUpdateManager();
    m_Handle = manager->AddHalo();
    UpdateHalo();
}

void Halo::LeaveUpdateManager()
{
    if (m_Handle == 0)
        return;
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->DeleteHalo(m_Handle);
    m_Handle = 0;
}

void Halo::UpdateHalo()
{
    HaloManager* manager = GetHaloManagerPtr();
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Handle == 0 || manager == nullptr || gameObject == nullptr)
        return;
    const UInt32 layer = gameObject->GetLayer();
    // Layer 5 gives mask 32. A layer of 32 or more gives 0, which matches no camera and avoids an
    // undefined shift.
    manager->UpdateHalo(m_Handle, gameObject->GetTransformPtr()->GetPosition(), m_Color, m_Size,
                        layer < 32 ? UInt32(1) << layer : 0);
}

void Halo::OnTransformChangedMessage(MessageData&)
{
    UpdateHalo();
}
