/// How the loops of a tween follow each other.
public enum LoopKind
{
    /// Every loop runs from the start to the end.
    Restart = 0,
    /// Odd loops run back from the end to the start, with the same ease.
    PingPong = 1,
    /// Like PingPong, with each plug-in's ease mirrored on the way back.
    PingPongMirrored = 2,
    /// Every loop runs forwards, carrying the values on from loop to loop.
    Incremental = 3,
}
