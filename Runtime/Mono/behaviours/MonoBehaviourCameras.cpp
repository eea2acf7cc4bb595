/*
 * Connects script behaviours to camera rendering through three hooks: one enters a behaviour in
 * the render manager's list, one makes it an image filter of the camera on its own game object,
 * and one undoes both. A map keyed by the behaviour's address remembers what was joined, so
 * leaving does not depend on the game object the behaviour sits on by then. During rendering the
 * calls come back through two small adapters, which forward to the behaviour.
 */
#include "Runtime/Mono/behaviours/MonoBehaviourCameras.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/objects/model/GameObject.h"

#include <map>
#include <memory>

namespace
{
/// A behaviour's entry in the render manager's list of render-object scripts.
class ScriptRenderObject : public RenderObjectScript
{
public:
    explicit ScriptRenderObject(MonoBehaviour& behaviour) : m_Behaviour(behaviour) {}
    bool IsRenderObjectScriptActive() const override { return m_Behaviour.IsActive(); }
    // The call may end this entry (the script destroys itself): nothing of
    // it is read afterwards.
    void InvokeOnRenderObject() override { m_Behaviour.CallOnRenderObject(); }

private:
    MonoBehaviour& m_Behaviour;
};

// Holds no state, so one shared instance serves every behaviour. Its address together with the
// behaviour's names the filter when it is removed.
class ScriptImageFilterInvoker : public ImageFilterInvoker
{
public:
    void RenderImage(Object& filter, RenderTexture* source, RenderTexture* destination) override
    {
        // The cast is unchecked and relies on AddImageFilter, which pairs this invoker only with
        // behaviours.
        static_cast<MonoBehaviour&>(filter).RenderImageCallback(source, destination);
    }
};
ScriptImageFilterInvoker g_ImageFilterInvoker;

/// What one behaviour joined; the camera by ID, since it may go first.
struct CameraMembership
{
    // Null while the behaviour is only an image filter. Held by pointer so that the address given
    // to the render manager stays the same when Leave moves the membership.
    std::unique_ptr<ScriptRenderObject> renderObject;
    // 0 means that no camera was given a filter for this behaviour.
    int filterCameraID = 0;
};
// The key is a bare address that owns nothing, so Leave has to run before a behaviour's memory can
// be reused by another.
std::map<const MonoBehaviour*, CameraMembership> g_Memberships;

bool CarriesAttribute(MonoBehaviour& behaviour, MonoClass* attribute)
{
    if (attribute == nullptr)
        return false;
    // The attribute counts on either the class or the method, so a script without the method can
    // still match through its class.
    const ScriptingMethod* method = behaviour.GetMethod(kScriptMethodRenderImage);
    MonoClass* klass = behaviour.GetScriptClass();
    return (klass != nullptr && ClassHasAttribute(klass, attribute)) ||
           (method != nullptr && MethodHasAttribute(method->method, attribute));
}

void JoinRenderObjects(MonoBehaviour& behaviour)
{
    // The manager lives from the engine's start to its end; a script joining
    // outside that span has nothing to join.
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    CameraMembership& membership = g_Memberships[&behaviour];
    // A repeated join hands over the same entry again; replacing it would free an object the
    // manager still points to.
    if (membership.renderObject == nullptr)
        membership.renderObject = std::make_unique<ScriptRenderObject>(behaviour);
    manager->AddOnRenderObject(membership.renderObject.get());
}

void AddImageFilter(MonoBehaviour& behaviour)
{
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponentExact<Camera>() : nullptr;
    // Returning before the map is touched leaves no empty membership behind.
    if (camera == nullptr)
        return;
    const ScriptingManager* manager = GetScriptingManagerPtr();
    ImageFilter filter;
    filter.filterObj = &behaviour;
    filter.invoker = &g_ImageFilterInvoker;
    // Without a scripting manager there are no attribute classes to compare with, and both flags
    // keep the filter's defaults.
    if (manager != nullptr)
    {
        filter.transformsToLDR = CarriesAttribute(behaviour, manager->GetCommonClasses().imageEffectTransformsToLDR);
        filter.opaque = CarriesAttribute(behaviour, manager->GetCommonClasses().imageEffectOpaque);
    }
    CameraMembership& membership = g_Memberships[&behaviour];
    // Enabled again on another camera's game object: the old camera lets go first.
    if (membership.filterCameraID != 0 && membership.filterCameraID != camera->GetInstanceID())
        if (Camera* old = dynamic_cast<Camera*>(Object::FindObjectByInstanceID(membership.filterCameraID)))
            old->GetImageFilters().RemoveImageFilter(&behaviour, &g_ImageFilterInvoker);
    // Removing first keeps a repeated enable from listing the behaviour twice on the same camera.
    camera->GetImageFilters().RemoveImageFilter(&behaviour, &g_ImageFilterInvoker);
    camera->GetImageFilters().AddImageFilter(filter);
    membership.filterCameraID = camera->GetInstanceID();
}

void Leave(MonoBehaviour& behaviour)
{
    auto found = g_Memberships.find(&behaviour);
    if (found == g_Memberships.end())
        return;
    // The membership leaves the map at once but lives on in this local, so the render-object entry
    // is freed only after the manager has let go of it.
    CameraMembership membership = std::move(found->second);
    g_Memberships.erase(found);
    if (membership.renderObject != nullptr)
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RemoveOnRenderObject(membership.renderObject.get());
    if (membership.filterCameraID != 0)
        if (Camera* camera = dynamic_cast<Camera*>(Object::FindObjectByInstanceID(membership.filterCameraID)))
            camera->GetImageFilters().RemoveImageFilter(&behaviour, &g_ImageFilterInvoker);
}
} // namespace

void MonoBehaviour::RenderImageCallback(RenderTexture* source, RenderTexture* destination)
{
    if (!HasInstance())
        return;
    // Taken before Start runs, because Start may destroy the script: the liveness test needs only
    // this local, and the behaviour is used again only if it passes.
    MonoObject* instance = GetInstance();
    CallStartIfNeeded();
    if (!IsScriptInstanceAlive(instance))
        return;
    ScriptingMethod* method = GetMethod(kScriptMethodRenderImage);
    if (method == nullptr)
        return;
    ScriptingInvocation call(method);
    call.SetPinnedObject(instance);
    call.contextInstanceID = GetInstanceID();
    // Each wrapper goes into the call's handles before the next one is made.
    call.arguments.AddObject(ObjectToScriptingObject(source));
    call.arguments.AddObject(ObjectToScriptingObject(destination));
    call.Invoke();
}

void InstallMonoBehaviourCameraHooks()
{
    MonoBehaviourCameraHooks hooks;
    hooks.joinRenderObjects = &JoinRenderObjects;
    hooks.addImageFilter = &AddImageFilter;
    hooks.leave = &Leave;
    SetMonoBehaviourCameraHooks(hooks);
}
