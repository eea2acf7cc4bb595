using Screens;
using Signals;
using VeltoEngine;

namespace Touches
{
    /// The game's one touch reader: each frame, every touch becomes a world
    /// point, the collider under it is looked up, and what was found is
    /// reported on the static signals by the owning game object's instance
    /// ID. Touch-driven scripts compare that ID with their own colliders'.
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
                    if (hit != null && !BusyOverlay.Visible && !alternateMode)
                        BeganOnObject.Send(hit.gameObject.GetInstanceID());
                    if (hit != null && BusyOverlay.Visible)
                        BeganOnObjectRouted.Send(hit.gameObject.GetInstanceID());
                    TouchBegan.Send();
                }
                else if (touch.phase == TouchPhase.Ended)
                {
                    Collider2D hit = ColliderUnderPoint();
                    if (hit != null && !alternateMode)
                        EndedOnObject.Send(hit.gameObject.GetInstanceID());
                    else if (hit != null)
                        EndedOnObjectAlternate.Send(hit.gameObject.GetInstanceID());
                    TouchEnded.Send();
                }
            }
        }

        /// A ray of no length answers the collider under the point.
        Collider2D ColliderUnderPoint()
        {
            return Physics2D.Raycast(LastTouchPoint, Vector2.zero, float.PositiveInfinity, layerMask).collider;
        }
    }
}
