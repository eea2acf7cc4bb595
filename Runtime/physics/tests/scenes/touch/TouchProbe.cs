using System.Globalization;
using VeltoEngine;

namespace PhysicsTouch
{
    /// On every press of the left button (a tap emulates it) casts the mouse
    /// events' 3D ray of the main camera and logs what it reached: "touch
    /// <x> <y> <target> <distance>", the target the hit body's game object
    /// when the collider has one, else the collider's, or "none". The ray's
    /// length and mask are the mouse events' own: the clip range over the
    /// ray's forward part, plus one, through the layers the camera both draws
    /// and takes events from, never layer 2.
    public class TouchProbe : MonoBehaviour
    {
        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Debug.Log("screen " + Screen.width + " " + Screen.height);
        }

        void Update()
        {
            if (!Input.GetMouseButtonDown(0))
                return;
            Camera camera = GameObject.Find("Main Camera").GetComponent<Camera>();
            Vector3 position = Input.mousePosition;
            Ray ray = camera.ScreenPointToRay(position);
            float distance = Mathf.Approximately(ray.direction.z, 0f)
                                 ? float.PositiveInfinity
                                 : Mathf.Abs((camera.farClipPlane - camera.nearClipPlane) / ray.direction.z);
            int mask = camera.cullingMask & camera.eventMask & ~4;
            RaycastHit hit;
            string reached = "none";
            if (Physics.Raycast(ray, out hit, distance + 1f, mask))
            {
                GameObject target = hit.rigidbody != null ? hit.rigidbody.gameObject : hit.collider.gameObject;
                reached = target.name + " " + R(hit.distance);
            }
            Debug.Log("touch " + R(position.x) + " " + R(position.y) + " " + reached);
        }
    }
}
