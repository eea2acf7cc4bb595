using System.Collections.Generic;
using VeltoEngine;

/// A tween whose timeline holds other tweens, pauses and callbacks, each at
/// a start time on the sequence's clock; every step seeks each child to the
/// sequence's position. A tween taken in leaves the manager's list and is
/// stepped by its sequence alone. Born paused and registered: fill it, then Play.
public class Sequence : ABSTweenComponent
{
    internal List<SequenceItem> items;
    bool m_HasCallbacks;
    int m_LastIncrementalLoops;
    float m_LastElapsed;

    // The callback items of one step, collected before any fires.
    List<SequenceItem> m_Firing;

    public Sequence() : this(null)
    {
    }

    public Sequence(SequenceParms parameters)
    {
        if (parameters != null)
            parameters.InitializeSequence(this);
        m_IsPaused = true;
        Twine.AddSequence(this);
    }

    /// Kills the children, forgets the timeline and takes new parameters;
    /// the sequence stays in the manager's list.
    public bool ResetAndChangeParameters(SequenceParms parameters)
    {
        Kill(false);
        Reset();
        m_IsKilled = false;
        m_HasCallbacks = false;
        m_LastIncrementalLoops = 0;
        if (parameters != null)
            parameters.InitializeSequence(this);
        m_IsPaused = true;
        return true;
    }

    // ---- The timeline -----------------------------------------------------------

    public float Append(ITweenComponent tween)
    {
        return AppendItem((ABSTweenComponent)tween, 0);
    }

    public float AppendInterval(float seconds)
    {
        return AppendItem(null, seconds);
    }

    public float Prepend(ITweenComponent tween)
    {
        return PrependItem((ABSTweenComponent)tween, 0);
    }

    public float PrependInterval(float seconds)
    {
        return PrependItem(null, seconds);
    }

    /// An insert past the end leaves an empty stretch before the item.
    public float Insert(float time, ITweenComponent tween)
    {
        return InsertItem(time, (ABSTweenComponent)tween, 0);
    }

    public void AppendCallback(TweenCallback callback)
    {
        InsertCallback(m_Duration, callback);
    }

    public void AppendCallback(TweenEventCallback callback, params object[] parameters)
    {
        InsertCallback(m_Duration, callback, parameters);
    }

    public void AppendCallback(GameObject targetObject, string methodName, object value = null,
                               SendMessageOptions options = SendMessageOptions.RequireReceiver)
    {
        InsertCallback(m_Duration, targetObject, methodName, value, options);
    }

    /// Callbacks never lengthen the sequence.
    public void InsertCallback(float time, TweenCallback callback)
    {
        InsertCallbackItem(time, callback, null, null);
    }

    public void InsertCallback(float time, TweenEventCallback callback, params object[] parameters)
    {
        InsertCallbackItem(time, null, callback, parameters);
    }

    public void InsertCallback(float time, GameObject targetObject, string methodName, object value = null,
                               SendMessageOptions options = SendMessageOptions.RequireReceiver)
    {
        InsertCallbackItem(time, null, Twine.DispatchMessage, new object[] {targetObject, methodName, value, options});
    }

    /// Takes out the first item of the tween; a sequence left empty leaves
    /// its own parent and kills itself. The overwrite manager uses it.
    public void Remove(ITweenComponent tween)
    {
        if (items == null)
            return;
        for (int i = 0; i < items.Count; ++i)
        {
            if (items[i].kind == SequenceItemKind.Tween && ReferenceEquals(items[i].tween, tween))
            {
                items.RemoveAt(i);
                break;
            }
        }
        if (items.Count > 0)
            return;
        if (m_ParentSequence != null)
            m_ParentSequence.Remove(this);
        Kill(m_ParentSequence == null);
    }

    SequenceItem TakeIn(float time, ABSTweenComponent tween, float seconds)
    {
        if (tween == null)
            return new SequenceItem(time, seconds);
        Twine.RemoveFromList(tween);
        tween.m_ParentSequence = this;
        Tweener tweener = tween as Tweener;
        if (tweener != null && tweener.speedBased)
            tweener.RecomputeSpeedBasedDuration();
        return new SequenceItem(time, tween);
    }

    float AppendItem(ABSTweenComponent tween, float seconds)
    {
        if (items == null)
            return InsertItem(0, tween, seconds);
        SequenceItem item = TakeIn(m_Duration, tween, seconds);
        items.Add(item);
        m_Duration += item.itemDuration;
        SetTotalDuration();
        m_IsEmpty = false;
        return m_Duration;
    }

    float PrependItem(ABSTweenComponent tween, float seconds)
    {
        if (items == null)
            return InsertItem(0, tween, seconds);
        SequenceItem item = TakeIn(0, tween, seconds);
        float length = item.itemDuration;
        for (int i = 0; i < items.Count; ++i)
            items[i].time += length;
        items.Insert(0, item);
        m_Duration += length;
        SetTotalDuration();
        m_IsEmpty = false;
        return m_Duration;
    }

    float InsertItem(float time, ABSTweenComponent tween, float seconds)
    {
        SequenceItem item = TakeIn(time, tween, seconds);
        if (items == null)
        {
            items = new List<SequenceItem> {item};
            m_Duration = time + item.itemDuration;
        }
        else
        {
            items.Insert(PlaceOf(time), item);
            float end = time + item.itemDuration;
            if (end > m_Duration)
                m_Duration = end;
        }
        SetTotalDuration();
        m_IsEmpty = false;
        return m_Duration;
    }

    void InsertCallbackItem(float time, TweenCallback callback, TweenEventCallback eventCallback, object[] parameters)
    {
        m_HasCallbacks = true;
        SequenceItem item = new SequenceItem(time, callback, eventCallback, parameters);
        if (items == null)
            items = new List<SequenceItem> {item};
        else
            items.Insert(PlaceOf(time), item);
        m_IsEmpty = false;
    }

    /// Before the first item at or after time: among equal times the newest comes first.
    int PlaceOf(float time)
    {
        for (int i = 0; i < items.Count; ++i)
        {
            if (items[i].time >= time)
                return i;
        }
        return items.Count;
    }

    // ---- Queries ------------------------------------------------------------------

    public List<Tweener> GetTweenersByTarget(object target)
    {
        List<Tweener> found = new List<Tweener>();
        if (items == null)
            return found;
        foreach (SequenceItem item in items)
        {
            if (item.kind != SequenceItemKind.Tween)
                continue;
            Tweener tweener = item.tween as Tweener;
            if (tweener != null)
            {
                if (ReferenceEquals(tweener.target, target))
                    found.Add(tweener);
            }
            else
                found.AddRange(((Sequence)item.tween).GetTweenersByTarget(target));
        }
        return found;
    }

    public override bool IsTweening(object target)
    {
        if (!m_Enabled || items == null)
            return false;
        foreach (SequenceItem item in items)
            if (item.kind == SequenceItemKind.Tween && item.tween.IsTweening(target))
                return true;
        return false;
    }

    internal override bool IsTweening(string id)
    {
        if (!m_Enabled || items == null)
            return false;
        if (!m_IsPaused && m_Id == id)
            return true;
        foreach (SequenceItem item in items)
            if (item.kind == SequenceItemKind.Tween && item.tween.IsTweening(id))
                return true;
        return false;
    }

    internal override bool IsTweening(int intId)
    {
        if (!m_Enabled || items == null)
            return false;
        if (!m_IsPaused && m_IntId == intId)
            return true;
        foreach (SequenceItem item in items)
            if (item.kind == SequenceItemKind.Tween && item.tween.IsTweening(intId))
                return true;
        return false;
    }

    public override bool IsLinkedTo(object target)
    {
        if (items == null)
            return false;
        foreach (SequenceItem item in items)
            if (item.kind == SequenceItemKind.Tween && item.tween.IsLinkedTo(target))
                return true;
        return false;
    }

    internal override List<ABSTweenComponent> GetTweensById(string id)
    {
        List<ABSTweenComponent> found = new List<ABSTweenComponent>();
        if (m_Id == id)
            found.Add(this);
        if (items != null)
            foreach (SequenceItem item in items)
                if (item.kind == SequenceItemKind.Tween)
                    found.AddRange(item.tween.GetTweensById(id));
        return found;
    }

    internal override List<ABSTweenComponent> GetTweensByIntId(int intId)
    {
        List<ABSTweenComponent> found = new List<ABSTweenComponent>();
        if (m_IntId == intId)
            found.Add(this);
        if (items != null)
            foreach (SequenceItem item in items)
                if (item.kind == SequenceItemKind.Tween)
                    found.AddRange(item.tween.GetTweensByIntId(intId));
        return found;
    }

    internal override List<object> GetTweenTargets()
    {
        if (items == null)
            return null;
        List<object> targets = new List<object>();
        foreach (SequenceItem item in items)
        {
            if (item.kind != SequenceItemKind.Tween)
                continue;
            List<object> childTargets = item.tween.GetTweenTargets();
            if (childTargets != null)
                targets.AddRange(childTargets);
        }
        return targets;
    }

    internal override void FillPlugins(List<TweenPlugin> plugins)
    {
        if (items == null)
            return;
        foreach (SequenceItem item in items)
            if (item.tween != null)
                item.tween.FillPlugins(plugins);
    }

    internal override bool callbacksMuted
    {
        get { return base.callbacksMuted; }
        set
        {
            base.callbacksMuted = value;
            if (items == null)
                return;
            foreach (SequenceItem item in items)
                if (item.tween != null)
                    item.tween.callbacksMuted = value;
        }
    }

    // ---- Playback ------------------------------------------------------------------

    public override void Rewind()
    {
        Rewind(false);
    }

    public override void Restart()
    {
        if (m_TotalElapsed != 0)
            Rewind(true);
        else
            PlayForward();
    }

    void Rewind(bool play)
    {
        if (!m_Enabled || items == null)
            return;
        Startup();
        if (!m_HasStarted)
            OnStart();
        // A callback of the startup or the start may have killed the sequence.
        List<SequenceItem> children = items;
        if (children == null)
            return;
        m_IsComplete = false;
        m_IsLoopingBack = false;
        m_CompletedLoops = 0;
        m_Elapsed = 0;
        m_TotalElapsed = 0;
        for (int i = children.Count - 1; i >= 0 && items == children; --i)
            if (children[i].kind == SequenceItemKind.Tween)
                children[i].tween.Rewind();
        EndRewind(play);
    }

    internal override bool GoTo(float time, bool play, bool forceUpdate, bool ignoreCallbacks)
    {
        if (!m_Enabled)
            return false;
        if (time > m_TotalDuration)
            time = m_TotalDuration;
        else if (time < 0)
            time = 0;
        if (m_TotalElapsed != time || forceUpdate)
        {
            m_TotalElapsed = time;
            Update(0, true, false, ignoreCallbacks);
        }
        if (!m_IsComplete && play)
            Play();
        return m_IsComplete;
    }

    internal override void Complete(bool autoRemove)
    {
        if (!m_Enabled || items == null || m_Loops < 0)
            return;
        m_TotalElapsed = m_TotalDuration;
        Update(0, true);
        if (m_AutoKill)
            Kill(autoRemove);
    }

    internal override void Kill(bool autoRemove)
    {
        if (m_IsKilled)
            return;
        if (items != null)
        {
            List<SequenceItem> killed = items;
            items = null;
            for (int i = 0; i < killed.Count; ++i)
                if (killed[i].kind == SequenceItemKind.Tween)
                    killed[i].tween.Kill(false);
        }
        base.Kill(autoRemove);
    }

    /// Each child runs its own startup (reading its start values) and goes
    /// to the end of its first loop in timeline order, muted, then all are
    /// rewound from the last to the first.
    internal override void Startup()
    {
        if (startupDone)
            return;
        bool wasMuted = callbacksMuted;
        if (!wasMuted)
            callbacksMuted = true;
        // Callback items of nested sequences fire even muted, and one may
        // kill this sequence: the walk stops when its items go.
        List<SequenceItem> children = items;
        if (children != null)
        {
            for (int i = 0; i < children.Count && items == children; ++i)
                if (children[i].kind == SequenceItemKind.Tween)
                    children[i].tween.Update(children[i].tween.duration, true, true);
            for (int i = children.Count - 1; i >= 0 && items == children; --i)
                if (children[i].kind == SequenceItemKind.Tween)
                    children[i].tween.Rewind();
        }
        if (!wasMuted)
            callbacksMuted = false;
        startupDone = true;
    }

    internal override void SetIncremental(int loopDifference)
    {
        if (items == null)
            return;
        foreach (SequenceItem item in items)
            if (item.kind == SequenceItemKind.Tween)
                item.tween.SetIncremental(loopDifference);
    }

    internal override bool Update(float shortElapsed, bool forceUpdate, bool isStartupIteration, bool ignoreCallbacks)
    {
        if (m_IsKilled || items == null)
            return true;
        if (!m_Enabled)
            return false;
        if (m_IsComplete && !m_IsReversed && !forceUpdate)
            return true;
        if (m_TotalElapsed == 0 && m_IsReversed && !forceUpdate)
            return false;
        if (m_IsPaused && !forceUpdate)
            return false;
        this.ignoreCallbacks = isStartupIteration || ignoreCallbacks;

        AdvanceTime(shortElapsed);

        Startup();
        if (!m_HasStarted)
            OnStart();
        // A callback of the startup or the start may have killed the sequence.
        if (items == null)
            return true;

        bool wasComplete = m_IsComplete;
        bool loopEnded = !m_IsReversed && !wasComplete && m_Elapsed >= m_Duration;
        SetLoops();
        SetElapsed();
        m_IsComplete = !m_IsReversed && m_Loops >= 0 && m_CompletedLoops >= m_Loops;
        bool justCompleted = !wasComplete && m_IsComplete;

        ApplyIncrementalLoops();
        if (m_HasCallbacks && !m_IsPaused)
            FireCrossedCallbacks();
        // A callback item may have killed the sequence.
        if (items == null)
            return true;
        justCompleted |= SeekChildren(forceUpdate, wasComplete);

        EndStep(justCompleted, loopEnded);
        m_LastElapsed = m_Elapsed;
        lastCompletedLoops = m_CompletedLoops;
        return justCompleted;
    }

    void ApplyIncrementalLoops()
    {
        if (m_LoopType == LoopKind.Incremental)
        {
            if (m_LastIncrementalLoops == m_CompletedLoops)
                return;
            int loops = m_CompletedLoops;
            if (m_Loops != -1 && m_CompletedLoops >= m_Loops)
                --loops;
            if (loops - m_LastIncrementalLoops != 0)
            {
                SetIncremental(loops - m_LastIncrementalLoops);
                m_LastIncrementalLoops = loops;
            }
        }
        else if (m_LastIncrementalLoops != 0)
        {
            SetIncremental(-m_LastIncrementalLoops);
            m_LastIncrementalLoops = 0;
        }
    }

    /// The callback items the step's move crossed fire, those after the
    /// current position first; the sequence's own muting does not apply.
    void FireCrossedCallbacks()
    {
        float current = m_IsLoopingBack ? m_Duration - m_Elapsed : m_Elapsed;
        float previous = m_IsLoopingBack ? m_Duration - m_LastElapsed : m_LastElapsed;
        bool loopChanged = m_CompletedLoops != lastCompletedLoops;
        bool pingPong = m_LoopType == LoopKind.PingPong || m_LoopType == LoopKind.PingPongMirrored;
        bool backward = pingPong && m_IsLoopingBack != loopChanged;
        List<SequenceItem> firing = null;
        for (int i = 0; i < items.Count; ++i)
        {
            SequenceItem item = items[i];
            if (item.kind != SequenceItemKind.Callback)
                continue;
            float t = item.time;
            bool fires;
            if (!m_IsLoopingBack)
                fires = (!backward && (current >= t || loopChanged) && t >= previous) ||
                        (current >= t && ((!m_IsComplete && loopChanged) || t >= previous));
            else
                fires = (backward && (t >= current || loopChanged) && previous >= t) ||
                        (t >= current && ((!m_IsComplete && loopChanged) || previous >= t));
            if (!fires)
                continue;
            if (firing == null)
            {
                if (m_Firing == null)
                    m_Firing = new List<SequenceItem>();
                firing = m_Firing;
                firing.Clear();
            }
            if (t > current)
                firing.Insert(0, item);
            else
                firing.Add(item);
        }
        if (firing == null)
            return;
        // A callback may start another step of this sequence (a GoTo): it collects its own list.
        m_Firing = null;
        for (int i = 0; i < firing.Count; ++i)
        {
            SequenceItem item = firing[i];
            if (item.callback != null)
                item.callback();
            else if (item.eventCallback != null)
                item.eventCallback(new TweenEvent(this, item.eventParameters));
        }
        firing.Clear();
        m_Firing = firing;
    }

    /// Seeks every child to the sequence's position; true when an empty-length
    /// sequence completes here.
    bool SeekChildren(bool forceUpdate, bool wasComplete)
    {
        float position = m_IsLoopingBack ? m_Duration - m_Elapsed : m_Elapsed;
        List<SequenceItem> children = items;
        if (m_Duration > 0)
        {
            for (int i = children.Count - 1; i >= 0 && items == children; --i)
            {
                SequenceItem item = children[i];
                if (item.kind != SequenceItemKind.Tween || !(item.time > position))
                    continue;
                if (item.tween.duration > 0)
                    item.tween.GoTo(position - item.time, false, forceUpdate, true);
                else
                    item.tween.Rewind();
            }
            for (int i = 0; i < children.Count && items == children; ++i)
            {
                SequenceItem item = children[i];
                if (item.kind != SequenceItemKind.Tween || !(item.time <= position))
                    continue;
                if (item.tween.duration > 0)
                    item.tween.GoTo(position - item.time, false, forceUpdate, false);
                else
                    item.tween.Complete(true);
            }
            return false;
        }
        for (int i = children.Count - 1; i >= 0 && items == children; --i)
            if (children[i].kind == SequenceItemKind.Tween)
                children[i].tween.Complete(true);
        return !wasComplete;
    }
}
