using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VeltoEngine;

/// What every tween the manager steps shares, a Tweener or a Sequence: its
/// identity, loops, time scale, play, pause and reverse state, clocks (the
/// time inside the current loop and over all loops), callbacks, and the
/// behaviours and game objects it switches while it plays. The subclasses
/// step it; the loop arithmetic they share is here.
public abstract class ABSTweenComponent : ITweenComponent
{
    internal string m_Id = "";
    internal Sequence m_ParentSequence;
    internal readonly TweenCallbackSlot onStart = new TweenCallbackSlot();
    internal readonly TweenCallbackSlot onUpdate = new TweenCallbackSlot();
    internal readonly TweenCallbackSlot onPluginUpdated = new TweenCallbackSlot();
    internal readonly TweenCallbackSlot onPause = new TweenCallbackSlot();
    internal readonly TweenCallbackSlot onPlay = new TweenCallbackSlot();
    internal readonly TweenCallbackSlot onRewound = new TweenCallbackSlot();
    internal readonly TweenCallbackSlot onLoopComplete = new TweenCallbackSlot();
    internal readonly TweenCallbackSlot onComplete = new TweenCallbackSlot();
    internal Behaviour[] behavioursToEnable;
    internal Behaviour[] behavioursToDisable;
    internal GameObject[] objectsToActivate;
    internal GameObject[] objectsToDeactivate;
    internal bool[] savedEnabledStates;
    internal bool[] savedActiveStates;
    internal int m_IntId = -1;
    internal bool m_AutoKill = true;
    internal bool m_Enabled = true;
    internal float m_TimeScale = Twine.defaultTimeScale;
    internal int m_Loops = 1;
    internal LoopKind m_LoopType = Twine.defaultLoopType;
    internal UpdateKind m_UpdateType = Twine.defaultUpdateType;
    internal bool m_IsPaused;
    internal bool ignoreCallbacks;
    bool m_CallbacksMuted;
    internal bool startupDone;
    internal int m_CompletedLoops;
    internal float m_Duration;
    internal float savedDuration;
    internal float savedSpeed;
    internal float m_TotalDuration;
    internal float m_Elapsed;
    internal float m_TotalElapsed;
    internal bool m_IsKilled;
    internal bool m_IsEmpty = true;
    internal bool m_IsReversed;
    internal bool m_IsLoopingBack;
    internal bool m_HasStarted;
    internal bool m_IsComplete;
    internal float lastTotalElapsed;
    internal int lastCompletedLoops;
    internal bool manageBehaviours;
    internal bool manageGameObjects;

    // ---- The tween interface -------------------------------------------

    public string id
    {
        get { return m_Id; }
        set { m_Id = value; }
    }

    public int intId
    {
        get { return m_IntId; }
        set { m_IntId = value; }
    }

    public bool autoKill
    {
        get { return m_AutoKill; }
        set { m_AutoKill = value; }
    }

    public bool enabled
    {
        get { return m_Enabled; }
        set { m_Enabled = value; }
    }

    public float timeScale
    {
        get { return m_TimeScale; }
        set { m_TimeScale = value; }
    }

    public int loops
    {
        get { return m_Loops; }
        set
        {
            m_Loops = value;
            SetTotalDuration();
        }
    }

    public LoopKind loopType
    {
        get { return m_LoopType; }
        set { m_LoopType = value; }
    }

    public float position
    {
        get { return m_Loops >= 1 ? m_TotalElapsed : m_Elapsed; }
        set { GoTo(value, false, !m_IsPaused, false); }
    }

    public float duration
    {
        get { return m_Duration; }
    }

    public float totalDuration
    {
        get { return m_TotalDuration; }
    }

    public float elapsed
    {
        get { return m_Elapsed; }
    }

    public float totalElapsed
    {
        get { return m_TotalElapsed; }
    }

    public UpdateKind updateType
    {
        get { return m_UpdateType; }
    }

    public int completedLoops
    {
        get { return m_CompletedLoops; }
    }

    public bool isEmpty
    {
        get { return m_IsEmpty; }
    }

    public bool isReversed
    {
        get { return m_IsReversed; }
    }

    public bool isLoopingBack
    {
        get { return m_IsLoopingBack; }
    }

    public bool isPaused
    {
        get { return m_IsPaused; }
    }

    public bool hasStarted
    {
        get { return m_HasStarted; }
    }

    public bool isComplete
    {
        get { return m_IsComplete; }
    }

    public bool isSequenced
    {
        get { return m_ParentSequence != null; }
    }

    public bool isKilled
    {
        get { return m_IsKilled; }
    }

    public void Kill()
    {
        Kill(true);
    }

    public void Play()
    {
        if (m_Enabled)
            PlayCore();
    }

    public void PlayForward()
    {
        if (!m_Enabled)
            return;
        m_IsReversed = false;
        PlayCore();
    }

    public void PlayBackwards()
    {
        if (!m_Enabled)
            return;
        m_IsReversed = true;
        PlayCore();
    }

    public void Pause()
    {
        if (!m_Enabled || m_IsPaused)
            return;
        m_IsPaused = true;
        OnPause();
    }

    public abstract void Rewind();
    public abstract void Restart();

    public void Reverse(bool forcePlay = false)
    {
        if (!m_Enabled)
            return;
        m_IsReversed = !m_IsReversed;
        if (forcePlay)
            Play();
    }

    public void Complete()
    {
        Complete(true);
    }

    public bool GoTo(float time)
    {
        return GoTo(time, false, false, false);
    }

    public bool GoToAndPlay(float time)
    {
        return GoTo(time, true, false, false);
    }

    public IEnumerator WaitForCompletion()
    {
        while (!m_IsComplete)
            yield return 0;
    }

    public IEnumerator WaitForRewind()
    {
        while (m_TotalElapsed > 0)
            yield return 0;
    }

    public void ApplyCallback(CallbackKind kind, TweenCallback callback)
    {
        ApplyCallback(kind, callback, null, null);
    }

    public void ApplyCallback(CallbackKind kind, TweenEventCallback callback, params object[] parameters)
    {
        ApplyCallback(kind, null, callback, parameters);
    }

    /// Sends the message methodName (with value when not null) to the game
    /// object when the slot fires.
    public void ApplyCallback(CallbackKind kind, GameObject targetObject, string methodName, object value,
                              SendMessageOptions options = SendMessageOptions.RequireReceiver)
    {
        ApplyCallback(kind, null, Twine.DispatchMessage, new object[] {targetObject, methodName, value, options});
    }

    public abstract bool IsTweening(object target);
    public abstract bool IsLinkedTo(object target);

    // ---- What each subclass supplies or extends -------------------------

    /// Appends every property plug-in of this tween (of its children, for a sequence).
    internal abstract void FillPlugins(List<TweenPlugin> plugins);

    /// Runs when the tween starts playing; switches the managed objects on
    /// and fires the play callback.
    protected virtual void OnPlay()
    {
        if (callbacksMuted || ignoreCallbacks)
            return;
        ManageObjects(true);
        onPlay.Fire(this, null);
    }

    /// Runs at the first step that really runs (again each step while muted).
    protected virtual void OnStart()
    {
        if (callbacksMuted || ignoreCallbacks)
            return;
        m_HasStarted = true;
        onStart.Fire(this, null);
        OnPlay();
    }

    internal virtual void Startup()
    {
        startupDone = true;
    }

    /// Seeks to time (clamped to 0 … totalDuration); true when the tween is then complete.
    internal abstract bool GoTo(float time, bool play, bool forceUpdate, bool ignoreCallbacks);

    /// Shifts every plug-in's values by that many whole loops.
    internal abstract void SetIncremental(int loopDifference);

    /// One step; true when the tween completed in it or must be removed.
    internal abstract bool Update(float shortElapsed, bool forceUpdate, bool isStartupIteration, bool ignoreCallbacks);

    internal abstract void Complete(bool autoRemove);

    internal abstract List<ABSTweenComponent> GetTweensByIntId(int intId);
    internal abstract List<ABSTweenComponent> GetTweensById(string id);
    internal abstract List<object> GetTweenTargets();
    internal abstract bool IsTweening(int intId);
    internal abstract bool IsTweening(string id);

    internal void ApplyCallback(CallbackKind kind, TweenCallback callback, TweenEventCallback eventCallback,
                                object[] parameters)
    {
        TweenCallbackSlot slot = SlotOf(kind);
        if (slot == null)
            return;
        slot.callback = callback;
        slot.eventCallback = eventCallback;
        slot.eventParameters = parameters;
    }

    /// The slot a callback kind fills; null (a kind 7 warned about) when there is none.
    internal virtual TweenCallbackSlot SlotOf(CallbackKind kind)
    {
        switch (kind)
        {
            case CallbackKind.OnStart: return onStart;
            case CallbackKind.OnUpdate: return onUpdate;
            case CallbackKind.OnLoopComplete: return onLoopComplete;
            case CallbackKind.OnComplete: return onComplete;
            case CallbackKind.OnPause: return onPause;
            case CallbackKind.OnPlay: return onPlay;
            case CallbackKind.OnRewound: return onRewound;
            case CallbackKind.OnPluginOverwritten:
                TweenWarning.Log("Only a Tweener takes a plug-in-overwritten callback: " + GetType().Name +
                                 " stores none");
                return null;
            default:
                return null;
        }
    }

    internal virtual void Reset()
    {
        m_Id = "";
        m_IntId = -1;
        m_AutoKill = true;
        m_Enabled = true;
        m_TimeScale = Twine.defaultTimeScale;
        m_Loops = 1;
        m_LoopType = Twine.defaultLoopType;
        m_UpdateType = Twine.defaultUpdateType;
        m_IsPaused = false;
        startupDone = false;
        m_CompletedLoops = 0;
        m_Duration = 0;
        savedDuration = 0;
        savedSpeed = 0;
        m_TotalDuration = 0;
        m_Elapsed = 0;
        m_TotalElapsed = 0;
        m_IsReversed = false;
        m_IsLoopingBack = false;
        m_HasStarted = false;
        m_IsComplete = false;
        onStart.Clear();
        onUpdate.Clear();
        onPluginUpdated.Clear();
        onPause.Clear();
        onPlay.Clear();
        onRewound.Clear();
        onLoopComplete.Clear();
        onComplete.Clear();
        behavioursToEnable = null;
        behavioursToDisable = null;
        objectsToActivate = null;
        objectsToDeactivate = null;
        savedEnabledStates = null;
        savedActiveStates = null;
        manageBehaviours = false;
        manageGameObjects = false;
        m_IsEmpty = true;
    }

    internal virtual void Kill(bool autoRemove)
    {
        if (m_IsKilled)
            return;
        m_IsEmpty = true;
        m_IsKilled = true;
        if (autoRemove)
            Twine.Kill(this);
    }

    /// A sequence passes the switch on to its children.
    internal virtual bool callbacksMuted
    {
        get { return m_CallbacksMuted; }
        set { m_CallbacksMuted = value; }
    }

    // ---- Shared steps ----------------------------------------------------

    public bool GoTo(float time, bool forceUpdate)
    {
        return GoTo(time, false, forceUpdate, false);
    }

    public bool GoTo(float time, bool forceUpdate, bool ignoreCallbacks)
    {
        return GoTo(time, false, forceUpdate, ignoreCallbacks);
    }

    public bool GoToAndPlay(float time, bool forceUpdate)
    {
        return GoTo(time, true, forceUpdate, false);
    }

    public bool GoToAndPlay(float time, bool forceUpdate, bool ignoreCallbacks)
    {
        return GoTo(time, true, forceUpdate, ignoreCallbacks);
    }

    /// One step by that much time, as the manager's pass would make it.
    public bool Update(float shortElapsed)
    {
        return Update(shortElapsed, false, false, false);
    }

    public bool Update(float shortElapsed, bool forceUpdate)
    {
        return Update(shortElapsed, forceUpdate, false, false);
    }

    public bool Update(float shortElapsed, bool forceUpdate, bool isStartupIteration)
    {
        return Update(shortElapsed, forceUpdate, isStartupIteration, false);
    }

    void PlayCore()
    {
        if (!m_IsPaused)
            return;
        if (m_IsReversed ? m_TotalElapsed <= 0 : m_IsComplete)
            return;
        m_IsPaused = false;
        OnPlay();
    }

    /// The pause path: switches the managed objects back and fires the pause callback.
    internal void OnPause()
    {
        if (callbacksMuted || ignoreCallbacks)
            return;
        ManageObjects(false);
        onPause.Fire(this, null);
    }

    /// Fires one of the update, plug-in-updated, loop-complete and rewound slots.
    /// The end of a rewind: update and rewound when the time moved, then
    /// play or pause.
    internal void EndRewind(bool play)
    {
        if (m_TotalElapsed != lastTotalElapsed)
        {
            FireCallback(onUpdate, null);
            FireCallback(onRewound, null);
        }
        lastTotalElapsed = m_TotalElapsed;
        if (play)
            Play();
        else
            Pause();
    }

    /// A step's time, forwards or backwards, kept within 0 … totalDuration.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    internal void AdvanceTime(float shortElapsed)
    {
        if (!m_IsReversed)
        {
            m_TotalElapsed += shortElapsed;
            m_Elapsed += shortElapsed;
        }
        else
        {
            m_TotalElapsed -= shortElapsed;
            m_Elapsed -= shortElapsed;
        }
        if (m_TotalElapsed > m_TotalDuration)
            m_TotalElapsed = m_TotalDuration;
        else if (m_TotalElapsed < 0)
            m_TotalElapsed = 0;
    }

    /// The callbacks that end a step: update (and pause and rewound on
    /// reaching 0) when the time moved, then pause, loop complete and
    /// complete on a completion, or loop complete alone at a loop's end.
    internal void EndStep(bool completed, bool loopEnded)
    {
        if (m_TotalElapsed != lastTotalElapsed)
        {
            FireCallback(onUpdate, null);
            if (m_TotalElapsed == 0)
            {
                PauseAtEnd();
                FireCallback(onRewound, null);
            }
        }
        if (completed)
        {
            PauseAtEnd();
            OnComplete();
        }
        else if (loopEnded)
            FireCallback(onLoopComplete, null);
        ignoreCallbacks = false;
        lastTotalElapsed = m_TotalElapsed;
    }

    // Inlined: every step asks at least twice, and mostly nothing is set.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    internal void FireCallback(TweenCallbackSlot slot, TweenPlugin plugin)
    {
        if (!slot.isSet || callbacksMuted || ignoreCallbacks)
            return;
        slot.Fire(this, plugin);
    }

    /// The complete path: the completion callback now, or after the
    /// manager's pass when the tween completes inside one.
    internal void OnComplete()
    {
        m_IsComplete = true;
        FireCallback(onLoopComplete, null);
        if (callbacksMuted || ignoreCallbacks || !onComplete.isSet)
            return;
        if (Twine.isUpdateLoop)
            Twine.pendingCompletions.Add(this);
        else
            onComplete.Fire(this, null);
    }

    /// Delivers a completion the manager's pass held back.
    internal void DeliverCompletion()
    {
        onComplete.Fire(this, null);
    }

    /// Pauses the tween (the pause path) unless it is paused already.
    internal void PauseAtEnd()
    {
        if (m_IsPaused)
            return;
        m_IsPaused = true;
        OnPause();
    }

    internal void SetTotalDuration()
    {
        m_TotalDuration = m_Loops < 0 ? float.PositiveInfinity : m_Duration * m_Loops;
    }

    // The loop arithmetic runs in double: a ratio within 1e-7 below a whole
    // number already counts as that many loops.
    internal void SetLoops()
    {
        if (m_Duration == 0)
            m_CompletedLoops = 1;
        else
        {
            float ratio = (float)((double)m_TotalElapsed / m_Duration);
            int whole = (int)Math.Ceiling((double)ratio);
            m_CompletedLoops = (double)whole - ratio >= 1e-7f ? whole - 1 : whole;
        }
        if (m_LoopType != LoopKind.PingPong && m_LoopType != LoopKind.PingPongMirrored)
            m_IsLoopingBack = false;
        else if (m_Loops > 0)
            m_IsLoopingBack = (m_CompletedLoops < m_Loops && m_CompletedLoops % 2 != 0) ||
                              (m_CompletedLoops >= m_Loops && m_CompletedLoops % 2 == 0);
        else if (m_Loops < 0)
            m_IsLoopingBack = m_CompletedLoops % 2 != 0;
        else
            m_IsLoopingBack = false;
    }

    internal void SetElapsed()
    {
        if (m_Duration == 0 || (m_Loops >= 0 && m_CompletedLoops >= m_Loops))
            m_Elapsed = m_Duration;
        else if (m_TotalElapsed < m_Duration)
            m_Elapsed = m_TotalElapsed;
        else
            m_Elapsed = (float)LoopTime.Remainder(m_TotalElapsed, m_Duration);
    }


    /// Switches the managed behaviours and game objects on play, and back on pause.
    void ManageObjects(bool play)
    {
        if (manageBehaviours)
        {
            int first = behavioursToEnable == null ? 0 : behavioursToEnable.Length;
            SwitchBehaviours(behavioursToEnable, 0, true, play);
            SwitchBehaviours(behavioursToDisable, first, false, play);
        }
        if (manageGameObjects)
        {
            int first = objectsToActivate == null ? 0 : objectsToActivate.Length;
            SwitchObjects(objectsToActivate, 0, true, play);
            SwitchObjects(objectsToDeactivate, first, false, play);
        }
    }

    // Entries beyond the saved states (added after the parameters were taken) are skipped.
    void SwitchBehaviours(Behaviour[] behaviours, int offset, bool playState, bool play)
    {
        if (behaviours == null || savedEnabledStates == null)
            return;
        for (int j = 0; j < behaviours.Length && offset + j < savedEnabledStates.Length; ++j)
        {
            Behaviour behaviour = behaviours[j];
            if (behaviour == null)
                continue;
            if (play)
            {
                savedEnabledStates[offset + j] = behaviour.enabled;
                behaviour.enabled = playState;
            }
            else
                behaviour.enabled = savedEnabledStates[offset + j];
        }
    }

    void SwitchObjects(GameObject[] objects, int offset, bool playState, bool play)
    {
        if (objects == null || savedActiveStates == null)
            return;
        for (int j = 0; j < objects.Length && offset + j < savedActiveStates.Length; ++j)
        {
            GameObject gameObject = objects[j];
            if (gameObject == null)
                continue;
            if (play)
            {
                savedActiveStates[offset + j] = gameObject.active;
                gameObject.active = playState;
            }
            else
                gameObject.active = savedActiveStates[offset + j];
        }
    }
}
