using System.Globalization;
using VeltoEngine;

/// A touch or the mouse as the UI passes it around: a plain value, so the
/// manager keeps its records in fixed arrays without garbage.
public struct Pix2dUITouch
{
    public const int mouseFingerId = 9999;
    const string Separator = " | ";

    TouchPhase phase;
    int fingerId;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime;

    public Pix2dUITouch(TouchPhase phase, int fingerId, Vector2 position, Vector2 deltaPosition, float deltaTime)
    {
        this.phase = phase;
        this.fingerId = fingerId;
        this.position = position;
        this.deltaPosition = deltaPosition;
        this.deltaTime = deltaTime;
    }

    public Pix2dUITouch(Touch touch)
    {
        phase = touch.phase;
        fingerId = touch.fingerId;
        position = touch.position;
        deltaPosition = touch.deltaPosition;
        deltaTime = touch.deltaTime;
    }

    public TouchPhase Phase { get { return phase; } set { phase = value; } }
    public int FingerId { get { return fingerId; } set { fingerId = value; } }
    public Vector2 Position { get { return position; } set { position = value; } }
    public Vector2 DeltaPosition { get { return deltaPosition; } set { deltaPosition = value; } }
    public float DeltaTime { get { return deltaTime; } set { deltaTime = value; } }

    public override string ToString()
    {
        return phase.ToString() + Separator + fingerId.ToString(CultureInfo.InvariantCulture) + Separator +
            position.ToString() + Separator + deltaPosition.ToString() + Separator +
            deltaTime.ToString(CultureInfo.InvariantCulture);
    }
}
