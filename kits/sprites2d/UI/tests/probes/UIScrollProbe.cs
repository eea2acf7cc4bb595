using System.Text;
using VeltoEngine;

/// Prints, after the UI pass of every frame, the UI clock's step, the first
/// touch and the mouse, and what the scroll area shows:
/// "uiscroll <frame> <dt> <touches> <phase> <x> <y> <mouse x> <mouse y>
/// <button> <wheel> <content y> <value> <swipe velocity> <thumb y>", and
/// every item notification as "uimsg <frame> <message> <item>".
public class UIScrollProbe : MonoBehaviour
{
    readonly StringBuilder line = new StringBuilder(200);
    Pix2dUIScrollableArea area;
    Transform thumb;

    void Awake()
    {
        // Touches and the pointer stay apart.
        Input.simulateMouseWithTouches = false;
    }

    void Start()
    {
        area = (Pix2dUIScrollableArea)FindObjectOfType(typeof(Pix2dUIScrollableArea));
        thumb = area.scrollbar.thumbTransform;
        foreach (Object found in FindObjectsOfType(typeof(Pix2dUIItem)))
        {
            Pix2dUIItem item = (Pix2dUIItem)found;
            string name = item.name;
            item.OnPress += () => Log("OnPress", name);
            item.OnClick += () => Log("OnClick", name);
            item.OnRelease += () => Log("OnRelease", name);
            item.OnHoverEnter += () => Log("OnHoverEnter", name);
            item.OnHoverExit += () => Log("OnHoverExit", name);
        }
    }

    void Log(string message, string sender)
    {
        Debug.Log("uimsg " + Time.frameCount + " " + message + " " + sender);
    }

    void LateUpdate()
    {
        int touches = Input.touchCount;
        Touch touch = touches > 0 ? Input.GetTouch(0) : new Touch();
        Vector3 mouse = Input.mousePosition;
        line.Length = 0;
        line.Append("uiscroll ").Append(Time.frameCount).Append(' ').Append(ProbeLog.F(Pix2dUITime.deltaTime))
            .Append(' ').Append(touches).Append(' ').Append((int)touch.phase).Append(' ')
            .Append(ProbeLog.F(touch.position.x)).Append(' ').Append(ProbeLog.F(touch.position.y)).Append(' ')
            .Append(ProbeLog.F(mouse.x)).Append(' ').Append(ProbeLog.F(mouse.y)).Append(' ')
            .Append(Input.GetMouseButton(0) ? 1 : 0).Append(' ').Append(ProbeLog.F(Input.GetAxis(Pix2dUIManager.WheelAxis)))
            .Append(' ').Append(ProbeLog.F(area.contentRoot.transform.localPosition.y)).Append(' ')
            .Append(ProbeLog.F(area.value)).Append(' ').Append(ProbeLog.F(area.SwipeVelocity)).Append(' ')
            .Append(ProbeLog.F(thumb.localPosition.y));
        Debug.Log(line.ToString());
    }
}
