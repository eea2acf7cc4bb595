using VeltoEngine;

namespace View
{
    /// Whether a transform lies in (a generous margin around) its camera's
    /// view: viewport x and y within -1..1, which reaches one view beyond the
    /// left and bottom edges and stops at the right and top ones.
    public class ViewChecker : MonoBehaviour
    {
        VeltoEngine.Camera viewCamera;

        void Awake()
        {
            viewCamera = GetComponent<VeltoEngine.Camera>();
        }

        public bool IsVisible(Transform target)
        {
            Vector3 viewport = viewCamera.WorldToViewportPoint(target.position);
            return Mathf.Abs(viewport.x) < 1f && Mathf.Abs(viewport.y) < 1f;
        }
    }
}
