using System;
using VeltoEngine;

/// Pins its object to one of nine points of a toolkit camera's visible
/// area (or of a plain camera's pixel rectangle), with a pixel offset.
public class Pix2dCameraAnchor : MonoBehaviour
{
    [SerializeField] Camera legacyCamera;
    [SerializeField] Camera anchorCamera;
    [NonSerialized] Camera anchorCameraSource;
    [NonSerialized] Pix2dCamera toolkitCamera;
    [NonSerialized] Transform cachedTransform;
    [SerializeField] int legacyAnchor = -1;
    [SerializeField] int anchor = 6;
    [SerializeField] bool anchorToNativeBounds;
    [SerializeField] Vector2 offsetPixels = Vector2.zero;

    public int AnchorPoint
    {
        get
        {
            if (legacyAnchor != -1)
            {
                anchor = legacyAnchor >= 0 && legacyAnchor <= 2 ? legacyAnchor + 6
                    : legacyAnchor >= 6 && legacyAnchor <= 8 ? legacyAnchor - 6 : legacyAnchor;
                legacyAnchor = -1;
            }
            return anchor;
        }
        set { anchor = value; }
    }

    public Vector2 OffsetPixels { get { return offsetPixels; } set { offsetPixels = value; } }
    public bool AnchorToNativeBounds { get { return anchorToNativeBounds; } set { anchorToNativeBounds = value; } }

    public Camera AnchorCamera
    {
        get
        {
            if (legacyCamera != null)
            {
                anchorCamera = legacyCamera.GetComponent<Camera>();
                legacyCamera = null;
            }
            return anchorCamera;
        }
        set
        {
            anchorCamera = value;
            anchorCameraSource = null;
        }
    }

    public Pix2dCamera ToolkitCamera
    {
        get
        {
            if (anchorCamera != anchorCameraSource)
            {
                toolkitCamera = anchorCamera == null ? null : anchorCamera.GetComponent<Pix2dCamera>();
                anchorCameraSource = anchorCamera;
            }
            return toolkitCamera;
        }
    }

    Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    void Start() { UpdateAnchor(); }
    void OnEnable() { UpdateAnchor(); }
    void LateUpdate() { UpdateAnchor(); }

    public void UpdateAnchor()
    {
        Camera cam = AnchorCamera;
        if (cam == null)
            return;
        Transform t = CachedTransform;
        float z = t.localPosition.z;
        float pixelScale = 1f;
        Pix2dCamera tk = ToolkitCamera;
        if (tk != null && tk.cameraSettings.projection == 1)
            tk = null;
        Rect area;
        if (tk != null)
        {
            area = anchorToNativeBounds ? tk.NativeScreenExtents : tk.ScreenExtents;
            pixelScale = tk.GetSizeAtDistance(1f);
        }
        else
            area = new Rect(0f, 0f, cam.pixelWidth, cam.pixelHeight);
        float xMin = area.x, xMax = area.x + area.width, xc = (xMin + xMax) * 0.5f;
        float yMin = area.y, yMax = area.y + area.height, yc = (yMin + yMax) * 0.5f;
        int a = AnchorPoint;
        Vector3 p;
        if (a < 0 || a > 8)
            p = Vector3.zero;
        else
        {
            int column = a % 3, row = a / 3;
            p = new Vector3(column == 0 ? xMin : column == 1 ? xc : xMax, row == 0 ? yMin : row == 1 ? yc : yMax, z);
        }
        p += new Vector3(pixelScale * offsetPixels.x, pixelScale * offsetPixels.y, 0f);
        if (tk == null)
        {
            Vector3 w = cam.ScreenToWorldPoint(p);
            if (t.position != w)
                t.position = w;
        }
        else if (t.localPosition != p)
            t.localPosition = p;
    }
}
