/*
 * Ties a native behaviour to its managed script object and forwards life-cycle and per-frame
 * messages to it. SetScript and SetScriptByClass lead to RebuildMonoInstance, which fills
 * m_ScriptCache and m_Methods and binds the instance. JoinUpdateManager queues the behaviour for
 * the messages its class has and sends Awake and OnEnable, LeaveUpdateManager takes it out again,
 * and m_DidAwake and m_DidStart keep Awake and Start from running twice. Script code may destroy
 * the behaviour in the middle of a call, so the instance pointer is saved beforehand and tested
 * with IsScriptInstanceAlive before members are touched again.
 */
#include "Runtime/Mono/behaviours/MonoBehaviour.h"

#include "Runtime/Mono/behaviours/Coroutine.h"
#include "Runtime/Mono/behaviours/MonoBehaviourMessages.h"
#include "Runtime/Mono/behaviours/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(MonoBehaviour, &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace
{
// Start and Main run at the next fixed, update or frame-start pass: the call
// is filed ten seconds in the past so that it is due at once.
constexpr float kStartDelay = -10.0F;
constexpr int kStartModes = kDelayedCallFixedStep | kDelayedCallUpdate | kDelayedCallFrameStart;

// Each entry is tested for null before it is called, so behaviours also work while no hooks are
// installed.
MonoBehaviourCameraHooks g_CameraHooks;
MonoBehaviourGUIHooks g_GUIHooks;
} // namespace

void SetMonoBehaviourCameraHooks(const MonoBehaviourCameraHooks& hooks)
{
    g_CameraHooks = hooks;
}

void SetMonoBehaviourGUIHooks(const MonoBehaviourGUIHooks& hooks)
{
    g_GUIHooks = hooks;
}

const MonoBehaviourGUIHooks& GetMonoBehaviourGUIHooks()
{
    return g_GUIHooks;
}

// The state is made on first use; without a hook to make it the result stays null and a later call
// tries again.
ObjectGUIState* MonoBehaviour::GetGUIObjectState()
{
    if (m_GUIObjectState == nullptr && g_GUIHooks.createObjectState != nullptr)
        m_GUIObjectState = g_GUIHooks.createObjectState();
    return m_GUIObjectState;
}

void MonoBehaviour::InitializeClass()
{
    RegisterMonoBehaviourMessageHandler();
    AddAllowedFieldRename("GUISkin", "customStyles", "m_CustomStyles");
    AddAllowedFieldRename("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    RegisterMonoBehaviourPropertyBinding();
}

void MonoBehaviour::CleanupClass()
{
    ReleaseMonoBehaviourPropertyBinding();
}

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_ScriptCache(nullptr),
      m_Methods(nullptr),
      m_UpdateNode(this),
      m_FixedUpdateNode(this),
      m_LateUpdateNode(this),
      m_GUINode(this),
      m_GUIObjectState(nullptr),
      m_DidAwake(false),
      m_DidStart(false),
      m_UseGUILayout(true),
      m_IsDestroying(false),
      m_InCameraLists(false)
{
    // An empty list is a head that points at itself. Coroutine::Create appends through m_Prev and
    // the loops stop at the head's address, so neither link may be null.
    m_ActiveCoroutines.m_Prev = &m_ActiveCoroutines;
    m_ActiveCoroutines.m_Next = &m_ActiveCoroutines;
}

MonoBehaviour::~MonoBehaviour()
{
    // First: the release waits for a filter block in progress, which reads the instance.
    DestroyAudioFilter();
    {
        // Wrappers are bound under the same lock.
        ObjectCreationLock lock;
        // The managed object is cut off first, so script code that still holds it finds no native
        // behaviour behind it.
        ReleaseMonoInstance();
        StopAllCoroutines(*this);
    }
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    if (m_GUIObjectState != nullptr && g_GUIHooks.destroyObjectState != nullptr)
        g_GUIHooks.destroyObjectState(m_GUIObjectState);
    m_GUIObjectState = nullptr;
    // The cameras must not call a behaviour that is gone.
    if (m_InCameraLists && g_CameraHooks.leave != nullptr)
        g_CameraHooks.leave(*this);
    // Records still linked (no delayed-call manager to cancel through) lose
    // their owner; their pending calls end them.
    while (m_ActiveCoroutines.m_Next != &m_ActiveCoroutines)
        Coroutine::Cleanup(Coroutine::FromLinks(*m_ActiveCoroutines.m_Next));
}

// ---------------------------------------------------------------------------
// Binding to a script class.

MonoScript* MonoBehaviour::GetScriptObject() const
{
    const int instanceID = m_Script.GetInstanceID();
    if (instanceID == 0)
        return nullptr;
    // The ID may belong to an object that is gone or of another type; both count as having no
    // script.
    Object* object = Object::ResolveInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(MonoScript)))
        return nullptr;
    return static_cast<MonoScript*>(object);
}

// Taken from the cache and not from the script asset, so a behaviour bound straight to a class has
// an answer too.
MonoClass* MonoBehaviour::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int MonoBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptTypeNotInitialized;
}

std::string MonoBehaviour::GetScriptClassName() const
{
    if (MonoScript* script = GetScriptObject())
        return script->GetClassName();
    if (MonoClass* klass = GetScriptClass())
        return GetScriptingClassName(klass);
    return std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    if (MonoScript* script = GetScriptObject())
        return script->GetScriptFullClassName();
    if (MonoClass* klass = GetScriptClass())
        return GetScriptingClassFullName(klass);
    return std::string();
}

int MonoBehaviour::GetExecutionOrder() const
{
    MonoScript* script = GetScriptObject();
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

MonoObject* MonoBehaviour::GetInstance() const
{
    return static_cast<MonoObject*>(GetManagedWrapper());
}

bool MonoBehaviour::IsInstanceAlive() const
{
    MonoObject* instance = GetInstance();
    return m_Methods != nullptr && IsScriptInstanceAlive(instance);
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* instance)
{
    if (script == m_Script)
    {
        CheckMissingScript();
        return;
    }
    m_Script = script;
    MonoScript* resolved = GetScriptObject();
    SetClassAndInstance(resolved != nullptr ? resolved->GetClass() : nullptr, instance);
}

void MonoBehaviour::SetScriptByClass(MonoClass* klass, MonoObject* instance)
{
    if (klass == nullptr)
    {
        CheckMissingScript();
        return;
    }
    MonoManager* manager = GetMonoManagerPtr();
    if (MonoScript* script = manager != nullptr ? manager->FindRuntimeScriptByClass(klass) : nullptr)
    {
        const std::string className = GetScriptingClassName(klass);
        if (script->GetClass() != nullptr && !IsValidScriptType(script->GetScriptType()))
        {
            ErrorStringObject(FormatString("Instance of %s couldn't be created. The the script class needs to derive "
                                           "from ScriptableObject.",
                                           className.c_str()),
                              GetInstanceID());
        }
        else if (script->GetClass() != nullptr)
        {
            SetScript(PPtr<MonoScript>(script), instance);
            return;
        }
        else
        {
            ErrorStringObject(FormatString("Instance of %s couldn't be created. All script needs to successfully "
                                           "compile first!",
                                           className.c_str()),
                              GetInstanceID());
        }
    }
    // Reached when no script asset is found for the class, and also after the two errors above:
    // the class is still handed on, and RebuildMonoInstance judges whether an instance can be
    // made.
    SetClassAndInstance(klass, instance);
}

void MonoBehaviour::SetScriptFromOther(const MonoBehaviour& other)
{
    if (other.GetScriptObject() != nullptr)
        SetScript(other.m_Script);
    else
        SetScriptByClass(other.GetScriptClass());
}

// The managers hold the behaviour according to the old class's methods and execution order, so it
// leaves them while the old instance can still receive OnDisable and joins again with the new one.
void MonoBehaviour::SetClassAndInstance(MonoClass* klass, MonoObject* instance)
{
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        LeaveUpdateManager();
    RebuildMonoInstance(klass, instance);
    if (wasAdded)
        JoinUpdateManager();
}

void MonoBehaviour::CheckMissingScript()
{
    if (GetScriptClass() != nullptr)
        return;
    if (IsGameRunning())
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
}

void MonoBehaviour::ReleaseMonoInstance()
{
    if (MonoObject* instance = GetInstance())
    {
        // Script code may hold on to the managed object. With its cached pointer cleared,
        // IsScriptInstanceAlive answers false for it from now on.
        SetScriptingWrapperInstanceID(instance, 0);
        StoreScriptingWrapperCachedPtr(instance, nullptr);
        BindManagedWrapper(nullptr);
    }
    // m_Methods points into the cache, so it is cleared before the cache's reference is given
    // back.
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        MonoScriptCache* cache = m_ScriptCache;
        m_ScriptCache = nullptr;
        cache->Release();
    }
}

void MonoBehaviour::RebuildMonoInstance(MonoClass* klass, MonoObject* instance)
{
    // The given instance must not move while the old one is let go.
    ScriptingObjectHandle given(instance, ScriptingObjectHandle::kPinned);
    ReleaseMonoInstance();

    MonoScript* script = GetScriptObject();
    // The script asset's class goes before klass, which counts only when no asset resolves.
    MonoScriptCache* cache = CreateMonoScriptCache(script != nullptr ? script->GetClass() : klass, false, this);
    if (cache == nullptr)
        return;
    cache->AddRef();
    m_ScriptCache = cache;

    const int scriptType = cache->GetScriptType();
    // The cache is kept even for an unusable type, so GetScriptType can still report it, while
    // m_Methods stays null and no instance is made.
    if (!IsValidScriptType(scriptType))
    {
        if (IsGameRunning())
        {
            std::string text;
            GetScriptTypeErrorMessage(text, scriptType, GetScriptFullClassName().c_str());
            if (!text.empty())
                WarningStringObject(text, GetInstanceID());
        }
        return;
    }
    m_Methods = &cache->GetMethods();

    if (!given.IsEmpty())
    {
        if (BindScriptingWrapper(given.Get(), *this) == nullptr)
            m_Methods = nullptr;
        return;
    }

    MonoObject* created = NewScriptingObject(cache->GetClass());
    if (created == nullptr || BindScriptingWrapper(created, *this) == nullptr)
    {
        m_Methods = nullptr;
        if (IsGameRunning())
            WarningStringObject(FormatString("The script behaviour '%s' could not be instantiated!",
                                             GetScriptFullClassName().c_str()),
                                GetInstanceID());
        return;
    }
    // Bound and pinned now: the constructor may allocate freely.
    MonoObject* exception = nullptr;
    // The constructor runs after the binding, so script code in it already finds the native
    // behaviour. If it raises an exception, that is logged and the instance stays bound.
    InvokeDefaultConstructor(GetInstance(), &exception);
    if (exception != nullptr)
        LogScriptingException(exception, GetInstanceID(), "");
}

MonoArray* MonoBehaviour::GetRequiredComponents(MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* method = manager != nullptr ? manager->GetCommonClasses().getRequiredComponents : nullptr;
    if (method == nullptr || klass == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(reinterpret_cast<MonoObject*>(GetScriptingTypeObject(klass)));
    return reinterpret_cast<MonoArray*>(invocation.Invoke());
}

// ---------------------------------------------------------------------------
// The object life cycle.

const char* MonoBehaviour::GetName() const
{
    // A behaviour without a game object, such as a scriptable object, keeps its name in its own
    // m_Name.
    if (GetGameObjectPtr() != nullptr)
        return Super::GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Super::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

void MonoBehaviour::ResetAndAwake()
{
    Reset();
    CallResetMessage();
    AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void MonoBehaviour::CallResetMessage()
{
    if (HasInstance() && !IsGameRunning())
        CallMethodByName("Reset");
}

void MonoBehaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateSupportedMessages();
    if (!HasInstance())
    {
        Super::AwakeAfterLoad(mode);
        return;
    }
    MonoObject* instance = GetInstance();
    // This comes before the test of the enabled state, so a disabled behaviour on an active object
    // gets the message too.
    if ((mode & kDidReloadAfterAnimationApplied) != 0 && IsActive())
    {
        if (ScriptingMethod* method = GetMethod(kScriptMethodDidApplyAnimationProperties))
        {
            CallMethodInactive(method);
            if (!IsScriptInstanceAlive(instance))
                return;
        }
    }
    if (GetEnabled() && IsActive())
    {
        // Joining the managers awakes and enables it.
        Super::AwakeAfterLoad(mode);
        return;
    }
    // What is left is a disabled or inactive behaviour. On an active object it gets Awake but no
    // OnEnable, which waits until it joins the managers. A scriptable object gets both here.
    // Otherwise m_DidAwake stays false, so Awake can still come later.
    if (!m_DidAwake)
    {
        const bool scriptAsset = IsScriptableObject();
        if (IsActive() || scriptAsset)
        {
            CallAwake();
            if (!IsScriptInstanceAlive(instance))
                return;
        }
        if (scriptAsset)
        {
            if (ScriptingMethod* onEnable = GetMethod(kScriptMethodOnEnable))
            {
                CallMethodInactive(onEnable);
                if (!IsScriptInstanceAlive(instance))
                    return;
            }
        }
    }
    Super::AwakeAfterLoad(mode);
}

bool MonoBehaviour::HasStartMethod() const
{
    return GetMethod(kScriptMethodCoroutineStart) != nullptr || GetMethod(kScriptMethodCoroutineMain) != nullptr;
}

void MonoBehaviour::CallStartDelayed(Object* target, void*)
{
    // The target is the behaviour that JoinUpdateManager passed when it filed the call, so the
    // cast holds. CallStart itself ignores a second call.
    static_cast<MonoBehaviour*>(target)->CallStart();
}

void MonoBehaviour::CancelPendingStart()
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelScheduledCalls(this, &CallStartDelayed);
}

void MonoBehaviour::JoinUpdateManager()
{
    if (!HasInstance())
        return;
    MonoObject* instance = GetInstance();
    // Start is only filed here while Awake and OnEnable run below, so it normally follows both. A
    // behaviour enabled again after its Start files no new call.
    if (HasStartMethod() && !m_DidStart)
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->ScheduleCall(&CallStartDelayed, this, kStartDelay, nullptr, 0.0F, nullptr, kStartModes);
    }
    const int order = GetExecutionOrder();
    if (BehaviourManagersExist())
    {
        if (GetMethod(kScriptMethodUpdate) != nullptr)
            GetBehaviourManager().QueueBehaviour(m_UpdateNode, order);
        if (GetMethod(kScriptMethodFixedUpdate) != nullptr)
            GetFixedBehaviourManager().QueueBehaviour(m_FixedUpdateNode, order);
        if (GetMethod(kScriptMethodLateUpdate) != nullptr)
            GetLateBehaviourManager().QueueBehaviour(m_LateUpdateNode, order);
    }
    if (GetMethod(kScriptMethodGUI) != nullptr && g_GUIHooks.joinGUIListeners != nullptr)
        g_GUIHooks.joinGUIListeners(*this);
    if (GetMethod(kScriptMethodRenderObject) != nullptr && g_CameraHooks.joinRenderObjects != nullptr)
    {
        // Set before the hook runs, so that LeaveUpdateManager and the destructor know to take the
        // behaviour out again.
        m_InCameraLists = true;
        g_CameraHooks.joinRenderObjects(*this);
    }

    if (!m_DidAwake)
    {
        CallAwake();
        // Awake may destroy the behaviour or disable it, and CallAwake disables it after a failed
        // call; OnEnable must not follow then.
        if (!IsScriptInstanceAlive(instance) || !GetEnabled())
            return;
    }
    if (ScriptingMethod* onEnable = GetMethod(kScriptMethodOnEnable))
    {
        if (IsActive())
            CallMethodInactive(onEnable);
    }
    // The instance test stands first because OnEnable may have destroyed this behaviour; the
    // members after it are then not read. The image filter joins this late so that a behaviour
    // disabled in OnEnable is not added.
    if (IsScriptInstanceAlive(instance) && GetEnabled() && GetMethod(kScriptMethodRenderImage) != nullptr &&
        g_CameraHooks.addImageFilter != nullptr)
    {
        m_InCameraLists = true;
        g_CameraHooks.addImageFilter(*this);
    }
    if (IsScriptInstanceAlive(instance))
        SetAudioFilterBypass(false);
}

void MonoBehaviour::LeaveUpdateManager()
{
    // The lists are left before OnDisable runs, so no manager still holds the behaviour when its
    // script code destroys it.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    if (m_InCameraLists && g_CameraHooks.leave != nullptr)
        g_CameraHooks.leave(*this);
    m_InCameraLists = false;
    SetAudioFilterBypass(true);
    if (!HasInstance())
        return;
    // A behaviour that was never awake gets no OnDisable. A false result means the script
    // destroyed this object, so no member may be touched after it.
    if (m_DidAwake && !CallDisableMethods(GetInstance()))
        return;
    // A behaviour disabled before its first pass must not start; joining again files a new call
    // because m_DidStart is still false.
    if (HasStartMethod())
        CancelPendingStart();
}

// Returns false once the script has destroyed the behaviour; the caller must then return without
// touching a member.
bool MonoBehaviour::CallDisableMethods(MonoObject* instance)
{
    if (ScriptingMethod* onDisable = GetMethod(kScriptMethodOnDisable))
        CallMethodInactive(onDisable);
    if (!IsScriptInstanceAlive(instance))
        return false;
    if (ScriptingMethod* onDisableInternal = GetMethod(kScriptMethodOnDisableInternal))
        CallMethodInactive(onDisableInternal);
    return IsScriptInstanceAlive(instance);
}

void MonoBehaviour::CallAwake()
{
    // Set before the call, so an Awake that leads back here through the managers does not run
    // again.
    m_DidAwake = true;
    ScriptingMethod* awake = GetMethod(kScriptMethodAwake);
    if (awake == nullptr)
        return;
    MonoObject* instance = GetInstance();
    // An Awake call that reports failure disables the behaviour, unless the script has destroyed
    // it meanwhile.
    if (!CallMethodInactive(awake) && IsScriptInstanceAlive(instance))
        SetEnabled(false);
}

void MonoBehaviour::CallStart()
{
    if (m_DidStart || !HasInstance())
        return;
    // Set first, since Main or Start can cause an update call, which would otherwise start the
    // behaviour again. Main runs before Start, and either may return an enumerator that goes on as
    // a coroutine.
    m_DidStart = true;
    MonoObject* instance = GetInstance();
    if (ScriptingMethod* main = GetMethod(kScriptMethodCoroutineMain))
    {
        InvokeMethodOrCoroutine(main, nullptr);
        if (!IsScriptInstanceAlive(instance))
            return;
    }
    if (ScriptingMethod* start = GetMethod(kScriptMethodCoroutineStart))
        InvokeMethodOrCoroutine(start, nullptr);
}

void MonoBehaviour::CallStartIfNeeded()
{
    if (!m_DidStart)
        CallStart();
}

void MonoBehaviour::CallUpdateMethod(int index)
{
    if (m_Methods == nullptr)
        return;
    MonoObject* instance = GetInstance();
    if (instance == nullptr)
        return;
    // The first update may come before the filed Start call. Start is then made up for here, and
    // the later call finds m_DidStart set and returns.
    if (!m_DidStart)
    {
        CallStart();
        if (!IsScriptInstanceAlive(instance))
            return;
    }
    ScriptingMethod* method = GetMethod(index);
    if (method == nullptr || !IsActive())
        return;
    if (method->parameterCount == 0)
    {
        // Every frame for every script: the raw call without an invocation
        // record. The exception is held and logged as the record would; the
        // ID is taken first, as the script may destroy this behaviour.
        const int instanceID = GetInstanceID();
        MonoObject* exception = nullptr;
        ScriptingMethodInvoke(*method, instance, nullptr, &exception);
        if (exception != nullptr)
        {
            const ScriptingObjectHandle kept(exception);
            LogScriptingException(kept.Get(), instanceID, "");
        }
        return;
    }
    ScriptingInvocationNoArgs call(method);
    call.SetPinnedObject(instance);
    call.contextInstanceID = GetInstanceID();
    call.Invoke();
}

void MonoBehaviour::CallOnRenderObject()
{
    // Sharing the update path makes Start run before the first render message and skips inactive
    // objects.
    CallUpdateMethod(kScriptMethodRenderObject);
}

bool MonoBehaviour::CallOnDisableForAsset()
{
    // True means that the object can still be used; without an instance or a script there is
    // nothing to call.
    if (!HasInstance() || GetScriptObject() == nullptr)
        return true;
    MonoObject* instance = GetInstance();
    if (IsScriptableObject())
    {
        if (ScriptingMethod* onDisable = GetMethod(kScriptMethodOnDisable))
            CallMethodInactive(onDisable);
        if (IsScriptInstanceAlive(instance))
        {
            if (ScriptingMethod* onDisableInternal = GetMethod(kScriptMethodOnDisableInternal))
                CallMethodInactive(onDisableInternal);
        }
    }
    return IsScriptInstanceAlive(instance);
}

void MonoBehaviour::OnGameObjectDestroying()
{
    Super::OnGameObjectDestroying();
    // Script code run during the destruction can ask to destroy the same object again; the flag
    // turns that nested call into an error instead of sending the messages twice.
    if (m_IsDestroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_IsDestroying = true;
    if (!HasInstance() || !m_DidAwake)
        return;
    MonoObject* instance = GetInstance();
    // A scriptable object gets its OnDisable here, just before OnDestroy; other behaviours get
    // theirs from LeaveUpdateManager. One that was never awake has already returned above and gets
    // neither.
    if (IsScriptableObject() && !CallDisableMethods(instance))
        return;
    if (!IsScriptInstanceAlive(instance))
        return;
    if (ScriptingMethod* onDestroy = GetMethod(kScriptMethodOnDestroy))
        CallMethodInactive(onDestroy);
}

void MonoBehaviour::Deactivate(int operation)
{
    // Coroutines are stopped before the base class goes on with the deactivation, except for the
    // one operation that asks to keep them.
    if (operation != kDeactivateKeepCoroutines)
        StopAllCoroutines(*this);
    Super::Deactivate(operation);
}

// The cached pointer is the link back to the native behaviour, and ReleaseMonoInstance clears it.
// Callers take the instance before they run script code, since asking a destroyed behaviour for it
// afterwards would read freed memory.
bool IsScriptInstanceAlive(MonoObject* instance)
{
    return instance != nullptr && GetCachedPtrFromScriptingWrapper(instance) != nullptr;
}
