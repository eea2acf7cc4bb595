/*
 * Mirrors a component's settings and transform into one slot of the flare manager.
 * JoinUpdateManager takes the slot and LeaveUpdateManager frees it; in between, the setters, the
 * transform message and AwakeAfterLoad all go through UpdateFlare, which rewrites the whole entry.
 * An m_Handle of -1 means no slot, and UpdateFlare then does nothing.
 */
#include "Runtime/camera/flares/LensFlare.h"

#include "Runtime/camera/flares/FlareManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(LensFlare, &LensFlare::PostInitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(LensFlare)

LensFlare::LensFlare(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

LensFlare::~LensFlare()
{
    // Does nothing if the slot was already given back, since m_Handle is then -1.
    LeaveUpdateManager();
}

void LensFlare::PostInitializeClass()
{
    RegisterMessageHandler<LensFlare, &LensFlare::OnTransformChangedMessage>(kOnTransformChanged,
                                                                             kMessageParameterInt);
}

void LensFlare::Reset()
{
    Behaviour::Reset();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    m_IgnoreLayers.m_Bits = 6;
    m_Directional = false;
}

void LensFlare::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    // After a load from disk the entry is not written here; JoinUpdateManager writes it when it
    // takes the slot.
    if ((mode & kDidLoadFromDisk) == 0)
        UpdateFlare();
}

void LensFlare::JoinUpdateManager()
{
    // Frees a slot still held, so joining twice does not leak one.
    LeaveUpdateManager();
    m_Handle = GetFlareManager().AddFlare();
    UpdateFlare();
}

void LensFlare::LeaveUpdateManager()
{
    if (m_Handle == -1)
        return;
    if (FlareManager* manager = GetFlareManagerPtr())
        manager->DeleteFlare(m_Handle);
    m_Handle = -1;
}

void LensFlare::UpdateFlare()
{
    FlareManager* manager = GetFlareManagerPtr();
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Handle == -1 || manager == nullptr || gameObject == nullptr)
        return;
    const Transform& transform = *gameObject->GetTransformPtr();
    const Vector3f position =
        m_Directional ? transform.TransformDirection(Vector3f(0, 0, 1)) : transform.GetPosition();
    const UInt32 layer = gameObject->GetLayer();
    // Layer 3 becomes the mask 8. A layer of 32 or more would make the shift undefined, so it
    // gives 0, and the manager then leaves the brightness unchanged.
    manager->UpdateFlare(m_Handle, m_Flare.GetInstanceID(), position, m_Directional, m_Brightness, m_Color,
                         m_FadeSpeed, layer < 32 ? UInt32(1) << layer : 0, m_IgnoreLayers.m_Bits);
}

void LensFlare::OnTransformChangedMessage(MessageData&)
{
    UpdateFlare();
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    UpdateFlare();
}

void LensFlare::SetFadeSpeed(float speed)
{
    m_FadeSpeed = speed;
    UpdateFlare();
}

void LensFlare::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdateFlare();
}

void LensFlare::SetFlare(PPtr<Flare> flare)
{
    m_Flare = flare;
    UpdateFlare();
}
