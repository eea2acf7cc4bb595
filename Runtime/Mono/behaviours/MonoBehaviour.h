#pragma once
// The engine component that carries a script: the reference to its script
// asset, the managed instance of the script class (which is also the
// component's managed wrapper) and the shared method table of that class.
// It turns the object life cycle (load, activation, enabling, the update
// passes, engine messages, destruction) into calls of the script's methods,
// and runs calls by name: messages, Invoke and coroutine starts.
//
// An object of this class whose script derives from ScriptableObject is a
// script asset: it has no game object, is awoken and enabled at load and
// disabled when destroyed or unloaded.
//
// Main thread only, except the read transfer (which may run on a loading
// thread attached to the runtime).

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"

#include <string>

class AudioCustomFilter;
class Coroutine;
class MonoBehaviour;
class ObjectGUIState;
class MonoScript;
class RenderTexture;
struct MessageData;

/// Update-pass indices of CallUpdateMethod: the entries of the method table.
enum MonoBehaviourUpdatePass
{
    kMonoBehaviourUpdate = kScriptMethodUpdate,
    kMonoBehaviourLateUpdate = kScriptMethodLateUpdate,
    kMonoBehaviourFixedUpdate = kScriptMethodFixedUpdate,
};

/// Deactivation code that keeps a behaviour's coroutines running.
constexpr int kDeactivateKeepCoroutines = 1;
/// Awake mode bit of a reload after animation applied properties.
constexpr int kDidReloadAfterAnimationApplied = 16;

/// The instance still names a live engine object: destruction clears its
/// cached pointer. Safe after a script call that may have destroyed the
/// behaviour, when the instance was read before the call.
bool IsScriptInstanceAlive(MonoObject* instance);

/// What a call by name matches of its argument against the method's
/// parameter. A message reads it once for all its receivers: an object's
/// class stays when the collector moves the object.
struct ScriptingArgumentClass
{
    MonoClass* klass = nullptr;
    /// The MONO_TYPE_ code of the class.
    int type = 0;
    bool isValueType = false;
};

/// The class of argument; all empty for null.
ScriptingArgumentClass DescribeScriptingArgument(MonoObject* argument);

/// What behaviours are to the cameras: members of the render manager's list
/// of render-object scripts and image filters of their camera. The bridge's
/// registration fills it when the camera module is in the build; empty
/// entries are skipped, so the bridge runs without cameras.
struct MonoBehaviourCameraHooks
{
    /// The behaviour joins its managers and its script has "OnRenderObject".
    void (*joinRenderObjects)(MonoBehaviour& behaviour) = nullptr;
    /// The behaviour is awake, alive and enabled in its managers, and its
    /// script has "OnRenderImage".
    void (*addImageFilter)(MonoBehaviour& behaviour) = nullptr;
    /// The behaviour leaves its managers, or goes while in a camera's lists.
    void (*leave)(MonoBehaviour& behaviour) = nullptr;
};
void SetMonoBehaviourCameraHooks(const MonoBehaviourCameraHooks& hooks);

/// What behaviours are to the immediate-mode GUI: members of the GUI
/// manager's list while in their managers when their script has "OnGUI",
/// each with its GUI object state (the control IDs of its GUI code). The GUI
/// module fills it; without it OnGUI never runs.
struct MonoBehaviourGUIHooks
{
    /// The behaviour joins its managers and its script has "OnGUI".
    void (*joinGUIListeners)(MonoBehaviour& behaviour) = nullptr;
    ObjectGUIState* (*createObjectState)() = nullptr;
    void (*destroyObjectState)(ObjectGUIState* state) = nullptr;
    /// A GUI body begins with the behaviour's object state current.
    void (*beginOnGUI)(ObjectGUIState& state) = nullptr;
    /// The body ends: with the clip stack's balance checks, or (after an
    /// exception) with the stack emptied.
    void (*endOnGUI)(bool checked) = nullptr;
    /// The current GUI event is used.
    bool (*eventUsed)() = nullptr;
    /// The GUI used the mouse in the frame's dispatches: the mouse messages
    /// to scripts are withheld then.
    bool (*mouseUsed)() = nullptr;
};
void SetMonoBehaviourGUIHooks(const MonoBehaviourGUIHooks& hooks);
const MonoBehaviourGUIHooks& GetMonoBehaviourGUIHooks();

class MonoBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(MonoBehaviour, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    /// After every class is registered: the message handler, the field renames
    /// and the animation binding of the enabled flag.
    static void InitializeClass();
    /// Takes the enabled-flag animation binding back out of the binding cache.
    static void CleanupClass();
    /// Under the object-creation lock the instance is released and the
    /// coroutines stopped; then the list nodes leave their managers.
    ~MonoBehaviour() override;

    // The object life cycle.

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Reset, the script's Reset (only while the game is not running), then
    /// the awake of an object made at run time.
    void ResetAndAwake();
    /// The script's Reset, with an instance and while the game is not running.
    void CallResetMessage();
    /// The game object's name when attached, else the behaviour's own name.
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool HasInstanceTypeTree() const override { return true; }
    /// The collision, render, animator and 2D collision bits the script wants.
    int GetSupportedMessages() override;
    /// The start of destruction (PrepareDestroy): the disable and destroy
    /// notifications of the script.
    void OnGameObjectDestroying() override;
    /// Stops the coroutines unless operation is kDeactivateKeepCoroutines.
    void Deactivate(int operation) override;
    void Update() override { CallUpdateMethod(kMonoBehaviourUpdate); }
    void FixedUpdate() override { CallUpdateMethod(kMonoBehaviourFixedUpdate); }
    void LateUpdate() override { CallUpdateMethod(kMonoBehaviourLateUpdate); }
    /// AddToManager: schedules Start, joins the update lists the script
    /// needs, then Awake when not yet awoken and OnEnable.
    void JoinUpdateManager() override;
    /// RemoveFromManager: leaves the lists, OnDisable, cancels a pending Start.
    void LeaveUpdateManager() override;

    // Binding to a script class.

    /// Stores the script and rebuilds the instance for its class; with the
    /// same script only checks that it is not missing. instance, when given,
    /// is an existing managed object to bind instead of a new one.
    void SetScript(const PPtr<MonoScript>& script, MonoObject* instance = nullptr);
    /// The registered script of the class when there is one, else the class
    /// alone (the behaviour then works without script asset).
    void SetScriptByClass(MonoClass* klass, MonoObject* instance = nullptr);
    /// A clone's binding: the source's script when it resolves, else its class.
    void SetScriptFromOther(const MonoBehaviour& other);
    /// Leaves the managers around the rebuild when in them.
    void SetClassAndInstance(MonoClass* klass, MonoObject* instance);
    /// Warns, while the game runs, when the behaviour has no usable class.
    void CheckMissingScript();

    PPtr<MonoScript> GetScript() const { return m_Script; }
    /// The script asset when m_Script resolves to one; null otherwise.
    MonoScript* GetScriptObject() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    MonoClass* GetScriptClass() const;
    /// The cache's script type; -1 without cache.
    int GetScriptType() const;
    bool IsScriptableObject() const { return GetScriptType() == kScriptTypeScriptableObjectDerived; }
    std::string GetScriptClassName() const;
    /// "NameSpace.Class", or the class name alone; empty without class.
    std::string GetScriptFullClassName() const;
    /// The script's execution order; 0 without script.
    int GetExecutionOrder() const;

    /// The managed instance; null while the behaviour has none. Pinned by the
    /// object's handle, so the address stays valid while it is bound.
    MonoObject* GetInstance() const;
    bool HasInstance() const { return m_Methods != nullptr && GetInstance() != nullptr; }
    /// The instance exists and its cached native pointer still names this
    /// object (destruction clears it).
    bool IsInstanceAlive() const;

    /// The managed AttributeHelperEngine.GetRequiredComponents of the class:
    /// an array of types, or null.
    static MonoArray* GetRequiredComponents(MonoClass* klass);

    // Calling script methods.

    /// Entry index of the method table; null without instance.
    ScriptingMethod* GetMethod(int index) const;
    /// The method of that name in the cache's name map; null without instance.
    ScriptingMethod* FindMethod(const char* name) const;
    /// Calls the method without arguments (exceptions logged); true when no
    /// exception was raised. Looks neither at activity nor at enabling.
    bool CallMethodInactive(ScriptingMethod* method);
    /// A parameterless method (static or instance) of the class or its bases;
    /// false when there is none.
    bool CallMethodByName(const char* name);
    /// The core of calls by name: passes argument to a one-parameter method,
    /// converted when needed; null result when the call cannot be made.
    MonoObject* CallMethodWithArgument(ScriptingMethod* method, MonoObject* argument, MonoObject** exceptionOut);
    /// The same with the argument's class read before (DescribeScriptingArgument),
    /// as a message reads it once for all its receivers.
    MonoObject* CallMethodWithArgument(ScriptingMethod* method, MonoObject* argument,
                                       const ScriptingArgumentClass& argumentClass, MonoObject** exceptionOut);
    /// CallMethodWithArgument, then starts a returned enumerator as a coroutine.
    Coroutine* InvokeMethodOrCoroutine(ScriptingMethod* method, MonoObject* argument);
    Coroutine* InvokeMethodOrCoroutine(ScriptingMethod* method, MonoObject* argument,
                                       const ScriptingArgumentClass& argumentClass);
    /// Starts returned as a coroutine when the method's declared return class
    /// is IEnumerator; null otherwise.
    Coroutine* StartCoroutineFromReturnValue(ScriptingMethod* method, MonoObject* returned);

    /// An engine message of the dispatch table (by number).
    void HandleMessage(int messageNumber, MessageData& data);
    bool CanHandleMessage(int messageNumber) const;

    // Passes.

    /// Start when needed, then the entry while alive and active.
    void CallUpdateMethod(int index);
    /// OnRenderObject, for the render manager.
    void CallOnRenderObject();
    /// OnRenderImage as its camera's image filter: Start when needed, then
    /// the method with the two textures' wrappers (null for the screen).
    void RenderImageCallback(RenderTexture* source, RenderTexture* destination);
    /// The GUI pass of this behaviour; true when the event was used. The GUI
    /// system drives it; without one there is nothing to begin and it answers false.
    virtual bool RunOnGUI(int layoutType, int skinMode);
    /// The behaviour's GUI object state, made on first request; null without
    /// the GUI module.
    ObjectGUIState* GetGUIObjectState();
    /// OnDisable for a script asset being unloaded; true when still alive.
    bool CallOnDisableForAsset();
    /// Start and Main, once.
    void CallStartIfNeeded();

    // Delayed calls by name.

    /// False (nothing scheduled) when repeatRate is neither above 0.00001
    /// nor exactly 0; the caller raises the engine exception.
    bool InvokeRepeating(const char* name, float time, float repeatRate);
    bool Invoke(const char* name, float time) { return InvokeRepeating(name, time, 0.0F); }
    void CancelInvoke(const char* name);
    void CancelInvoke();
    bool IsInvoking(const char* name) const;
    bool IsInvoking() const;

    // State.

    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    /// The behaviour's running coroutines (Coroutine records).
    ListLinks& GetActiveCoroutines() { return m_ActiveCoroutines; }
    bool HasActiveCoroutines() const { return m_ActiveCoroutines.m_Next != &m_ActiveCoroutines; }
    /// Node of the GUI manager's list, for that manager.
    ListNode& GetGUINode() { return m_GUINode; }

    // Audio.

    /// The unit of the script's audio filter, the filter made on first
    /// request through the audio module: only when the script has
    /// "OnAudioFilterRead" and the game object is active. Bypassed unless
    /// the behaviour is in its managers. Null otherwise.
    void* GetOrCreateAudioFilterUnit();
    /// The filter's unit when the filter exists; null otherwise.
    void* GetExistingAudioFilterUnit() const;
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }

    /// The read transfer's second half: the script fields of the instance.
    template <class TransferFunction>
    void TransferScriptFields(TransferFunction& transfer);

private:
    void RebuildMonoInstance(MonoClass* klass, MonoObject* instance);
    void ReleaseMonoInstance();
    void CallAwake();
    /// OnDisable, then the engine module's own disable step; false once a
    /// call destroyed the instance.
    bool CallDisableMethods(MonoObject* instance);
    void CallStart();
    bool HasStartMethod() const;
    void CancelPendingStart();
    void DestroyedOrDisabledWhileCalling();
    /// The class the script asset names, or klass when there is no script.
    MonoClass* ResolveClassForRebuild(MonoClass* klass) const;

    static void CallStartDelayed(Object* target, void* userData);

    PPtr<MonoScript> m_Script;
    std::string m_Name;
    MonoScriptCache* m_ScriptCache;
    /// The cache's table; set only while an instance exists.
    const dynamic_array<ScriptingMethod*>* m_Methods;
    ListLinks m_ActiveCoroutines;
    ListNode m_UpdateNode;
    ListNode m_FixedUpdateNode;
    ListNode m_LateUpdateNode;
    ListNode m_GUINode;
    ObjectGUIState* m_GUIObjectState;
    bool m_DidAwake;
    bool m_DidStart;
    bool m_UseGUILayout;
    bool m_IsDestroying;
    /// Joined a camera's lists through the camera hooks, until it leaves them.
    bool m_InCameraLists;
    /// The script's audio filter; owned, made and destroyed through the audio module.
    AudioCustomFilter* m_AudioCustomFilter = nullptr;

    void SetAudioFilterBypass(bool bypass);
    void DestroyAudioFilter();
};

void RegisterClass_MonoBehaviour();

#include "Runtime/Mono/behaviours/MonoBehaviourTransfer.h"
