using VeltoEngine;

/// The setters both parameter builders share, each returning the builder
/// itself so that calls chain: `new TweenParms().Prop("x", 1f).Loops(2)`.
public abstract class TweenParmsSetters<TParms> : TweenParmsBase where TParms : TweenParmsSetters<TParms>
{
    TParms Self
    {
        get { return (TParms)this; }
    }

    public TParms Id(string id)
    {
        this.id = id;
        return Self;
    }

    public TParms IntId(int intId)
    {
        this.intId = intId;
        return Self;
    }

    public TParms AutoKill(bool active)
    {
        autoKill = active;
        return Self;
    }

    public TParms UpdateType(UpdateKind updateType)
    {
        this.updateType = updateType;
        return Self;
    }

    public TParms TimeScale(float timeScale)
    {
        this.timeScale = timeScale;
        return Self;
    }

    /// The loop kind becomes the library's current default.
    public TParms Loops(int loops)
    {
        return Loops(loops, Twine.defaultLoopType);
    }

    public TParms Loops(int loops, LoopKind loopType)
    {
        this.loops = loops;
        this.loopType = loopType;
        return Self;
    }

    public TParms OnStart(TweenCallback callback)
    {
        onStart.callback = callback;
        return Self;
    }

    public TParms OnStart(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onStart, callback, parameters);
        return Self;
    }

    public TParms OnUpdate(TweenCallback callback)
    {
        onUpdate.callback = callback;
        return Self;
    }

    public TParms OnUpdate(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onUpdate, callback, parameters);
        return Self;
    }

    public TParms OnPause(TweenCallback callback)
    {
        onPause.callback = callback;
        return Self;
    }

    public TParms OnPause(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onPause, callback, parameters);
        return Self;
    }

    public TParms OnPlay(TweenCallback callback)
    {
        onPlay.callback = callback;
        return Self;
    }

    public TParms OnPlay(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onPlay, callback, parameters);
        return Self;
    }

    public TParms OnRewound(TweenCallback callback)
    {
        onRewound.callback = callback;
        return Self;
    }

    public TParms OnRewound(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onRewound, callback, parameters);
        return Self;
    }

    public TParms OnLoopComplete(TweenCallback callback)
    {
        onLoopComplete.callback = callback;
        return Self;
    }

    public TParms OnLoopComplete(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onLoopComplete, callback, parameters);
        return Self;
    }

    /// Sends methodName (with value when not null) to the game object.
    public TParms OnLoopComplete(GameObject targetObject, string methodName, object value = null,
                          SendMessageOptions options = SendMessageOptions.RequireReceiver)
    {
        SetMessage(onLoopComplete, targetObject, methodName, value, options);
        return Self;
    }

    public TParms OnComplete(TweenCallback callback)
    {
        onComplete.callback = callback;
        return Self;
    }

    public TParms OnComplete(TweenEventCallback callback, params object[] parameters)
    {
        SetEvent(onComplete, callback, parameters);
        return Self;
    }

    /// Sends methodName (with value when not null) to the game object.
    public TParms OnComplete(GameObject targetObject, string methodName, object value = null,
                          SendMessageOptions options = SendMessageOptions.RequireReceiver)
    {
        SetMessage(onComplete, targetObject, methodName, value, options);
        return Self;
    }

    /// Enabled while the tween plays; null or destroyed turns the behaviour switching off.
    public TParms EnableWhilePlaying(Behaviour behaviour)
    {
        SetEnableWhilePlaying(behaviour);
        return Self;
    }

    public TParms EnableWhilePlaying(GameObject gameObject)
    {
        SetEnableWhilePlaying(gameObject);
        return Self;
    }

    /// The array itself is kept, neither copied nor examined.
    public TParms EnableWhilePlaying(Behaviour[] behaviours)
    {
        behavioursToEnable = behaviours;
        manageBehaviours = true;
        return Self;
    }

    public TParms EnableWhilePlaying(GameObject[] gameObjects)
    {
        objectsToActivate = gameObjects;
        manageGameObjects = true;
        return Self;
    }

    public TParms DisableWhilePlaying(Behaviour behaviour)
    {
        SetDisableWhilePlaying(behaviour);
        return Self;
    }

    public TParms DisableWhilePlaying(GameObject gameObject)
    {
        SetDisableWhilePlaying(gameObject);
        return Self;
    }

    public TParms DisableWhilePlaying(Behaviour[] behaviours)
    {
        behavioursToDisable = behaviours;
        manageBehaviours = true;
        return Self;
    }

    public TParms DisableWhilePlaying(GameObject[] gameObjects)
    {
        objectsToDeactivate = gameObjects;
        manageGameObjects = true;
        return Self;
    }
}
