using System.Collections;

/// What scripts hold of a tween or a sequence.
public interface ITweenComponent
{
    string id { get; set; }
    int intId { get; set; }
    bool autoKill { get; set; }
    bool enabled { get; set; }
    float timeScale { get; set; }
    /// Setting it recomputes totalDuration; a negative count loops for ever.
    int loops { get; set; }
    LoopKind loopType { get; set; }
    /// totalElapsed (elapsed when endless); setting it seeks there.
    float position { get; set; }

    float duration { get; }
    float totalDuration { get; }
    float elapsed { get; }
    float totalElapsed { get; }
    UpdateKind updateType { get; }
    int completedLoops { get; }
    bool isEmpty { get; }
    bool isReversed { get; }
    bool isLoopingBack { get; }
    bool isPaused { get; }
    bool hasStarted { get; }
    bool isComplete { get; }
    bool isSequenced { get; }

    void Kill();
    void Play();
    void PlayForward();
    void PlayBackwards();
    void Pause();
    void Rewind();
    void Restart();
    void Reverse(bool forcePlay = false);
    void Complete();
    bool GoTo(float time);
    bool GoToAndPlay(float time);
    /// A coroutine that ends once the tween is complete.
    IEnumerator WaitForCompletion();
    /// A coroutine that ends once the tween is back at its start.
    IEnumerator WaitForRewind();
    void ApplyCallback(CallbackKind kind, TweenCallback callback);
    void ApplyCallback(CallbackKind kind, TweenEventCallback callback, params object[] parameters);
    bool IsTweening(object target);
    bool IsLinkedTo(object target);
}
