/// How a clip runs through its frames.
public enum ClipPlayMode
{
    Loop = 0,
    LoopFromFrame = 1,
    Once = 2,
    PingPong = 3,
    RandomFrame = 4,
    RandomStartLoop = 5,
    SingleFrame = 6,
}
