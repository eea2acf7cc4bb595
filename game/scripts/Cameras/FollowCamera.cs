using Course;
using Enums;
using Game;
using Hud;
using Levels;
using Prizes;
using Rider;
using Signals;
using VeltoEngine;

namespace Cameras
{
    /// Keeps the camera on the followed object with a look-ahead that grows
    /// with its velocity, zooms the sprite camera out with speed (further
    /// while the prize overlay shows), shakes on hard landings, and says at
    /// every follow step whether the camera is back on the rider. The
    /// look-ahead (a third of the velocity, less the follow's lag) and the
    /// zoom at speed keep the wheeled rider inside the middle half of the
    /// view with the ground below it, some 40 pixels tall on the smallest
    /// phone.
    public class FollowCamera : MonoBehaviour
    {
        public static readonly Signal nearSignal = new Signal(typeof(bool));
        public static FollowCamera current;

        const float kRestZoom = 24f;
        const float kSpeedZoom = 20f;
        const float kRestZoomSpeed = 3f;
        const float kOverlayZoom = 30f;
        const float kOverlayZoomSpeed = 10f;
        const float kPrizeZoom = 10f;
        /// The speed at which the zoom reaches zoomAtSpeed.
        const float kZoomFullSpeed = 65f;
        const float kFollowSpeed = 4f;
        const float kNearDistance = 10f;
        const float kLookAhead = 3f;       // the velocity's share the view leads by

        Pix2dCamera toolkitCamera;
        VeltoEngine.Camera viewCamera;
        CameraShake shake;
        Rigidbody2D targetBody;
        GameObject target;
        Vector3 desiredPosition;
        public float zoomSpeed;
        public float zoomAtRest = kRestZoom;
        public float zoomAtSpeed = 18f;
        bool boosting;
        float rampTime;
        public float followSpeed = kFollowSpeed;
        bool targetNear;
        bool zoomedOut;

        void Awake()
        {
            current = this;
            zoomAtRest = kRestZoom;
            zoomAtSpeed = kSpeedZoom;
            zoomSpeed = kRestZoomSpeed;
            shake = GetComponent<CameraShake>();
            toolkitCamera = GetComponent<Pix2dCamera>();
            viewCamera = GetComponent<VeltoEngine.Camera>();
            GameObject me = gameObject;
            VornController.BoostChanged.AddListener(me, nameof(OnBoostChanged));
            VornController.Landed.AddListener(me, nameof(OnLanded));
            GameController.RunRestart.AddListener(me, nameof(ResetFollowSpeed));
            GameController.FocusChanged.AddListener(me, nameof(SetTarget));
            GameController.PlayerDied.AddListener(me, nameof(OnPlayerDeath));
            PrizeHandler.EffectStarted.AddListener(me, nameof(OnPrizeStarted));
            PrizeOverlay.Shown.AddListener(me, nameof(ZoomOut));
            PrizeOverlay.Hidden.AddListener(me, nameof(ZoomReset));
        }

        void Start()
        {
            QualitySettings.vSyncCount = 0;
            Application.targetFrameRate = 60;
            desiredPosition = Vector3.zero;
        }

        void FixedUpdate()
        {
            Follow(true);
            UpdateRamp();
        }

        void Update()
        {
            if (zoomedOut)
                Follow(false);
        }

        void Follow(bool fixedStep)
        {
            if (target == null)
                return;
            if (PrizeHandler.ActiveKind == PrizeKind.Shield)
            {
                zoomAtRest = kPrizeZoom;
                zoomAtSpeed = kPrizeZoom;
            }
            else if (!zoomedOut)
            {
                zoomAtRest = kRestZoom;
                zoomAtSpeed = kSpeedZoom;
            }
            Vector3 position = target.transform.position;
            if (targetBody != null)
            {
                Vector2 velocity = targetBody.velocity;
                desiredPosition = new Vector3(zoomedOut ? position.x : position.x + velocity.x / kLookAhead,
                                              position.y + 6f + velocity.y / 5f, -10f);
                float zoom = zoomAtRest + velocity.x / kZoomFullSpeed * (zoomAtSpeed - zoomAtRest);
                if (LevelOrder.CurrentMountain == GameController.TutorialMountain)
                    zoom = kRestZoom;
                if (toolkitCamera != null)
                    toolkitCamera.ZoomFactor = Mathf.Lerp(toolkitCamera.ZoomFactor, zoom, Time.fixedDeltaTime * zoomSpeed);
            }
            else
            {
                desiredPosition = new Vector3(position.x, position.y, -10f);
            }
            if (LevelOrder.CurrentMountain == GameController.TutorialMountain)
                followSpeed = 2f;
            float rate = fixedStep ? followSpeed : 10f;
            transform.position = Vector3.Lerp(transform.position, desiredPosition, rate * Time.fixedDeltaTime);
            targetNear = IsTargetNear();
            nearSignal.Send(targetNear);
        }

        void UpdateRamp()
        {
            if (boosting)
            {
                rampTime += Time.fixedDeltaTime;
                followSpeed = 1.3f + rampTime * 10f;
            }
            else
            {
                followSpeed = kFollowSpeed;
            }
        }

        public void SetTarget(GameObject followed)
        {
            target = followed;
            targetBody = followed == null ? null : followed.GetComponent<Rigidbody2D>();
        }

        public void OnBoostChanged(bool on)
        {
            boosting = on;
            if (on)
            {
                rampTime = 0f;
                followSpeed = 1f;
            }
            else
            {
                followSpeed = kFollowSpeed;
            }
        }

        /// A hard landing shakes harder: 0.2 at rest, 1.0 at -100 (not clamped).
        public void OnLanded(float verticalSpeed)
        {
            if (!GameController.IsRunning)
                return;
            float magnitude = 0.2f + (verticalSpeed - 0f) / (-100f - 0f) * (1f - 0.2f);
            if (shake != null)
                shake.Shake(0.4f, magnitude);
        }

        public void ZoomOut()
        {
            zoomedOut = true;
            zoomAtRest = kOverlayZoom;
            zoomAtSpeed = kOverlayZoom;
            zoomSpeed = kOverlayZoomSpeed;
        }

        public void ZoomReset()
        {
            zoomedOut = false;
            zoomAtRest = kRestZoom;
            zoomAtSpeed = kSpeedZoom;
            zoomSpeed = kRestZoomSpeed;
        }

        public void ResetFollowSpeed() { followSpeed = kFollowSpeed; }

        public void OnPlayerDeath(Death kind) { followSpeed = kFollowSpeed; }

        public void OnPrizeStarted(PrizeKind kind) { }

        /// Within -1..1 of the view in viewport units.
        public static bool IsInView(Transform point)
        {
            Vector3 viewport = current.viewCamera.WorldToViewportPoint(point.position);
            return Mathf.Abs(viewport.x) < 1f && Mathf.Abs(viewport.y) < 1f;
        }

        bool IsTargetNear()
        {
            return target.CompareTag(CourseNames.PlayerTag) &&
                   Mathf.Abs(target.transform.position.x - transform.position.x) < kNearDistance;
        }
    }
}
