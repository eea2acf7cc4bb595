using VeltoEngine;

/// The tween-level settings every parameter object has, a tween's and a
/// sequence's: identity, loops, time scale, update kind, the pause flag, the
/// eight callbacks and the behaviours and game objects switched while the
/// tween plays. Scripts may set the fields directly or through the setters
/// of TweenParms and SequenceParms.
public abstract class TweenParmsBase
{
    public string id = "";
    public TweenCallbackSlot onStart = new TweenCallbackSlot();
    public TweenCallbackSlot onUpdate = new TweenCallbackSlot();
    public TweenCallbackSlot onPluginUpdated = new TweenCallbackSlot();
    public TweenCallbackSlot onPause = new TweenCallbackSlot();
    public TweenCallbackSlot onPlay = new TweenCallbackSlot();
    public TweenCallbackSlot onRewound = new TweenCallbackSlot();
    public TweenCallbackSlot onLoopComplete = new TweenCallbackSlot();
    public TweenCallbackSlot onComplete = new TweenCallbackSlot();
    public Behaviour[] behavioursToEnable;
    public Behaviour[] behavioursToDisable;
    public GameObject[] objectsToActivate;
    public GameObject[] objectsToDeactivate;
    public int intId = -1;
    public bool autoKill = true;
    public UpdateKind updateType = Twine.defaultUpdateType;
    public float timeScale = Twine.defaultTimeScale;
    public int loops = 1;
    public LoopKind loopType = Twine.defaultLoopType;
    public bool isPaused;
    public bool manageBehaviours;
    public bool manageGameObjects;

    /// Copies these settings into the tween; the managed objects' saved
    /// states are sized here.
    internal void InitializeOwner(ABSTweenComponent owner)
    {
        owner.m_Id = id;
        owner.m_IntId = intId;
        owner.m_AutoKill = autoKill;
        owner.m_UpdateType = updateType;
        owner.m_TimeScale = timeScale;
        owner.m_Loops = loops;
        owner.m_LoopType = loopType;
        owner.m_IsPaused = isPaused;
        owner.onStart.CopyFrom(onStart);
        owner.onUpdate.CopyFrom(onUpdate);
        owner.onPluginUpdated.CopyFrom(onPluginUpdated);
        owner.onPause.CopyFrom(onPause);
        owner.onPlay.CopyFrom(onPlay);
        owner.onRewound.CopyFrom(onRewound);
        owner.onLoopComplete.CopyFrom(onLoopComplete);
        owner.onComplete.CopyFrom(onComplete);
        owner.behavioursToEnable = behavioursToEnable;
        owner.behavioursToDisable = behavioursToDisable;
        owner.objectsToActivate = objectsToActivate;
        owner.objectsToDeactivate = objectsToDeactivate;
        owner.manageBehaviours = manageBehaviours;
        owner.manageGameObjects = manageGameObjects;
        if (manageBehaviours)
            owner.savedEnabledStates = new bool[CountOf(behavioursToEnable) + CountOf(behavioursToDisable)];
        if (manageGameObjects)
            owner.savedActiveStates = new bool[CountOf(objectsToActivate) + CountOf(objectsToDeactivate)];
    }

    static int CountOf(System.Array list)
    {
        return list == null ? 0 : list.Length;
    }

    // ---- The setters both parameter builders share, on the fields here ----

    internal void SetEnableWhilePlaying(Behaviour behaviour)
    {
        if (behaviour == null)
        {
            manageBehaviours = false;
            return;
        }
        behavioursToEnable = new Behaviour[] {behaviour};
        manageBehaviours = true;
    }

    internal void SetEnableWhilePlaying(GameObject gameObject)
    {
        if (gameObject == null)
        {
            manageGameObjects = false;
            return;
        }
        objectsToActivate = new GameObject[] {gameObject};
        manageGameObjects = true;
    }

    internal void SetDisableWhilePlaying(Behaviour behaviour)
    {
        if (behaviour == null)
        {
            manageBehaviours = false;
            return;
        }
        behavioursToDisable = new Behaviour[] {behaviour};
        manageBehaviours = true;
    }

    internal void SetDisableWhilePlaying(GameObject gameObject)
    {
        if (gameObject == null)
        {
            manageGameObjects = false;
            return;
        }
        objectsToDeactivate = new GameObject[] {gameObject};
        manageGameObjects = true;
    }

    /// The message form of the completion and loop-complete callbacks.
    internal static void SetMessage(TweenCallbackSlot slot, GameObject targetObject, string methodName, object value,
                                    SendMessageOptions options)
    {
        slot.eventCallback = Twine.DispatchMessage;
        slot.eventParameters = new object[] {targetObject, methodName, value, options};
    }

    internal static void SetEvent(TweenCallbackSlot slot, TweenEventCallback callback, object[] parameters)
    {
        slot.eventCallback = callback;
        slot.eventParameters = parameters;
    }
}
