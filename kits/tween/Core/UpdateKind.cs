/// Which pass of the library's host steps a tween.
public enum UpdateKind
{
    /// The host's per-frame update, with the frame's scaled delta time.
    Update = 0,
    /// The late update, with the frame's scaled delta time.
    LateUpdate = 1,
    /// The fixed step, with the fixed delta time.
    FixedUpdate = 2,
    /// The real-time loop, with the real time between frames (the engine's time scale ignored).
    RealTime = 3,
}
