using System;
using VeltoEngine;

/// How a toolkit camera projects: orthographic by pixels per metre or by
/// an orthographic size, or perspective.
[Serializable]
public class Pix2dCameraSettings
{
    public int projection;
    public float orthographicSize = 10f;
    public float pixelsPerMeter = 100f;
    public int orthographicOrigin = 1;
    public int orthographicType;
    public int transparencySortMode;
    public float fieldOfView = 60f;
    public Rect rect = new Rect(0f, 0f, 1f, 1f);
}
