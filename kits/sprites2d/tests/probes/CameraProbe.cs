using System.Text;
using VeltoEngine;

/// Prints the toolkit camera's projection, viewport and published extents
/// at refresh 3, then again at refresh 6 after a zoom of 2.
public class CameraProbe : MonoBehaviour
{
    int refresh;

    void LateUpdate()
    {
        ++refresh;
        Pix2dCamera cam = Pix2dCamera.Instance;
        if (refresh == 4)
            cam.ZoomFactor = 2f;
        if (refresh != 3 && refresh != 6)
            return;
        Camera engine = cam.CameraComponent;
        Matrix4x4 m = engine.projectionMatrix;
        StringBuilder b = new StringBuilder("camera zoom ").Append(ProbeLog.F(cam.ZoomFactor));
        b.Append(" screen ").Append(ProbeLog.F(engine.pixelWidth)).Append(' ').Append(ProbeLog.F(engine.pixelHeight));
        b.Append(" matrix");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                b.Append(' ').Append(ProbeLog.F(m[r, c]));
        Rect v = engine.rect, s = cam.ScreenExtents, n = cam.NativeScreenExtents;
        b.Append(" rect");
        foreach (float f in new[] { v.x, v.y, v.width, v.height }) b.Append(' ').Append(ProbeLog.F(f));
        b.Append(" extents");
        foreach (float f in new[] { s.x, s.y, s.width, s.height }) b.Append(' ').Append(ProbeLog.F(f));
        b.Append(" native");
        foreach (float f in new[] { n.x, n.y, n.width, n.height }) b.Append(' ').Append(ProbeLog.F(f));
        ProbeLog.Line(b.ToString());
    }
}
