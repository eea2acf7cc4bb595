using VeltoEngine;

/// Removes its game object a fixed time after it starts, optionally letting
/// the children live on at their world placement, as short-lived effects need.
public class TimedDestroyer : MonoBehaviour
{
    /// Seconds, in the time of the engine's scheduled calls, from Start to destruction.
    public float delay = 1.0f;
    /// Detach the children first, so that they survive the object.
    public bool detachChildren = false;

    void Start()
    {
        ScheduleDestroy();
    }

    void ScheduleDestroy()
    {
        Invoke("DestroySelf", delay);
    }

    void DestroySelf()
    {
        if (detachChildren)
            transform.DetachChildren();
        Object.DestroyObject(gameObject);
    }

    /// The entry every class of the second script language carries; it does nothing.
    public static void Main()
    {
    }
}
