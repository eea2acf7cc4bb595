using Cameras;
using Enums;
using Game;
using Rider;
using VeltoEngine;

namespace GameProbes
{
    /// Test-only run log: the game controller's signals, and at each fixed
    /// step the follow camera's work. It listens to the camera's near signal,
    /// which the camera sends at the end of its follow, so each "RunLog step"
    /// line holds exactly what that follow read (body position and velocity,
    /// follow and zoom settings) and what it wrote (camera position, zoom),
    /// floats as float32 hex.
    public class RunLog : MonoBehaviour
    {
        public Rigidbody2D body;
        public BodyMotion motion;
        public Pix2dCamera toolkitCamera;
        int m_Step;

        static string Bits(float value) { return ProbeFiles.FloatBits(value); }

        void Awake()
        {
            GameObject me = gameObject;
            FollowCamera.nearSignal.AddListener(me, nameof(OnFollowed));
            GameController.RunStarted.AddListener(me, nameof(OnRunStarted));
            GameController.RunReset.AddListener(me, nameof(OnRunReset));
            GameController.RunResumed.AddListener(me, nameof(OnRunResumed));
            GameController.RunRestart.AddListener(me, nameof(OnRunRestart));
            GameController.RunFinished.AddListener(me, nameof(OnRunFinished));
            GameController.PlayerDied.AddListener(me, nameof(OnPlayerDied));
            VornController.Landed.AddListener(me, nameof(OnLanded));
        }

        void FixedUpdate() { m_Step++; }

        void Note(string text) { Debug.Log("RunLog " + text + " at=" + m_Step); }

        public void OnRunStarted() { Note("signal RunStarted"); }
        public void OnRunReset() { Note("signal RunReset"); }
        public void OnRunResumed() { Note("signal RunResumed"); }
        public void OnRunRestart() { Note("signal RunRestart"); }
        public void OnRunFinished() { Note("signal RunFinished"); }
        public void OnPlayerDied(Death kind) { Note("signal PlayerDied " + kind); }
        /// A landing in a run shakes the camera for a while.
        public void OnLanded(float speed) { Note("signal Landed running=" + GameController.IsRunning); }

        public void OnFollowed(bool near)
        {
            FollowCamera follow = FollowCamera.current;
            Vector3 position = body.transform.position;
            Vector2 velocity = body.velocity;
            Vector3 camera = follow.transform.position;
            Note("step pos=" + Bits(position.x) + "," + Bits(position.y) + " vel=" + Bits(velocity.x) + "," +
                 Bits(velocity.y) + " grounded=" + (motion != null && motion.Grounded) + " cam=" + Bits(camera.x) +
                 "," + Bits(camera.y) + "," + Bits(camera.z) + " zoom=" + Bits(toolkitCamera.ZoomFactor) +
                 " follow=" + Bits(follow.followSpeed) + " zoomspeed=" + Bits(follow.zoomSpeed) + " rest=" +
                 Bits(follow.zoomAtRest) + " fast=" + Bits(follow.zoomAtSpeed) + " near=" + near +
                 " fixed=" + Bits(Time.fixedDeltaTime));
        }
    }
}
