using System.Collections.Generic;
using Screens;
using Signals;
using VeltoEngine;

namespace Touches
{
    /// The game's one touch reader: each frame, every touch becomes a world
    /// point, the collider under it is looked up, and what was found is
    /// reported on the static signals by the owning game object's instance
    /// ID. Touch-driven scripts compare that ID with their own colliders'.
    /// Where colliders overlap, the one nearest the camera takes the touch,
    /// so an open picker, panel or popup covers what lies under it; a
    /// touch's end is reported on an object only when the touch began on
    /// that same object, so a press that closes a picker does not tap what
    /// the picker covered.
    public class TouchInput : MonoBehaviour
    {
        public static readonly Signal TouchEnded = new Signal();
        public static readonly Signal TouchBegan = new Signal();
        public static readonly Signal BeganOnObject = new Signal(typeof(int));
        public static readonly Signal EndedOnObject = new Signal(typeof(int));
        public static readonly Signal EndedOnObjectAlternate = new Signal(typeof(int));
        public static readonly Signal AlternateModeEntered = new Signal();
        public static readonly Signal BeganOnObjectRouted = new Signal(typeof(int));
        /// World point of the touch processed last.
        public static Vector2 LastTouchPoint;

        public VeltoEngine.Camera worldCamera;
        public int layerMask;
        /// A reader over a camera that shows part of the screen (a list's
        /// window) takes only the touches inside that camera's view.
        public bool viewOnly;
        bool alternateMode;
        /// The object each touch began on, by finger (0 for none).
        readonly Dictionary<int, int> beganOn = new Dictionary<int, int>();

        void Start()
        {
            HoldDetector.Holding.AddListener(gameObject, nameof(SetAlternateMode));
        }

        public void SetAlternateMode(bool on)
        {
            alternateMode = on;
            if (on)
                AlternateModeEntered.Send();
        }

        void Update()
        {
            for (int i = 0; i < Input.touchCount; i++)
            {
                Touch touch = Input.GetTouch(i);
                if (viewOnly && !worldCamera.pixelRect.Contains(touch.position))
                    continue;
                Vector3 world = worldCamera.ScreenToWorldPoint(new Vector3(touch.position.x, touch.position.y, 0f));
                LastTouchPoint = new Vector2(world.x, world.y);
                if (touch.phase == TouchPhase.Began)
                {
                    Collider2D hit = ColliderUnderPoint();
                    beganOn[touch.fingerId] = hit != null ? hit.gameObject.GetInstanceID() : 0;
                    if (hit != null && !BusyOverlay.Visible && !alternateMode)
                        BeganOnObject.Send(hit.gameObject.GetInstanceID());
                    if (hit != null && BusyOverlay.Visible)
                        BeganOnObjectRouted.Send(hit.gameObject.GetInstanceID());
                    TouchBegan.Send();
                }
                else if (touch.phase == TouchPhase.Ended)
                {
                    Collider2D hit = ColliderUnderPoint();
                    int began;
                    if (!beganOn.TryGetValue(touch.fingerId, out began) || hit == null ||
                        hit.gameObject.GetInstanceID() != began)
                        hit = null;
                    beganOn.Remove(touch.fingerId);
                    if (hit != null && !alternateMode)
                        EndedOnObject.Send(hit.gameObject.GetInstanceID());
                    else if (hit != null)
                        EndedOnObjectAlternate.Send(hit.gameObject.GetInstanceID());
                    TouchEnded.Send();
                }
            }
        }

        /// A ray of no length answers the colliders under the point; the
        /// nearest the camera (the lowest depth) wins, the first of a tie.
        Collider2D ColliderUnderPoint()
        {
            RaycastHit2D[] hits = Physics2D.RaycastAll(LastTouchPoint, Vector2.zero, float.PositiveInfinity, layerMask);
            Collider2D nearest = null;
            float depth = 0f;
            foreach (RaycastHit2D hit in hits)
            {
                Collider2D found = hit.collider;
                if (found == null)
                    continue;
                float z = found.transform.position.z;
                if (nearest == null || z < depth)
                {
                    nearest = found;
                    depth = z;
                }
            }
            return nearest;
        }
    }
}
