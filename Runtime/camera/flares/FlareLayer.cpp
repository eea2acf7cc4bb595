/*
 * Registers the camera of the layer's game object with the flare manager and keeps its instance
 * ID, so that leaving needs no camera.
 */
#include "Runtime/camera/flares/FlareLayer.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/flares/FlareManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(FlareLayer)
IMPLEMENT_OBJECT_SERIALIZE(FlareLayer)

FlareLayer::~FlareLayer()
{
    LeaveUpdateManager();
}

Camera* FlareLayer::GetCamera()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

void FlareLayer::JoinUpdateManager()
{
    if (Camera* camera = GetCamera())
    {
        GetFlareManager().AddCamera(*camera);
        m_AddedCamera = camera->GetInstanceID();
    }
}

void FlareLayer::LeaveUpdateManager()
{
    // The camera may be gone already; the manager keys its arrays by instance ID.
    FlareManager* manager = GetFlareManagerPtr();
    // An ID of 0 means nothing was added, so leaving twice, as when the destructor follows an
    // earlier leave, removes nothing more.
    if (manager != nullptr && m_AddedCamera != 0)
        manager->RemoveCamera(m_AddedCamera);
    m_AddedCamera = 0;
}
