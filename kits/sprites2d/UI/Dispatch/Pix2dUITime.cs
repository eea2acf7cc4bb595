using VeltoEngine;

/// The UI's own clock: it follows real time while the game's time scale is
/// 0, so paused screens stay responsive and animated.
public static class Pix2dUITime
{
    // A long stall at time scale 0 moves UI animations by at most this much.
    const float PausedStepLimit = 1f / 15f;

    static float delta = 1f / 60f;
    public static double lastRealtime;

    public static float deltaTime { get { return delta; } }

    public static void Init()
    {
        lastRealtime = Time.realtimeSinceStartup;
        delta = Time.maximumDeltaTime;
    }

    public static void Update()
    {
        float now = Time.realtimeSinceStartup;
        float scale = Time.timeScale;
        if (scale < 0.001f)
            delta = (float)System.Math.Min(PausedStepLimit, now - lastRealtime);
        else
            delta = Time.deltaTime / scale;
        lastRealtime = now;
    }
}
