using System;
using System.Collections;
using System.Collections.Generic;
using VeltoEngine;

/// The tweening library's entry point. Its statics hold the defaults and the
/// running tweens; its one instance is the behaviour of a game object the
/// library makes on the first tween, keeps across scene loads and destroys
/// again when no tween is left, whose update messages step the tweens of
/// their kind. Main thread only.
///
/// A callback can change the list during a pass: a sequence that takes a
/// running tween over removes it (RemoveFromList), destroying the host
/// clears the list. Inside a pass a removal only empties the slot, which
/// the pass skips and removes at its end with the killed tweens, and a pass
/// whose list is gone stops at once; so no tween is stepped twice or after
/// it left, and none is skipped.
public class Twine : MonoBehaviour
{
    public static string versionText = "1.0";
    public static UpdateKind defaultUpdateType = UpdateKind.Update;
    public static float defaultTimeScale = 1;
    public static EaseKind defaultEaseType = EaseKind.QuadraticOut;
    public static float defaultEaseOvershootOrAmplitude = 1.70158f;
    public static float defaultEasePeriod = 0;
    public static LoopKind defaultLoopType = LoopKind.Restart;
    public static bool drawPathGizmos;
    /// 0: no messages; 1: only those not marked verbose; 2: all.
    public static int warningLevel = 2;

    const string HostName = "Twine";
    const string HostNamePrefix = "Twine: ";
    /// The iPhone player, where members are reached by reflection.
    const int IPhonePlayer = 8;

    internal static bool isIOS;
    internal static bool isEditor;
    static bool s_Initialized;
    static bool s_PermanentHost;
    static bool s_RenameHost;
    static float s_LastRealTime;
    static bool s_IsQuitting;
    static bool s_IsUpdateLoop;
    static readonly List<int> s_RemovalIndexes = new List<int>();
    internal static readonly List<ABSTweenComponent> pendingCompletions = new List<ABSTweenComponent>();
    internal static PropertyOverwriter overwriteManager;
    static List<ABSTweenComponent> s_Tweens;
    static GameObject s_HostObject;
    static Twine s_HostBehaviour;

    // ---- Initialisation -------------------------------------------------------

    public static void Init()
    {
        Init(false, true, false);
    }

    public static void Init(bool permanentHost)
    {
        Init(permanentHost, true, false);
    }

    /// Only this form makes the overwrite manager (switched on by EnableOverwriteManager).
    public static void Init(bool permanentHost, bool renameHost, bool allowOverwriteManager)
    {
        if (s_Initialized)
            return;
        s_Initialized = true;
        isIOS = (int)Application.platform == IPhonePlayer;
        isEditor = Application.isEditor;
        s_PermanentHost = permanentHost;
        s_RenameHost = renameHost;
        if (allowOverwriteManager)
            overwriteManager = new PropertyOverwriter();
        if (permanentHost && s_HostObject == null)
        {
            NewHost();
            SetHostName();
        }
    }

    public static void EnableOverwriteManager(bool logWarnings = true)
    {
        if (overwriteManager == null)
            return;
        overwriteManager.enabled = true;
        overwriteManager.logWarnings = logWarnings;
    }

    public static void DisableOverwriteManager()
    {
        if (overwriteManager != null)
            overwriteManager.enabled = false;
    }

    /// True while an update pass steps the tweens.
    public static bool isUpdateLoop
    {
        get { return s_IsUpdateLoop; }
        set { s_IsUpdateLoop = value; }
    }

    // ---- Creating tweens ------------------------------------------------------

    /// The new tweener, or null when it has nothing to animate (nothing is registered then).
    public static Tweener To(object target, float duration, TweenParms parameters)
    {
        if (!s_Initialized)
            Init();
        Tweener tweener = new Tweener(target, duration, parameters);
        if (tweener.isEmpty)
            return null;
        AddTween(tweener);
        return tweener;
    }

    public static Tweener To(object target, float duration, string propertyName, object endValue)
    {
        return To(target, duration, new TweenParms().Prop(propertyName, endValue));
    }

    public static Tweener To(object target, float duration, string propertyName, object endValue, bool isRelative)
    {
        return To(target, duration, new TweenParms().Prop(propertyName, endValue, isRelative));
    }

    public static Tweener To(object target, float duration, string propertyName, object endValue, bool isRelative,
                             EaseKind easeType, float delay)
    {
        return To(target, duration,
                  new TweenParms().Prop(propertyName, endValue, isRelative).Delay(delay).Ease(easeType));
    }

    /// The given values are the start and the current ones the end; the
    /// target is put on the start at once unless the tween is paused.
    public static Tweener From(object target, float duration, TweenParms parameters)
    {
        if (!s_Initialized)
            Init();
        parameters.IsFrom();
        Tweener tweener = new Tweener(target, duration, parameters);
        if (tweener.isEmpty)
            return null;
        AddTween(tweener);
        if (!tweener.isPaused)
            tweener.Update(0, true, true, false, true);
        return tweener;
    }

    public static Tweener From(object target, float duration, string propertyName, object endValue)
    {
        return From(target, duration, new TweenParms().Prop(propertyName, endValue));
    }

    public static Tweener From(object target, float duration, string propertyName, object endValue, bool isRelative)
    {
        return From(target, duration, new TweenParms().Prop(propertyName, endValue, isRelative));
    }

    public static Tweener From(object target, float duration, string propertyName, object endValue, bool isRelative,
                               EaseKind easeType, float delay)
    {
        return From(target, duration,
                    new TweenParms().Prop(propertyName, endValue, isRelative).Delay(delay).Ease(easeType));
    }

    public static Tweener ToElastic(object target, float duration, string propertyName, object value, float amplitude,
                                    float period)
    {
        return ToElastic(target, duration, propertyName, value, false, amplitude, period);
    }

    public static Tweener ToElastic(object target, float duration, string propertyName, object value, bool isRelative,
                                    float amplitude, float period)
    {
        return To(target, duration,
                  new TweenParms().Prop(propertyName, value, isRelative).Ease(EaseKind.ElasticOut, amplitude, period));
    }

    public static Tweener ToElastic(object target, float duration, TweenParms parameters, float amplitude, float period)
    {
        if (!s_Initialized)
            Init();
        parameters.Ease(EaseKind.ElasticOut, amplitude, period);
        return AddIfNotEmpty(new Tweener(target, duration, parameters));
    }

    public static Tweener FromElastic(object target, float duration, string propertyName, object value,
                                      float amplitude, float period)
    {
        return FromElastic(target, duration, propertyName, value, false, amplitude, period);
    }

    public static Tweener FromElastic(object target, float duration, string propertyName, object value,
                                      bool isRelative, float amplitude, float period)
    {
        return From(target, duration,
                    new TweenParms().Prop(propertyName, value, isRelative).Ease(EaseKind.ElasticOut, amplitude, period));
    }

    /// Unlike From, does not put the target on its start values at once.
    public static Tweener FromElastic(object target, float duration, TweenParms parameters, float amplitude,
                                      float period)
    {
        if (!s_Initialized)
            Init();
        parameters.Ease(EaseKind.ElasticOut, amplitude, period);
        parameters.IsFrom();
        return AddIfNotEmpty(new Tweener(target, duration, parameters));
    }

    static Tweener AddIfNotEmpty(Tweener tweener)
    {
        if (tweener.isEmpty)
            return null;
        AddTween(tweener);
        return tweener;
    }

    // ---- Controls: by key object, by integer id, or all -------------------------

    enum Control
    {
        Pause,
        Play,
        PlayForward,
        PlayBackwards,
        Rewind,
        Restart,
        Reverse,
        Complete,
        Kill,
    }

    enum KeyKind
    {
        All,
        Object,
        IntId,
    }

    public static int Pause(object key) { return Select(Control.Pause, KeyKind.Object, key, 0, false); }
    public static int Pause(int intId) { return Select(Control.Pause, KeyKind.IntId, null, intId, false); }
    public static int Pause() { return Select(Control.Pause, KeyKind.All, null, 0, false); }

    public static int Play(object key) { return Play(key, false); }
    public static int Play(object key, bool skipDelay) { return Select(Control.Play, KeyKind.Object, key, 0, skipDelay); }
    public static int Play(int intId) { return Play(intId, false); }
    public static int Play(int intId, bool skipDelay) { return Select(Control.Play, KeyKind.IntId, null, intId, skipDelay); }
    public static int Play() { return Play(false); }
    public static int Play(bool skipDelay) { return Select(Control.Play, KeyKind.All, null, 0, skipDelay); }

    public static int PlayForward(object key) { return PlayForward(key, false); }
    public static int PlayForward(object key, bool skipDelay)
    {
        return Select(Control.PlayForward, KeyKind.Object, key, 0, skipDelay);
    }
    public static int PlayForward(int intId) { return PlayForward(intId, false); }
    public static int PlayForward(int intId, bool skipDelay)
    {
        return Select(Control.PlayForward, KeyKind.IntId, null, intId, skipDelay);
    }
    public static int PlayForward() { return PlayForward(false); }
    public static int PlayForward(bool skipDelay) { return Select(Control.PlayForward, KeyKind.All, null, 0, skipDelay); }

    public static int PlayBackwards(object key) { return Select(Control.PlayBackwards, KeyKind.Object, key, 0, false); }
    public static int PlayBackwards(int intId) { return Select(Control.PlayBackwards, KeyKind.IntId, null, intId, false); }
    public static int PlayBackwards() { return Select(Control.PlayBackwards, KeyKind.All, null, 0, false); }

    public static int Rewind(object key) { return Rewind(key, false); }
    public static int Rewind(object key, bool skipDelay) { return Select(Control.Rewind, KeyKind.Object, key, 0, skipDelay); }
    public static int Rewind(int intId) { return Rewind(intId, false); }
    public static int Rewind(int intId, bool skipDelay)
    {
        return Select(Control.Rewind, KeyKind.IntId, null, intId, skipDelay);
    }
    public static int Rewind() { return Rewind(false); }
    public static int Rewind(bool skipDelay) { return Select(Control.Rewind, KeyKind.All, null, 0, skipDelay); }

    public static int Restart(object key) { return Restart(key, false); }
    public static int Restart(object key, bool skipDelay)
    {
        return Select(Control.Restart, KeyKind.Object, key, 0, skipDelay);
    }
    public static int Restart(int intId) { return Restart(intId, false); }
    public static int Restart(int intId, bool skipDelay)
    {
        return Select(Control.Restart, KeyKind.IntId, null, intId, skipDelay);
    }
    public static int Restart() { return Restart(false); }
    public static int Restart(bool skipDelay) { return Select(Control.Restart, KeyKind.All, null, 0, skipDelay); }

    public static int Reverse(object key, bool forcePlay = false)
    {
        return Select(Control.Reverse, KeyKind.Object, key, 0, forcePlay);
    }
    public static int Reverse(int intId, bool forcePlay = false)
    {
        return Select(Control.Reverse, KeyKind.IntId, null, intId, forcePlay);
    }
    public static int Reverse(bool forcePlay = false) { return Select(Control.Reverse, KeyKind.All, null, 0, forcePlay); }

    /// A completed tween with autoKill leaves the list at the next pass.
    public static int Complete(object key) { return Select(Control.Complete, KeyKind.Object, key, 0, false); }
    public static int Complete(int intId) { return Select(Control.Complete, KeyKind.IntId, null, intId, false); }
    public static int Complete() { return Select(Control.Complete, KeyKind.All, null, 0, false); }

    /// A transform as key kills the top-level tweeners of that transform;
    /// the count of killed tweens.
    public static int Kill(object key) { return Select(Control.Kill, KeyKind.Object, key, 0, false); }
    public static int Kill(int intId) { return Select(Control.Kill, KeyKind.IntId, null, intId, false); }
    public static int Kill() { return Select(Control.Kill, KeyKind.All, null, 0, false); }

    /// Walks the list from its end (so removals keep the indexes valid) and
    /// applies the control to every tween the key selects; tweens inside
    /// sequences are never selected. The count.
    static int Select(Control control, KeyKind keyKind, object key, int intId, bool flag)
    {
        if (s_Tweens == null)
            return 0;
        int count = 0;
        for (int i = s_Tweens.Count - 1; i >= 0; --i)
        {
            if (s_Tweens == null)
                break;
            if (i >= s_Tweens.Count)
                continue;
            ABSTweenComponent tween = s_Tweens[i];
            if (tween == null || !Matches(tween, keyKind, key, intId))
                continue;
            Apply(control, i, tween, flag);
            ++count;
        }
        if (control == Control.Complete || control == Control.Kill)
            CheckClear();
        return count;
    }

    static bool Matches(ABSTweenComponent tween, KeyKind keyKind, object key, int intId)
    {
        switch (keyKind)
        {
            case KeyKind.IntId:
                return tween.m_IntId == intId;
            case KeyKind.Object:
                string text = key as string;
                if (text != null)
                    return tween.m_Id == text;
                if (key is Tweener || key is Sequence)
                    return ReferenceEquals(tween, key);
                Tweener tweener = tween as Tweener;
                return tweener != null && ReferenceEquals(tweener.target, key);
            default:
                return true;
        }
    }

    static void Apply(Control control, int index, ABSTweenComponent tween, bool flag)
    {
        Tweener tweener = tween as Tweener;
        switch (control)
        {
            case Control.Pause:
                tween.Pause();
                break;
            case Control.Play:
                if (tweener != null)
                    tweener.Play(flag);
                else
                    tween.Play();
                break;
            case Control.PlayForward:
                if (tweener != null)
                    tweener.PlayForward(flag);
                else
                    tween.PlayForward();
                break;
            case Control.PlayBackwards:
                tween.PlayBackwards();
                break;
            case Control.Rewind:
                if (tweener != null)
                    tweener.Rewind(flag);
                else
                    tween.Rewind();
                break;
            case Control.Restart:
                if (tweener != null)
                    tweener.Restart(flag);
                else
                    tween.Restart();
                break;
            case Control.Reverse:
                tween.Reverse(flag);
                break;
            case Control.Complete:
                tween.Complete(false);
                break;
            case Control.Kill:
                tween.Kill(false);
                if (s_Tweens == null)
                    break;
                if (s_IsUpdateLoop)
                    MarkForRemoval(index);
                else if (index < s_Tweens.Count && ReferenceEquals(s_Tweens[index], tween))
                    s_Tweens.RemoveAt(index);
                break;
        }
    }

    static void MarkForRemoval(int index)
    {
        if (!s_RemovalIndexes.Contains(index))
            s_RemovalIndexes.Add(index);
    }

    // ---- Queries --------------------------------------------------------------

    public static int totalTweens
    {
        get { return s_Tweens == null ? 0 : CountTweens(); }
    }

    public static List<ABSTweenComponent> GetAllTweens()
    {
        List<ABSTweenComponent> all = new List<ABSTweenComponent>();
        if (s_Tweens != null)
        {
            foreach (ABSTweenComponent tween in s_Tweens)
                if (tween != null)
                    all.Add(tween);
        }
        return all;
    }

    public static List<ABSTweenComponent> GetPlayingTweens()
    {
        return TweensPaused(false);
    }

    public static List<ABSTweenComponent> GetPausedTweens()
    {
        return TweensPaused(true);
    }

    static List<ABSTweenComponent> TweensPaused(bool paused)
    {
        List<ABSTweenComponent> found = new List<ABSTweenComponent>();
        if (s_Tweens != null)
        {
            foreach (ABSTweenComponent tween in s_Tweens)
                if (tween != null && tween.isPaused == paused)
                    found.Add(tween);
        }
        return found;
    }

    public static List<ABSTweenComponent> GetTweensById(string id, bool includeNested)
    {
        return TweensWithId(false, id, 0, includeNested);
    }

    public static List<ABSTweenComponent> GetTweensByIntId(int intId, bool includeNested)
    {
        return TweensWithId(true, null, intId, includeNested);
    }

    /// The listed tweens with the id (or the int id), or with nested ones
    /// the tweens with it inside each listed one, itself included.
    static List<ABSTweenComponent> TweensWithId(bool byIntId, string id, int intId, bool includeNested)
    {
        List<ABSTweenComponent> found = new List<ABSTweenComponent>();
        if (s_Tweens == null)
            return found;
        foreach (ABSTweenComponent tween in s_Tweens)
        {
            if (tween == null)
                continue;
            if (includeNested)
                found.AddRange(byIntId ? tween.GetTweensByIntId(intId) : tween.GetTweensById(id));
            else if (byIntId ? tween.m_IntId == intId : tween.m_Id == id)
                found.Add(tween);
        }
        return found;
    }

    public static List<Tweener> GetTweenersByTarget(object target, bool includeNested)
    {
        List<Tweener> found = new List<Tweener>();
        if (s_Tweens == null)
            return found;
        foreach (ABSTweenComponent tween in s_Tweens)
        {
            Tweener tweener = tween as Tweener;
            if (tweener != null)
            {
                if (ReferenceEquals(tweener.target, target))
                    found.Add(tweener);
            }
            else if (includeNested && tween is Sequence)
                found.AddRange(((Sequence)tween).GetTweenersByTarget(target));
        }
        return found;
    }

    public static bool IsTweening(object target)
    {
        return AnyTween(target, null, 0, 0);
    }

    public static bool IsTweening(string id)
    {
        return AnyTween(null, id, 0, 1);
    }

    public static bool IsTweening(int intId)
    {
        return AnyTween(null, null, intId, 2);
    }

    public static bool IsLinkedTo(object target)
    {
        return AnyTween(target, null, 0, 3);
    }

    static bool AnyTween(object target, string id, int intId, int question)
    {
        if (s_Tweens == null)
            return false;
        foreach (ABSTweenComponent tween in s_Tweens)
        {
            if (tween == null)
                continue;
            bool yes = question == 0 ? tween.IsTweening(target)
                       : question == 1 ? tween.IsTweening(id)
                       : question == 2 ? tween.IsTweening(intId)
                       : tween.IsLinkedTo(target);
            if (yes)
                return true;
        }
        return false;
    }

    public static TweenInfo[] GetTweenInfos()
    {
        if (totalTweens == 0)
            return null;
        List<ABSTweenComponent> all = GetAllTweens();
        TweenInfo[] infos = new TweenInfo[all.Count];
        for (int i = 0; i < all.Count; ++i)
            infos[i] = new TweenInfo(all[i]);
        return infos;
    }

    public static List<TweenPlugin> GetPlugins()
    {
        if (s_Tweens == null)
            return null;
        List<TweenPlugin> plugins = new List<TweenPlugin>();
        foreach (ABSTweenComponent tween in s_Tweens)
            if (tween != null)
                tween.FillPlugins(plugins);
        return plugins;
    }

    // ---- The list, for the tweens and sequences ----------------------------------

    internal static void AddTween(ABSTweenComponent tween)
    {
        if (s_HostObject == null)
            NewHost();
        if (s_Tweens == null)
        {
            s_Tweens = new List<ABSTweenComponent>();
            s_HostBehaviour.StartRealTimeLoop();
        }
        s_Tweens.Add(tween);
        SetHostName();
    }

    internal static void AddSequence(Sequence sequence)
    {
        if (!s_Initialized)
            Init();
        AddTween(sequence);
    }

    /// Takes the tween out of the list without killing it (a sequence takes
    /// it over); inside a pass its slot is only emptied.
    internal static void RemoveFromList(ABSTweenComponent tween)
    {
        if (s_Tweens == null)
            return;
        int index = s_Tweens.IndexOf(tween);
        if (index < 0)
            return;
        if (s_IsUpdateLoop)
        {
            s_Tweens[index] = null;
            MarkForRemoval(index);
        }
        else
            s_Tweens.RemoveAt(index);
    }

    /// The message-form callbacks' receiver: [game object, method name, value, option].
    internal static void DispatchMessage(TweenEvent tweenEvent)
    {
        object[] parameters = tweenEvent.parameters;
        GameObject target = parameters[0] as GameObject;
        if (target == null)
            return;
        string methodName = (string)parameters[1];
        object value = parameters[2];
        SendMessageOptions options = (SendMessageOptions)parameters[3];
        if (value != null)
            target.SendMessage(methodName, value, options);
        else
            target.SendMessage(methodName, options);
    }

    static int CountTweens()
    {
        int count = 0;
        foreach (ABSTweenComponent tween in s_Tweens)
            if (tween != null)
                ++count;
        return count;
    }

    // ---- The host ---------------------------------------------------------------

    static void NewHost()
    {
        s_HostObject = new GameObject(HostName);
        s_HostBehaviour = s_HostObject.AddComponent<Twine>();
        DontDestroyOnLoad(s_HostObject);
    }

    /// In the editor the host's name shows the number of tweens.
    static void SetHostName()
    {
        if (!isEditor || !s_RenameHost || s_IsQuitting || s_HostObject == null)
            return;
        s_HostObject.name = HostNamePrefix + totalTweens;
    }

    /// True (and the library idle) when no tween is left.
    static bool CheckClear()
    {
        if (s_Tweens != null && s_Tweens.Count > 0)
        {
            SetHostName();
            return false;
        }
        Clear();
        if (s_PermanentHost)
            SetHostName();
        return true;
    }

    static void Clear()
    {
        if (s_HostBehaviour != null)
            s_HostBehaviour.StopAllCoroutines();
        s_Tweens = null;
        if (!s_PermanentHost)
        {
            if (s_HostObject != null)
                Destroy(s_HostObject);
            s_HostObject = null;
            s_HostBehaviour = null;
        }
    }

    /// Steps every tween of the kind by elapsed times its time scale; the
    /// completions of the pass are delivered after its removals.
    static void DoUpdate(UpdateKind kind, float elapsed)
    {
        List<ABSTweenComponent> list = s_Tweens;
        s_RemovalIndexes.Clear();
        s_IsUpdateLoop = true;
        int count = list.Count;
        for (int i = 0; i < count; ++i)
        {
            if (s_Tweens != list)
                break;
            ABSTweenComponent tween = list[i];
            if (tween == null || tween.m_UpdateType != kind)
                continue;
            if (tween.Update(elapsed * tween.m_TimeScale, false, false, false) && (tween.m_IsKilled || tween.m_AutoKill))
            {
                tween.Kill(false);
                MarkForRemoval(i);
            }
        }
        s_IsUpdateLoop = false;
        if (s_Tweens == list && s_RemovalIndexes.Count > 0)
        {
            s_RemovalIndexes.Sort();
            for (int j = 0; j < s_RemovalIndexes.Count; ++j)
                list.RemoveAt(s_RemovalIndexes[j] - j);
        }
        s_RemovalIndexes.Clear();
        if (pendingCompletions.Count > 0)
        {
            for (int i = 0; i < pendingCompletions.Count; ++i)
                pendingCompletions[i].DeliverCompletion();
            pendingCompletions.Clear();
        }
    }

    // ---- The host's messages and coroutines -------------------------------------------

    void Update()
    {
        if (s_Tweens == null)
            return;
        DoUpdate(UpdateKind.Update, Time.deltaTime);
        CheckClear();
    }

    void LateUpdate()
    {
        if (s_Tweens == null)
            return;
        DoUpdate(UpdateKind.LateUpdate, Time.deltaTime);
        CheckClear();
    }

    void FixedUpdate()
    {
        if (s_Tweens == null)
            return;
        DoUpdate(UpdateKind.FixedUpdate, Time.fixedDeltaTime);
        CheckClear();
    }

    void OnApplicationQuit()
    {
        s_IsQuitting = true;
    }

    void OnDestroy()
    {
        if (!s_IsQuitting && ReferenceEquals(this, s_HostBehaviour))
            Clear();
    }

    void OnDrawGizmos()
    {
        if (s_Tweens == null || !drawPathGizmos)
            return;
        foreach (TweenPlugin plugin in GetPlugins())
        {
            Vector3PathPlugin path = plugin as Vector3PathPlugin;
            if (path != null && path.path != null)
                path.path.DrawGizmos(path.pathFraction, false);
        }
    }

    void StartRealTimeLoop()
    {
        s_LastRealTime = Time.realtimeSinceStartup;
        StartCoroutine(StartRealTimeLoopLater());
    }

    IEnumerator StartRealTimeLoopLater()
    {
        yield return null;
        StartCoroutine(RealTimeLoop());
    }

    IEnumerator RealTimeLoop()
    {
        while (s_Tweens != null)
        {
            float now = Time.realtimeSinceStartup;
            float elapsed = now - s_LastRealTime;
            s_LastRealTime = now;
            DoUpdate(UpdateKind.RealTime, elapsed);
            if (CheckClear())
                yield break;
            yield return null;
        }
    }
}
