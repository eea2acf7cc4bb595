using VeltoEngine;

/// The UI bench's loops (bench/kits_sprites2d_ui.cpp invokes them) over five
/// touches held on the bench scene's items behind three UI cameras: the
/// manager's whole frame pass in multi-touch mode, against the floor, the
/// 15 point tests the pass makes (three cameras for each touch), and the
/// managed bytes a run of passes allocates.
public class UIBench : MonoBehaviour
{
    static System.Action pass;
    static Vector2[] points = new Vector2[0];
    static int[] masks = new int[0];

    void Start()
    {
        Pix2dUIManager manager = Pix2dUIManager.Instance;
        manager.UseMultiTouch = true;
        pass = (System.Action)System.Delegate.CreateDelegate(typeof(System.Action), manager, "FramePass");
        Object[] cameras = FindObjectsOfType(typeof(Pix2dUICamera));
        masks = new int[cameras.Length];
        for (int i = 0; i < cameras.Length; ++i)
            masks[i] = ((Pix2dUICamera)cameras[i]).FilteredMask.value;
    }

    /// The touches now held, as world points of the first camera; their count.
    public static int Touches(int which)
    {
        Camera camera = ((Pix2dUICamera)FindObjectOfType(typeof(Pix2dUICamera))).HostCamera;
        int count = Input.touchCount;
        points = new Vector2[count];
        for (int i = 0; i < count; ++i)
        {
            Vector2 p = Input.GetTouch(i).position;
            Vector3 w = camera.ScreenToWorldPoint(new Vector3(p.x, p.y, 0f));
            points[i] = new Vector2(w.x, w.y);
        }
        return count;
    }

    /// How many touches have an item pressed.
    public static int Pressed(int which)
    {
        int pressed = 0;
        foreach (Pix2dUIItem item in Pix2dUIManager.Instance.TouchHitItems)
            if (item != null && item.IsPressed)
                ++pressed;
        return pressed;
    }

    public static void Pass(int which, int count)
    {
        for (int i = 0; i < count; ++i)
            pass();
    }

    public static void Floor(int which, int count)
    {
        for (int i = 0; i < count; ++i)
            for (int t = 0; t < points.Length; ++t)
                for (int c = 0; c < masks.Length; ++c)
                    Physics2D.OverlapPoint(points[t], masks[c], float.NegativeInfinity, float.PositiveInfinity);
    }

    /// Managed bytes over `count` passes after a warm-up pass.
    public static int Garbage(int which)
    {
        pass();
        long start = System.GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < 100; ++i)
            pass();
        return (int)(System.GC.GetAllocatedBytesForCurrentThread() - start);
    }
}
