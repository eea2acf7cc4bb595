using System.Collections.Generic;
using VeltoEngine;

/// A tween of one target: one property plug-in per tweened member, stepped
/// along the ease, after an optional delay, from the member's values to the
/// end values (or from given values to the current ones). Made by Twine.To
/// and its sisters from a TweenParms.
public class Tweener : ABSTweenComponent
{
    internal AnimationCurve m_EaseCurve;
    internal readonly TweenCallbackSlot onPluginOverwritten = new TweenCallbackSlot();
    internal List<TweenPlugin> plugins;
    readonly object m_Target;
    // The target as an engine object (null for a plain object), whose
    // destruction ends the tween.
    readonly VeltoEngine.Object m_EngineTarget;
    internal Vector3PathPlugin pathPlugin;
    internal float m_ElapsedDelay;
    internal EaseKind m_EaseType = Twine.defaultEaseType;
    internal float m_EaseOvershootOrAmplitude = Twine.defaultEaseOvershootOrAmplitude;
    internal float m_EasePeriod = Twine.defaultEasePeriod;
    internal bool m_WholeNumbers;
    internal bool m_SpeedBased;
    internal float m_Delay;
    internal float delayRemaining;
    internal bool isPartialPath;
    internal EaseKind savedEaseType = Twine.defaultEaseType;
    internal bool m_IsFrom;

    internal Tweener(object target, float duration, TweenParms parameters)
    {
        m_Target = target;
        m_EngineTarget = target as VeltoEngine.Object;
        m_Duration = duration;
        parameters.ApplyTo(this, target);
        if (plugins != null && plugins.Count > 0)
            m_IsEmpty = false;
        SetTotalDuration();
    }

    public bool isFrom
    {
        get { return m_IsFrom; }
        set { m_IsFrom = value; }
    }

    /// Setting it gives every plug-in the new ease from the next step on.
    public EaseKind easeType
    {
        get { return m_EaseType; }
        set
        {
            m_EaseType = value;
            SetPluginEases(value);
        }
    }

    /// Setting it makes the curve the ease of every plug-in (kind 31).
    public AnimationCurve easeCurve
    {
        get { return m_EaseCurve; }
        set
        {
            m_EaseCurve = value;
            m_EaseType = EaseKind.Curve;
            SetPluginEases(EaseKind.Curve);
        }
    }

    public float easeOvershootOrAmplitude
    {
        get { return m_EaseOvershootOrAmplitude; }
        set { m_EaseOvershootOrAmplitude = value; }
    }

    public float easePeriod
    {
        get { return m_EasePeriod; }
        set { m_EasePeriod = value; }
    }

    public object target
    {
        get { return m_Target; }
    }

    public bool wholeNumbers
    {
        get { return m_WholeNumbers; }
    }

    public bool speedBased
    {
        get { return m_SpeedBased; }
    }

    public float delay
    {
        get { return m_Delay; }
    }

    public float elapsedDelay
    {
        get { return m_ElapsedDelay; }
    }

    void SetPluginEases(EaseKind kind)
    {
        if (plugins == null)
            return;
        for (int i = 0; i < plugins.Count; ++i)
            plugins[i].SetEase(kind);
    }

    // ---- Controls ---------------------------------------------------------

    public void Play(bool skipDelay)
    {
        if (!m_Enabled)
            return;
        if (skipDelay)
            SkipDelay();
        Play();
    }

    public void PlayForward(bool skipDelay)
    {
        if (!m_Enabled)
            return;
        if (skipDelay)
            SkipDelay();
        PlayForward();
    }

    public override void Rewind()
    {
        Rewind(false, false);
    }

    public void Rewind(bool skipDelay)
    {
        Rewind(false, skipDelay);
    }

    public override void Restart()
    {
        Restart(false);
    }

    public void Restart(bool skipDelay)
    {
        if (m_TotalElapsed == 0)
            PlayForward(skipDelay);
        else
            Rewind(true, skipDelay);
    }

    /// The delay still pending is given up; the tween starts at 0.
    public void SkipDelay()
    {
        if (delayRemaining > 0)
        {
            delayRemaining = 0;
            m_ElapsedDelay = m_Delay;
            m_TotalElapsed = m_Elapsed = 0;
        }
    }

    internal override void Complete(bool autoRemove)
    {
        if (!m_Enabled || m_Loops < 0)
            return;
        m_TotalElapsed = float.IsPositiveInfinity(m_TotalDuration) ? m_Duration : m_TotalDuration;
        Update(0, true);
        if (m_AutoKill)
            Kill(autoRemove);
    }

    internal override bool GoTo(float time, bool play, bool forceUpdate, bool ignoreCallbacks)
    {
        if (!m_Enabled)
            return false;
        if (time > m_TotalDuration)
            time = m_TotalDuration;
        else if (time < 0)
            time = 0;
        if (!forceUpdate && m_TotalElapsed == time)
        {
            if (play && !m_IsComplete)
                Play();
            return m_IsComplete;
        }
        m_TotalElapsed = time;
        delayRemaining = 0;
        m_ElapsedDelay = m_Delay;
        Update(0, true, false, ignoreCallbacks, false);
        if (play && !m_IsComplete)
            Play();
        return m_IsComplete;
    }

    void Rewind(bool play, bool skipDelay)
    {
        if (!m_Enabled)
            return;
        Startup();
        if (!m_HasStarted)
            OnStart();
        m_IsComplete = false;
        m_IsLoopingBack = false;
        if (skipDelay)
        {
            delayRemaining = 0;
            m_ElapsedDelay = m_Delay;
        }
        else
        {
            delayRemaining = m_Delay;
            m_ElapsedDelay = 0;
        }
        m_CompletedLoops = 0;
        m_TotalElapsed = m_Elapsed = 0;
        if (plugins != null)
        {
            for (int i = 0; i < plugins.Count; ++i)
            {
                TweenPlugin plugin = plugins[i];
                if (plugin.easeReversed)
                    plugin.ReverseEase();
                plugin.ApplyStart();
            }
        }
        EndRewind(play);
    }

    // ---- Stepping -----------------------------------------------------------

    internal override bool Update(float shortElapsed, bool forceUpdate, bool isStartupIteration, bool ignoreCallbacks)
    {
        return Update(shortElapsed, forceUpdate, isStartupIteration, ignoreCallbacks, false);
    }

    /// One step: the delay, then the clocks, then every plug-in, then the
    /// callbacks in the order start → (per plug-in: value, plug-in updated)
    /// → update → pause and rewound → pause, loop complete and complete, or
    /// loop complete alone. True when the tween completed in this step or
    /// must be removed.
    internal bool Update(float shortElapsed, bool forceUpdate, bool isStartupIteration, bool ignoreCallbacks,
                         bool ignoreDelay)
    {
        if (m_IsKilled)
            return true;
        if (!ReferenceEquals(m_EngineTarget, null) && m_EngineTarget == null)
        {
            Kill(false);
            return true;
        }
        if (!m_Enabled)
            return false;
        if (m_IsComplete && !m_IsReversed && !forceUpdate)
            return true;
        if (m_TotalElapsed == 0 && m_IsReversed && !forceUpdate)
            return false;
        if (m_IsPaused && !forceUpdate)
            return false;
        this.ignoreCallbacks = isStartupIteration || ignoreCallbacks;

        if (ignoreDelay || delayRemaining == 0)
        {
            if (!startupDone)
                Startup();
            if (!m_HasStarted)
                OnStart();
            AdvanceTime(shortElapsed);
        }
        else
        {
            // The delay runs in unscaled time.
            if (m_TimeScale != 0)
                m_ElapsedDelay += shortElapsed / m_TimeScale;
            if (m_ElapsedDelay < delayRemaining)
                return false;
            if (m_IsReversed)
                m_TotalElapsed = m_Elapsed = 0;
            else
            {
                m_TotalElapsed = m_Elapsed = m_ElapsedDelay - delayRemaining;
                if (m_TotalElapsed > m_TotalDuration)
                    m_TotalElapsed = m_TotalDuration;
            }
            m_ElapsedDelay = delayRemaining;
            delayRemaining = 0;
            Startup();
            if (!m_HasStarted)
                OnStart();
        }

        bool wasComplete = m_IsComplete;
        bool loopEnded = !m_IsReversed && !wasComplete && m_Elapsed >= m_Duration;
        SetLoops();
        SetElapsed();
        m_IsComplete = !m_IsReversed && m_Loops >= 0 && m_CompletedLoops >= m_Loops;
        bool completed = m_IsComplete && !wasComplete;

        float plugElapsed = m_IsLoopingBack ? m_Duration - m_Elapsed : m_Elapsed;
        List<TweenPlugin> stepped = plugins;
        if (stepped != null)
        {
            for (int i = 0; i < stepped.Count; ++i)
            {
                TweenPlugin plugin = stepped[i];
                if ((!m_IsLoopingBack && plugin.easeReversed) ||
                    (m_IsLoopingBack && m_LoopType == LoopKind.PingPongMirrored && !plugin.easeReversed))
                    plugin.ReverseEase();
                if (m_Duration > 0)
                {
                    plugin.Update(plugElapsed);
                    FireCallback(onPluginUpdated, plugin);
                }
                else
                {
                    FireCallback(onPluginUpdated, plugin);
                    plugin.ApplyEnd();
                    if (!wasComplete)
                        completed = true;
                }
                // A callback may have killed the tween, which drops its plug-ins.
                if (plugins != stepped)
                    break;
            }
        }

        EndStep(completed, loopEnded);
        return completed;
    }

    internal override void Startup()
    {
        Startup(false);
    }

    internal void Startup(bool force)
    {
        if (!force && startupDone)
            return;
        if (plugins != null)
        {
            for (int i = 0; i < plugins.Count; ++i)
            {
                if (!plugins[i].startupDone)
                    plugins[i].Startup();
            }
        }
        if (m_SpeedBased)
        {
            savedSpeed = m_Duration;
            m_Duration = LongestPluginDuration();
            SetTotalDuration();
        }
        if (force)
            SetTotalDuration();
        startupDone = true;
    }

    /// A sequence that holds this speed-based tweener asks for its real length.
    internal void RecomputeSpeedBasedDuration()
    {
        if (!m_SpeedBased || plugins == null)
            return;
        for (int i = 0; i < plugins.Count; ++i)
            plugins[i].EnsureSpeedDuration();
        m_Duration = LongestPluginDuration();
        SetTotalDuration();
    }

    float LongestPluginDuration()
    {
        float longest = 0;
        if (plugins != null)
        {
            for (int i = 0; i < plugins.Count; ++i)
            {
                if (plugins[i].duration > longest)
                    longest = plugins[i].duration;
            }
        }
        return longest;
    }

    protected override void OnStart()
    {
        if (callbacksMuted || ignoreCallbacks)
            return;
        if (Twine.overwriteManager != null)
            Twine.overwriteManager.AddTween(this);
        base.OnStart();
    }

    /// A tween with a delay to wait out is put on its start values at once;
    /// it neither switches its managed objects nor fires the play callback.
    protected override void OnPlay()
    {
        if (m_Delay > 0 && m_ElapsedDelay <= 0)
            Update(0, true, true, false, true);
    }

    internal override void Kill(bool autoRemove)
    {
        if (m_IsKilled)
            return;
        if (Twine.overwriteManager != null)
            Twine.overwriteManager.RemoveTween(this);
        plugins = null;
        base.Kill(autoRemove);
    }

    internal override void Reset()
    {
        base.Reset();
        if (Twine.overwriteManager != null)
            Twine.overwriteManager.RemoveTween(this);
        m_IsFrom = false;
        plugins = null;
        isPartialPath = false;
        pathPlugin = null;
        delayRemaining = 0;
        m_ElapsedDelay = 0;
        m_Delay = 0;
        m_WholeNumbers = false;
        m_SpeedBased = false;
        m_EaseType = Twine.defaultEaseType;
        m_EaseOvershootOrAmplitude = Twine.defaultEaseOvershootOrAmplitude;
        m_EasePeriod = Twine.defaultEasePeriod;
        savedEaseType = Twine.defaultEaseType;
        onPluginOverwritten.Clear();
    }

    /// The tweener with new parameters (kind 1: a from-tween), for reuse.
    public void ResetAndChangeParameters(int kind, float newDuration, TweenParms parameters)
    {
        if (m_IsKilled)
        {
            TweenWarning.Log("A killed tweener cannot be reset: " + TargetText() + " keeps no tween");
            return;
        }
        Reset();
        m_Duration = newDuration;
        if (kind == 1)
            parameters.IsFrom();
        parameters.ApplyTo(this, m_Target);
        if (plugins != null && plugins.Count > 0)
            m_IsEmpty = false;
        SetTotalDuration();
    }

    // ---- Path sections ------------------------------------------------------------

    /// The point of the path at a time fraction; Vector3 zero without a path.
    public Vector3 GetPointOnPath(float t)
    {
        Vector3PathPlugin found = FindPathPlugin();
        if (found == null)
            return Vector3.zero;
        Startup();
        return found.GetPathPoint(t);
    }

    public void UsePartialPath(int startWaypoint, int endWaypoint)
    {
        UsePartialPath(startWaypoint, endWaypoint, -1, isPartialPath ? savedEaseType : m_EaseType);
    }

    public void UsePartialPath(int startWaypoint, int endWaypoint, float newDuration)
    {
        UsePartialPath(startWaypoint, endWaypoint, newDuration, isPartialPath ? savedEaseType : m_EaseType);
    }

    public void UsePartialPath(int startWaypoint, int endWaypoint, EaseKind newEase)
    {
        UsePartialPath(startWaypoint, endWaypoint, -1, newEase);
    }

    /// Runs only the section between two waypoints (-1: the path's first or
    /// last point); a negative duration gives the section its share of the
    /// whole path's duration.
    public void UsePartialPath(int startWaypoint, int endWaypoint, float newDuration, EaseKind newEase)
    {
        if (plugins != null && plugins.Count > 1)
        {
            TweenWarning.Log("A partial path needs a tween of one property: " + TargetText() +
                                  " is tweened on more");
            return;
        }
        if (pathPlugin == null)
            pathPlugin = FindPathPlugin();
        if (pathPlugin == null)
        {
            TweenWarning.Log("A partial path needs a path tween: " + TargetText() + " is tweened without a path");
            return;
        }
        Startup();
        if (!isPartialPath)
        {
            isPartialPath = true;
            savedDuration = m_Duration;
            savedEaseType = m_EaseType;
        }
        int length = pathPlugin.path.points.Length;
        int extra = pathPlugin.hasExtraStartPoint ? 1 : 0;
        int startIndex = startWaypoint == -1 ? 1 : startWaypoint + 1 + extra;
        int endIndex = endWaypoint == -1 ? length - 2 : endWaypoint + 1 + extra;
        float partLength = pathPlugin.GetSegmentFraction(startIndex, endIndex);
        float startFraction = startIndex == 0 ? 0 : pathPlugin.GetSegmentFraction(0, startIndex);
        m_Duration = newDuration >= 0 ? newDuration : savedDuration * partLength;
        m_EaseType = newEase;
        pathPlugin.SetPartialPath(m_Duration, m_EaseType, startFraction, partLength);
        Startup(true);
        if (!m_IsPaused)
            Restart(true);
        else
            Rewind(true, true);
    }

    /// Back to the whole path, its duration and its ease.
    public void ResetPath()
    {
        isPartialPath = false;
        m_Duration = m_SpeedBased ? savedSpeed : savedDuration;
        m_EaseType = savedEaseType;
        if (pathPlugin != null)
            pathPlugin.ResetFullPath(m_Duration, m_EaseType);
        Startup(true);
        if (!m_IsPaused)
            Restart(true);
        else
            Rewind(true);
    }

    Vector3PathPlugin FindPathPlugin()
    {
        if (plugins == null)
            return null;
        for (int i = 0; i < plugins.Count; ++i)
        {
            Vector3PathPlugin found = plugins[i] as Vector3PathPlugin;
            if (found != null)
                return found;
        }
        return null;
    }

    internal override TweenCallbackSlot SlotOf(CallbackKind kind)
    {
        return kind == CallbackKind.OnPluginOverwritten ? onPluginOverwritten : base.SlotOf(kind);
    }

    internal override void SetIncremental(int loopDifference)
    {
        if (plugins == null)
            return;
        for (int i = 0; i < plugins.Count; ++i)
            plugins[i].SetIncremental(loopDifference);
    }

    internal override void FillPlugins(List<TweenPlugin> list)
    {
        if (plugins != null)
            list.AddRange(plugins);
    }

    // ---- Queries --------------------------------------------------------------

    public override bool IsTweening(object target)
    {
        return m_Enabled && ReferenceEquals(target, m_Target) && IsRunning();
    }

    internal override bool IsTweening(string id)
    {
        return m_Enabled && m_Id == id && IsRunning();
    }

    internal override bool IsTweening(int intId)
    {
        return m_Enabled && m_IntId == intId && IsRunning();
    }

    bool IsRunning()
    {
        return m_ParentSequence == null ? !m_IsPaused : !m_ParentSequence.isPaused;
    }

    public override bool IsLinkedTo(object target)
    {
        return ReferenceEquals(target, m_Target);
    }

    internal override List<object> GetTweenTargets()
    {
        return new List<object> {m_Target};
    }

    internal override List<ABSTweenComponent> GetTweensById(string id)
    {
        List<ABSTweenComponent> found = new List<ABSTweenComponent>();
        if (m_Id == id)
            found.Add(this);
        return found;
    }

    internal override List<ABSTweenComponent> GetTweensByIntId(int intId)
    {
        List<ABSTweenComponent> found = new List<ABSTweenComponent>();
        if (m_IntId == intId)
            found.Add(this);
        return found;
    }

    internal string TargetText()
    {
        return m_Target == null ? "null" : m_Target.ToString();
    }
}
