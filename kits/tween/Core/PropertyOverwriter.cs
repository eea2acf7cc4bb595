using System.Collections.Generic;

/// When two tweens drive the same member of the same target, the newer one
/// wins: a tweener that starts takes from the older ones every plug-in on
/// its members, and an older one left without plug-ins is killed. Made by
/// Twine.Init when allowed, working only while enabled; tweeners are
/// recorded either way, so a later enable knows them.
public class PropertyOverwriter
{
    readonly List<Tweener> m_RunningTweens = new List<Tweener>();
    internal bool enabled;
    internal bool logWarnings;

    internal void AddTween(Tweener tweener)
    {
        if (enabled)
            ResolveConflicts(tweener);
        m_RunningTweens.Add(tweener);
    }

    internal void RemoveTween(Tweener tweener)
    {
        for (int i = 0; i < m_RunningTweens.Count; ++i)
        {
            if (ReferenceEquals(m_RunningTweens[i], tweener))
            {
                m_RunningTweens.RemoveAt(i);
                return;
            }
        }
    }

    // Both walks go backwards, so taking out the current plug-in or tweener disturbs neither.
    void ResolveConflicts(Tweener newer)
    {
        List<TweenPlugin> newPlugins = newer.plugins;
        if (newPlugins == null)
            return;
        for (int i = m_RunningTweens.Count - 1; i >= 0; --i)
        {
            if (i >= m_RunningTweens.Count)
                continue;
            Tweener older = m_RunningTweens[i];
            if (!ReferenceEquals(older.target, newer.target))
                continue;
            TakeConflictingPlugins(older, newer, newPlugins);
        }
    }

    void TakeConflictingPlugins(Tweener older, Tweener newer, List<TweenPlugin> newPlugins)
    {
        for (int n = 0; n < newPlugins.Count; ++n)
        {
            TweenPlugin p = newPlugins[n];
            for (int k = older.plugins == null ? -1 : older.plugins.Count - 1; k >= 0; --k)
            {
                if (older.plugins == null || k >= older.plugins.Count)
                    break;
                TweenPlugin q = older.plugins[k];
                if (q.propertyName != p.propertyName ||
                    (p.axisId != -1 && q.axisId != -1 && p.axisId != q.axisId))
                    continue;
                // A sequence's own timing decides between its tweens.
                if (older.m_ParentSequence != null && ReferenceEquals(older.m_ParentSequence, newer.m_ParentSequence))
                    return;
                if (older.isPaused || (older.m_ParentSequence != null && older.isComplete))
                    continue;
                older.plugins.RemoveAt(k);
                if (Twine.isEditor && Twine.warningLevel == 2 && logWarnings)
                    TweenWarning.Log(TweenUtils.ShortTypeName(p.GetType()) + " is overwriting " +
                                     TweenUtils.ShortTypeName(q.GetType()) + " for " + older.TargetText() + "." +
                                     q.propertyName);
                if (older.plugins.Count == 0)
                {
                    if (older.m_ParentSequence != null)
                        older.m_ParentSequence.Remove(older);
                    RemoveTween(older);
                    older.Kill(false);
                }
                // Muted callbacks do not stop it.
                older.onPluginOverwritten.Fire(older, null);
                if (older.isKilled)
                    return;
            }
        }
    }
}
