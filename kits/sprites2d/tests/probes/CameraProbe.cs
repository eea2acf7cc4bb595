using System.Text;
using VeltoEngine;

/// Prints the toolkit camera's projection, viewport and published extents
/// at refresh 3, then again at refresh 6 after a zoom of 2; at refresh 3
/// also the pixel-perfect scaler's constants over two cameras of its own.
public class CameraProbe : MonoBehaviour
{
    int refresh;

    /// A disabled camera with a scaler on its object: the scaler reads it.
    static Pix2dPixelPerfectScaler ScaledCamera(string name, bool orthographic, float size, float z)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = new Vector3(0, 0, z);
        Camera camera = (Camera)holder.AddComponent(typeof(Camera));
        camera.enabled = false;
        camera.orthographic = orthographic;
        if (orthographic)
            camera.orthographicSize = size;
        else
            camera.fieldOfView = size;
        return (Pix2dPixelPerfectScaler)holder.AddComponent(typeof(Pix2dPixelPerfectScaler));
    }

    /// A camera pixel-perfect at 100 pixels a unit on this screen, for
    /// collections made at 640 pixels high and an orthographic size of 3.2;
    /// and a perspective one with the scaler's defaults.
    static void PrintScalers()
    {
        Pix2dPixelPerfectScaler pixel = ScaledCamera("Pixel Camera", true, Screen.height / 200f, -10f);
        pixel.collectionOrthoSize = 3.2f;
        pixel.UpdateParameters();
        ProbeLog.Line("scaler orthographic " + ProbeLog.F(Screen.height) + " " + ProbeLog.F(pixel.scaleK) + " " +
                      ProbeLog.F(pixel.scaleD) + " " + pixel.CameraIsOrthographic);
        Pix2dPixelPerfectScaler perspective = ScaledCamera("Perspective Camera", false, 60f, -10f);
        ProbeLog.Line("scaler perspective " + ProbeLog.F(perspective.scaleK) + " " + ProbeLog.F(perspective.scaleD) +
                      " " + perspective.CameraIsOrthographic + " " + (Pix2dPixelPerfectScaler.Instance == perspective));
    }

    void LateUpdate()
    {
        ++refresh;
        if (refresh == 3)
            PrintScalers();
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
