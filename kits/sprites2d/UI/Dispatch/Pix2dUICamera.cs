using VeltoEngine;

/// Marks the engine camera of its object as one the UI casts through to
/// find items under a screen point.
public class Pix2dUICamera : MonoBehaviour
{
    public enum RaycastKind
    {
        Ray3D = 0,
        Point2D = 1,
    }

    public LayerMask raycastMask = -1;
    public RaycastKind raycastKind = RaycastKind.Ray3D;

    Camera hostCamera;

    public RaycastKind Kind { get { return raycastKind; } }

    public void SetRaycastMask(LayerMask mask) { raycastMask = mask; }

    /// A camera never finds items on layers it does not draw.
    public LayerMask FilteredMask
    {
        get
        {
            LayerMask mask = raycastMask;
            Camera host = HostCamera;
            mask.value = host == null ? 0 : mask.value & host.cullingMask;
            return mask;
        }
    }

    public Camera HostCamera
    {
        get
        {
            if (hostCamera == null)
                hostCamera = GetComponent<Camera>();
            return hostCamera;
        }
    }

    void OnEnable()
    {
        Camera host = HostCamera;
        if (host == null)
        {
            Debug.LogError("Pix2d: UI camera " + name + " has no camera on its object");
            enabled = false;
        }
        else if (!host.orthographic && raycastKind == RaycastKind.Point2D)
        {
            Debug.LogError("Pix2d: UI camera " + name + " casts 2D points, which need an orthographic camera");
            enabled = false;
        }
        else
        {
            Pix2dUIManager.RegisterCamera(this);
        }
    }

    void OnDisable()
    {
        Pix2dUIManager.UnregisterCamera(this);
    }
}
