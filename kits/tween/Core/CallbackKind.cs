/// The callback slot ApplyCallback fills.
public enum CallbackKind
{
    OnStart = 0,
    OnUpdate = 1,
    OnLoopComplete = 2,
    OnComplete = 3,
    OnPause = 4,
    OnPlay = 5,
    OnRewound = 6,
    /// Accepted by Tweener only.
    OnPluginOverwritten = 7,
}
