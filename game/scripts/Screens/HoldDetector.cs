using Signals;
using VeltoEngine;

namespace Screens
{
    /// Detects a touch held on its layers: a touch that begins over one of
    /// their colliders (while the busy overlay is hidden) starts a hold;
    /// from 0.12 s of fixed steps on, Holding is sent with true every fixed
    /// step, and the touch's end sends false.
    public class HoldDetector : MonoBehaviour
    {
        public VeltoEngine.Camera worldCamera;
        public bool holding;
        public float holdTime;
        public int layerMask;

        public static readonly Signal Holding = new Signal(typeof(bool));

        /// Seconds a touch must be held before the hold mode.
        public const float HoldThreshold = 0.12f;

        void Update()
        {
            for (int i = 0; i < Input.touchCount; i++)
            {
                Touch touch = Input.GetTouch(i);
                if (touch.phase == TouchPhase.Began)
                {
                    Vector3 world = worldCamera.ScreenToWorldPoint(new Vector3(touch.position.x, touch.position.y, 0f));
                    Collider2D hit = Physics2D.Raycast(new Vector2(world.x, world.y), Vector2.zero, float.PositiveInfinity,
                                                       layerMask).collider;
                    if (hit != null && !BusyOverlay.Visible)
                    {
                        holdTime = 0f;
                        holding = true;
                        Holding.Send(false);
                    }
                }
                else if ((touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled) && holding)
                {
                    holdTime = 0f;
                    holding = false;
                    Holding.Send(false);
                }
            }
        }

        void FixedUpdate()
        {
            if (!holding)
                return;
            holdTime += Time.fixedDeltaTime;
            if (holdTime >= HoldThreshold)
                Holding.Send(true);
        }
    }
}
