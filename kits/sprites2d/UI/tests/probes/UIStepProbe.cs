using System.Text;
using VeltoEngine;

/// A scrollbar of its own with two step buttons at the top left of the
/// scroll scene; prints each frame while a button is held, and each value
/// change, as "uistep <frame> <real time> <value> <held>", held being -1
/// for the up button, 1 for the down one and 0 for none.
public class UIStepProbe : MonoBehaviour
{
    readonly StringBuilder line = new StringBuilder(100);
    Pix2dUIScrollbar bar;
    Pix2dUIItem up, down;
    float lastValue = -1f;

    static Pix2dUIItem Button(string name, Vector3 at)
    {
        GameObject go = new GameObject(name);
        go.transform.position = at;
        go.AddComponent<BoxCollider2D>().size = new Vector2(0.4f, 0.4f);
        return go.AddComponent<Pix2dUIItem>();
    }

    void Start()
    {
        GameObject go = new GameObject("Stepper");
        go.transform.position = new Vector3(-2.6f, 1.2f, 0f);
        bar = go.AddComponent<Pix2dUIScrollbar>();
        bar.enabled = false;
        up = Button("StepUp", new Vector3(-2.6f, 1.7f, 0f));
        down = Button("StepDown", new Vector3(-2.0f, 1.7f, 0f));
        bar.upButton = up;
        bar.downButton = down;
        bar.trackLength = 2f;
        bar.thumbLength = 0.5f;
        bar.enabled = true;
    }

    void LateUpdate()
    {
        int held = up.IsPressed ? -1 : down.IsPressed ? 1 : 0;
        if (held == 0 && bar.Value == lastValue)
            return;
        lastValue = bar.Value;
        line.Length = 0;
        line.Append("uistep ").Append(Time.frameCount).Append(' ').Append(ProbeLog.F(Time.realtimeSinceStartup))
            .Append(' ').Append(ProbeLog.F(bar.Value)).Append(' ').Append(held);
        Debug.Log(line.ToString());
    }
}
