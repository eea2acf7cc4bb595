using System;
using System.Collections.Generic;
using VeltoEngine;

/// Keeps an engine camera pixel-true to a native resolution: picks the
/// resolution override that matches the screen, scales and places the
/// native area by it and publishes the visible extents in world units.
public class Pix2dCamera : MonoBehaviour
{
    public const int CurrentVersion = 1;

    public Pix2dCameraSettings cameraSettings = new Pix2dCameraSettings();
    public Pix2dCameraResolutionOverride[] resolutionOverrides = { Pix2dCameraResolutionOverride.DefaultOverride };
    [SerializeField] Pix2dCamera inheritSettingsFrom;
    [NonSerialized] Camera cachedCamera;
    [NonSerialized] Pix2dCamera settingsRootCache;
    public int dataVersion;
    public int nativeWidth = 960;
    public int nativeHeight = 640;
    public bool viewportClipping;
    public Vector4 viewportRegion = new Vector4(0f, 0f, 100f, 100f);
    [NonSerialized] Vector2 targetResolution;
    [SerializeField] float zoomFactor = 1f;
    [SerializeField] int authoringFlags;
    [SerializeField] Vector2 authoringResolution = new Vector2(960f, 640f);
    [NonSerialized] Rect screenExtents;
    [NonSerialized] Rect nativeScreenExtents;
    [NonSerialized] Rect fullViewport = new Rect(0f, 0f, 1f, 1f);

    static Pix2dCamera instance;
    static readonly List<Pix2dCamera> allCameras = new List<Pix2dCamera>();

    public static Pix2dCamera Instance { get { return instance; } }

    /// The scale at which one texel of data built for (orthoSizeReciprocal,
    /// targetHalfHeight) covers one screen pixel at the object's depth: by
    /// the kit camera that draws its layer, else by the main camera. False
    /// when there is neither. oldData: the data is too old for a kit camera,
    /// which is logged by the caller with its own words.
    public static bool PixelPerfectScale(Component target, float orthoSizeReciprocal, float targetHalfHeight,
                                         out float scale, out bool byKitCamera)
    {
        Pix2dCamera cam = CameraForLayer(target.gameObject.layer);
        byKitCamera = cam != null;
        if (cam != null)
        {
            float z = target.transform.position.z - cam.transform.position.z;
            scale = cam.GetSizeAtDistance(z) * orthoSizeReciprocal * targetHalfHeight;
            return true;
        }
        Camera main = Camera.main;
        if (main == null)
        {
            scale = 1f;
            return false;
        }
        if (main.orthographic)
            scale = main.orthographicSize;
        else
        {
            float z = target.transform.position.z - main.transform.position.z;
            scale = Mathf.Abs(Mathf.Tan(main.fieldOfView * 0.5f * 0.017453292f) * z);
        }
        scale *= orthoSizeReciprocal;
        return true;
    }

    public static Pix2dCamera CameraForLayer(int layer)
    {
        int bit = 1 << (layer & 31);
        for (int i = 0; i < allCameras.Count; ++i)
        {
            Camera c = allCameras[i] == null ? null : allCameras[i].CameraComponent;
            if (c != null && (c.cullingMask & bit) != 0)
                return allCameras[i];
        }
        return null;
    }

    public Pix2dCameraSettings CameraSettings { get { return cameraSettings; } }

    public Pix2dCamera InheritSettingsFrom
    {
        get { return inheritSettingsFrom; }
        set
        {
            if (value != inheritSettingsFrom)
            {
                inheritSettingsFrom = value;
                settingsRootCache = null;
            }
        }
    }

    /// The camera whose settings apply; a chain of inheriting cameras that
    /// leads back to one it passed is logged and this camera's own apply.
    public Pix2dCamera SettingsRoot
    {
        get
        {
            if (settingsRootCache == null)
            {
                Pix2dCamera root = this;
                int steps = 0;
                while (root.inheritSettingsFrom != null && root.inheritSettingsFrom != root)
                {
                    root = root.inheritSettingsFrom;
                    if (root == this || ++steps > allCameras.Count + 64)
                    {
                        Debug.LogError("Pix2d: camera " + name + " inherits its settings in a circle; it uses its own");
                        root = this;
                        break;
                    }
                }
                settingsRootCache = root;
            }
            return settingsRootCache;
        }
    }

    public Camera CameraComponent
    {
        get
        {
            if (cachedCamera == null)
            {
                cachedCamera = GetComponent<Camera>();
                if (cachedCamera == null)
                    Debug.LogError("Pix2d: camera " + name + " has no engine camera");
            }
            return cachedCamera;
        }
    }

    public Camera MeasuringCamera
    {
        get
        {
            if (viewportClipping && inheritSettingsFrom != null)
            {
                Camera parent = inheritSettingsFrom.CameraComponent;
                if (parent != null && parent.rect == fullViewport)
                    return parent;
            }
            return CameraComponent;
        }
    }

    public Pix2dCameraResolutionOverride CurrentResolutionOverride
    {
        get
        {
            Pix2dCamera root = SettingsRoot;
            Camera c = MeasuringCamera;
            if (c == null || root.resolutionOverrides == null)
                return null;
            int w = (int)c.pixelWidth, h = (int)c.pixelHeight;
            foreach (Pix2dCameraResolutionOverride o in root.resolutionOverrides)
                if (o != null && o.Matches(w, h))
                    return o;
            return null;
        }
    }

    public float ZoomFactor { get { return zoomFactor; } set { zoomFactor = Mathf.Max(0.01f, value); } }

    public float InverseZoom
    {
        get { return 1f / Mathf.Max(0.001f, zoomFactor); }
        set { ZoomFactor = 1f / Mathf.Max(0.001f, value); }
    }

    public Vector2 NativeResolution { get { return new Vector2(nativeWidth, nativeHeight); } }
    public Vector2 TargetResolution { get { return targetResolution; } }
    public Rect ScreenExtents { get { return screenExtents; } }
    public Rect NativeScreenExtents { get { return nativeScreenExtents; } }
    public Vector2 ScreenSize { get { return new Vector2(screenExtents.width, screenExtents.height); } }
    public Vector2 ScreenMaxCorner { get { return new Vector2(screenExtents.x + screenExtents.width, screenExtents.y + screenExtents.height); } }
    public Vector2 ScreenExtentsMax { get { return ScreenMaxCorner; } }
    public Vector2 ExtentsOffset
    {
        get { return new Vector2(screenExtents.x - nativeScreenExtents.x, screenExtents.y - nativeScreenExtents.y); }
    }

    public float GetSizeAtDistance(float distance)
    {
        Pix2dCameraSettings s = SettingsRoot.cameraSettings;
        if (s.projection == 0)
        {
            if (s.orthographicType == 0)
                return 1f / s.pixelsPerMeter;
            if (s.orthographicType == 1)
                return 2f * s.orthographicSize / SettingsRoot.nativeHeight;
            return 1f;
        }
        if (s.projection == 1)
            return Mathf.Tan(cameraSettings.fieldOfView * 0.017453292f * 0.5f) * distance * 2f / SettingsRoot.nativeHeight;
        return 1f;
    }

    Vector2 GetScaleForOverride(Pix2dCamera root, Pix2dCameraResolutionOverride o, float W, float H)
    {
        if (o == null)
            return Vector2.one;
        float nw = root.nativeWidth, nh = root.nativeHeight;
        float s;
        switch (o.autoScaleMode)
        {
            case 1: s = W / nw; break;
            case 2: s = H / nh; break;
            case 3: s = W / H < nw / nh ? W / nw : H / nh; break;
            case 4: return new Vector2(W / nw, H / nh);
            case 5:
                s = W / H < nw / nh ? W / nw : H / nh;
                s = s > 1f ? Mathf.Floor(s) : Mathf.Pow(2f, Mathf.Floor((float)Math.Log(s, 2.0)));
                break;
            case 6: s = 1f; break;
            case 7: s = Mathf.Max(W / nw, H / nh); break;
            default: s = o.scale; break;
        }
        return new Vector2(s, s);
    }

    Vector2 GetOffsetForOverride(Pix2dCamera root, Pix2dCameraResolutionOverride o, Vector2 scale, float W, float H)
    {
        if (o == null)
            return Vector2.zero;
        if (o.fitMode == 1)
        {
            if (root.cameraSettings.orthographicOrigin == 1)
                return Vector2.zero;
            return new Vector2((float)Math.Round((root.nativeWidth * scale.x - W) / 2f, MidpointRounding.ToEven),
                (float)Math.Round((root.nativeHeight * scale.y - H) / 2f, MidpointRounding.ToEven));
        }
        return -o.offsetPixels;
    }

    public Matrix4x4 GetProjectionMatrixForOverride(Pix2dCamera cam, Pix2dCamera root, Pix2dCameraResolutionOverride o,
        float W, float H, out Rect screen, out Rect native)
    {
        Vector2 sc = GetScaleForOverride(root, o, W, H);
        float sx = sc.x, sy = sc.y;
        Vector2 off = GetOffsetForOverride(root, o, sc, W, H);
        float ox = off.x, oy = off.y;
        Vector2 min = new Vector2(ox, oy), max = new Vector2(W + ox, H + oy);
        Vector2 nativeOffset = Vector2.zero;
        Camera engine = cam.CameraComponent;
        bool centred = root.cameraSettings.orthographicOrigin == 1;
        bool clipping = cam.viewportClipping && cam.inheritSettingsFrom != null;
        if (clipping)
        {
            float vw = (max.x - min.x) / sx, vh = (max.y - min.y) / sy;
            Vector4 r = new Vector4((int)cam.viewportRegion.x, (int)cam.viewportRegion.y, (int)cam.viewportRegion.z, (int)cam.viewportRegion.w);
            Rect v = new Rect(-ox / W + r.x / vw, -oy / H + r.y / vh, r.z / vw, r.w / vh);
            if (centred)
            {
                v.x += (W - root.nativeWidth * sx) / W / 2f;
                v.y += (H - root.nativeHeight * sy) / H / 2f;
            }
            if (engine.rect != v)
                engine.rect = v;
            float cw = Mathf.Min(1f - v.x, v.width), ch = Mathf.Min(1f - v.y, v.height);
            Vector2 d = new Vector2(r.x * sx - ox, r.y * sy - oy);
            if (centred)
                d -= new Vector2(root.nativeWidth * 0.5f * sx, root.nativeHeight * 0.5f * sy);
            if (v.x < 0f)
            {
                d.x += -v.x * W;
                cw = v.x + v.width;
            }
            if (v.y < 0f)
            {
                d.y += -v.y * H;
                ch = v.y + v.height;
            }
            min += d;
            max = new Vector2(W * cw + ox + d.x, H * ch + oy + d.y);
        }
        else
        {
            if (engine.rect != cam.cameraSettings.rect)
                engine.rect = cam.cameraSettings.rect;
            if (centred)
            {
                Vector2 half = new Vector2((max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f);
                min -= half;
                max -= half;
                nativeOffset = new Vector2(-(cam.nativeWidth / 2), -(cam.nativeHeight / 2));
            }
        }
        float zoom = 1f / cam.zoomFactor;
        Pix2dCameraSettings rs = root.cameraSettings;
        float unit = rs.orthographicType == 0 ? 1f / rs.pixelsPerMeter
            : rs.orthographicType == 1 ? 2f * rs.orthographicSize / root.nativeHeight : rs.orthographicSize;
        if (!clipping)
        {
            Rect er = engine.rect;
            float cw = Mathf.Min(1f - er.x, er.width), ch = Mathf.Min(1f - er.y, er.height);
            if (cw > 0f && ch > 0f)
            {
                sx /= cw;
                sy /= ch;
            }
        }
        float k = unit * zoom;
        screen = new Rect(min.x * k / sx, min.y * k / sy, (max.x - min.x) * k / sx, (max.y - min.y) * k / sy);
        native = new Rect(nativeOffset.x * k, nativeOffset.y * k, cam.nativeWidth * k, cam.nativeHeight * k);
        float left = unit * min.x * zoom, right = unit * max.x * zoom;
        float bottom = unit * min.y * zoom, top = unit * max.y * zoom;
        float near = engine.nearClipPlane, far = engine.farClipPlane;
        Matrix4x4 m = Matrix4x4.zero;
        m.m00 = 2f / (right - left) * sx;
        m.m11 = 2f / (top - bottom) * sy;
        m.m22 = -2f / (far - near);
        m.m03 = -(right + left) / (right - left);
        m.m13 = -(top + bottom) / (top - bottom);
        m.m23 = -(far + near) / (far - near);
        m.m33 = 1f;
        return m;
    }

    public void UpdateCameraMatrix()
    {
        Upgrade();
        if (!viewportClipping)
            instance = this;
        Camera engine = CameraComponent;
        if (engine == null)
            return;
        if (engine.rect != cameraSettings.rect)
            engine.rect = cameraSettings.rect;
        Camera measuring = MeasuringCamera;
        targetResolution = new Vector2(measuring.pixelWidth, measuring.pixelHeight);
        Pix2dCamera root = SettingsRoot;
        if (root.cameraSettings.projection == 1)
        {
            engine.orthographic = false;
            float fov = Mathf.Min(179.9f, root.cameraSettings.fieldOfView / Mathf.Max(0.001f, zoomFactor));
            if (engine.fieldOfView != fov)
                engine.fieldOfView = fov;
            float aspect = engine.aspect;
            screenExtents = new Rect(-aspect, -1f, 2f * aspect, 2f);
            nativeScreenExtents = screenExtents;
            engine.ResetProjectionMatrix();
            return;
        }
        engine.orthographic = true;
        Matrix4x4 m = GetProjectionMatrixForOverride(this, root, CurrentResolutionOverride, targetResolution.x, targetResolution.y,
            out screenExtents, out nativeScreenExtents);
        if (engine.projectionMatrix != m)
            engine.projectionMatrix = m;
    }

    public void Upgrade()
    {
        if (dataVersion == CurrentVersion)
            return;
        if (dataVersion == 0)
        {
            cameraSettings.pixelsPerMeter = 1f;
            cameraSettings.orthographicType = 0;
            cameraSettings.orthographicOrigin = 0;
            cameraSettings.projection = 0;
            if (resolutionOverrides != null)
                foreach (Pix2dCameraResolutionOverride o in resolutionOverrides)
                    if (o != null)
                        o.Upgrade(dataVersion);
            Camera engine = GetComponent<Camera>();
            if (engine != null)
            {
                cameraSettings.rect = engine.rect;
                if (!engine.orthographic)
                {
                    cameraSettings.projection = 1;
                    cameraSettings.fieldOfView = engine.fieldOfView * zoomFactor;
                }
                engine.hideFlags = (HideFlags)3;
            }
        }
        Debug.Log("Pix2d camera " + name + " upgraded from data version " + dataVersion);
        dataVersion = CurrentVersion;
    }

    void Awake()
    {
        Upgrade();
        if (!allCameras.Contains(this))
            allCameras.Add(this);
        Camera engine = CameraComponent;
        if (engine != null && SettingsRoot.cameraSettings.projection == 1)
            engine.transparencySortMode = (TransparencySortMode)SettingsRoot.cameraSettings.transparencySortMode;
    }

    void OnEnable()
    {
        if (CameraComponent != null)
            UpdateCameraMatrix();
        if (!viewportClipping)
            instance = this;
        if (!allCameras.Contains(this))
            allCameras.Add(this);
    }

    void OnDisable()
    {
        allCameras.Remove(this);
    }

    void OnDestroy()
    {
        allCameras.Remove(this);
    }

    void OnPreCull()
    {
        // Text set in Update or LateUpdate shows in this frame.
        Pix2dUpdateManager.FlushQueues();
        UpdateCameraMatrix();
    }
}
