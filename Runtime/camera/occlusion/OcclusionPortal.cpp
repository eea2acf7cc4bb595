/*
 * Sends the portal's state to its gate in the renderer scene on awake, on deactivation and on
 * SetOpen. A gate index of -1 means no gate is linked, so the scene is not called.
 */
#include "Runtime/camera/occlusion/OcclusionPortal.h"

#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(OcclusionPortal)
IMPLEMENT_OBJECT_SERIALIZE(OcclusionPortal)

void OcclusionPortal::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    if (m_GateIndex != -1)
        GetRendererScene().SetPortalOpen(m_GateIndex, IsOpenForCulling());
}

void OcclusionPortal::Deactivate(int operation)
{
    Component::Deactivate(operation);
    // Passes true outright, so the gate opens whatever the game object's active flag says at this
    // moment.
    if (m_GateIndex != -1)
        GetRendererScene().SetPortalOpen(m_GateIndex, true);
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    if (m_GateIndex != -1)
        GetRendererScene().SetPortalOpen(m_GateIndex, IsOpenForCulling());
}

bool OcclusionPortal::IsOpenForCulling() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject == nullptr || !gameObject->IsActive() || m_Open;
}
