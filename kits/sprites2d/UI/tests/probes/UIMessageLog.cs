using System.Text;
using VeltoEngine;

/// Receives every notification of every UI item in the scene and prints
/// "ui <frame> <message> <sender>", and each frame's engine touches as
/// "uitouch <frame> <finger> <phase> <x> <y>", so the checker can replay
/// the input against the scene.
public class UIMessageLog : MonoBehaviour
{
    readonly StringBuilder line = new StringBuilder(128);

    void Awake()
    {
        // Touch cases keep the mouse and touch paths apart.
        Input.simulateMouseWithTouches = false;
    }

    void Start()
    {
        foreach (Object found in FindObjectsOfType(typeof(Pix2dUIItem)))
        {
            Pix2dUIItem item = (Pix2dUIItem)found;
            string name = item.name;
            item.OnPress += () => Log("OnPress", name);
            item.OnPressEnd += () => Log("OnPressEnd", name);
            item.OnClick += () => Log("OnClick", name);
            item.OnRelease += () => Log("OnRelease", name);
            item.OnPressItem += sender => Log("OnPressItem", sender.name);
            item.OnPressEndItem += sender => Log("OnPressEndItem", sender.name);
            item.OnClickItem += sender => Log("OnClickItem", sender.name);
            item.OnReleaseItem += sender => Log("OnReleaseItem", sender.name);
        }
        Pix2dUIManager.Instance.AnyPress += () => Log("AnyPress", "manager");
        if (System.Environment.GetEnvironmentVariable("PIX2D_UI_MULTITOUCH") == "1")
            Pix2dUIManager.Instance.UseMultiTouch = true;
        countGarbage = System.Environment.GetEnvironmentVariable("PIX2D_UI_GARBAGE") == "1";
        foreach (Object found in FindObjectsOfType(typeof(Pix2dUIToggleButtonGroup)))
            ((Pix2dUIToggleButtonGroup)found).SelectionChanged += group =>
                Log("Selected", group.SelectedButton == null ? "none" : group.SelectedButton.name);
        foreach (Object found in FindObjectsOfType(typeof(Pix2dUIMultiStateToggleButton)))
            ((Pix2dUIMultiStateToggleButton)found).StateChanged += button => Log("State", button.Index.ToString());
        foreach (Object found in FindObjectsOfType(typeof(Pix2dUIDragItem)))
            dragged = ((Pix2dUIDragItem)found).transform;
        if (dragged != null)
            lastDragged = dragged.position;
    }

    Transform dragged;
    Vector3 lastDragged;

    void LateUpdate()
    {
        if (dragged == null || dragged.position == lastDragged)
            return;
        lastDragged = dragged.position;
        line.Length = 0;
        line.Append("uidrag ").Append(Time.frameCount).Append(' ');
        ProbeLog.Append(line, lastDragged);
        Debug.Log(line.ToString());
    }

    bool countGarbage;
    int heldFrames;
    long garbageStart;

    void Update()
    {
        int count = Input.touchCount;
        if (countGarbage)
        {
            CountGarbage(count);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            Touch touch = Input.GetTouch(i);
            line.Length = 0;
            line.Append("uitouch ").Append(Time.frameCount).Append(' ').Append(touch.fingerId).Append(' ')
                .Append((int)touch.phase).Append(' ').Append(ProbeLog.F(touch.position.x)).Append(' ')
                .Append(ProbeLog.F(touch.position.y));
            Debug.Log(line.ToString());
        }
    }

    /// Managed bytes over 20 frames with five fingers held and moving;
    /// the touches are not printed then, as printing allocates.
    void CountGarbage(int count)
    {
        if (count != 5)
            return;
        ++heldFrames;
        if (heldFrames == 10)
            garbageStart = System.GC.GetAllocatedBytesForCurrentThread();
        else if (heldFrames == 30)
            Debug.Log("uigarbage " + (System.GC.GetAllocatedBytesForCurrentThread() - garbageStart) + " bytes over 20 frames");
    }

    void Log(string message, string sender)
    {
        Debug.Log("ui " + Time.frameCount + " " + message + " " + sender);
    }

    void ItemPressed(Pix2dUIItem item) { Log("ItemPressed", item.name); }
    void ItemPressEnded(Pix2dUIItem item) { Log("ItemPressEnded", item.name); }
    void ItemClicked(Pix2dUIItem item) { Log("ItemClicked", item.name); }
    void ItemReleased(Pix2dUIItem item) { Log("ItemReleased", item.name); }
}
