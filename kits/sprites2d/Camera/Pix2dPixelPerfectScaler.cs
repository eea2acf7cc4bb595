using VeltoEngine;

/// The scene's constants for sizing sprites pixel-perfect against a
/// camera: a scale per unit of depth and a constant term.
public class Pix2dPixelPerfectScaler : MonoBehaviour
{
    public Camera cam;
    public int collectionTargetHeight = 640;
    public float collectionOrthoSize = 1f;
    public float targetResolutionHeight = 640f;
    public float scaleK;
    public float scaleD;

    static Pix2dPixelPerfectScaler instance;

    public static Pix2dPixelPerfectScaler Instance
    {
        get
        {
            if (instance == null)
            {
                instance = Object.FindObjectOfType(typeof(Pix2dPixelPerfectScaler)) as Pix2dPixelPerfectScaler;
                if (instance != null)
                    instance.UpdateParameters();
            }
            return instance;
        }
    }

    void Awake()
    {
        UpdateParameters();
        instance = this;
    }

    public virtual void UpdateParameters()
    {
        float ratio = collectionTargetHeight / targetResolutionHeight;
        Camera own = GetComponent<Camera>();
        if (own != null)
            cam = own;
        if (cam == null)
            cam = Camera.main;
        if (cam == null)
            return;
        if (cam.orthographic)
        {
            scaleD = ratio * cam.orthographicSize / collectionOrthoSize;
            scaleK = 0f;
        }
        else
        {
            scaleK = ratio * Mathf.Tan(cam.fieldOfView * 0.0174532924f * 0.5f) / collectionOrthoSize;
            scaleD = -scaleK * cam.transform.position.z;
        }
    }

    public bool CameraIsOrthographic { get { return cam != null && cam.orthographic; } }

    public static float FrustumHalfHeight(float fieldOfViewDegrees, float distance)
    {
        return Mathf.Abs(Mathf.Tan(fieldOfViewDegrees * 0.0174532924f * 0.5f) * distance);
    }
}
