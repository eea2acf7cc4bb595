using System.Collections.Generic;
using Cameras;
using Course;
using Enums;
using Game;
using Hazards;
using Hud;
using Levels;
using Profile;
using Rider;
using Sound;
using Touches;
using View;
using VeltoEngine;

namespace GameProbes
{
    /// The run course's rider, camera, HUD and touch zones, over the course
    /// the scene holds (ground with a ramp and a pit, a checkpoint, coins,
    /// three mines, the finish). Only the scenario's taps steer the rider.
    /// Logs "Course EVENT frame=N step=M ..." lines; the run log adds the
    /// controller's signals and the camera's follows.
    public class RunCourse : MonoBehaviour
    {
        /// The touch zones' own layer, so the touch ray meets nothing else.
        const int TouchLayer = 14;
        const int ProfileId = 70;

        Rigidbody2D m_Body;
        BodyMotion m_Motion;
        Pix2dTextMesh m_LiveTime;
        int m_Step;

        static GameObject Made(string name, string layer)
        {
            GameObject made = new GameObject(name);
            made.layer = LayerMask.NameToLayer(layer);
            return made;
        }

        void Note(string text)
        {
            Debug.Log("Course " + text + " frame=" + Time.frameCount + " step=" + m_Step);
        }

        static string Bits(float value) { return ProbeFiles.FloatBits(value); }

        /// With this object in the scene the run logs nothing a step and
        /// measures the scripts' managed allocation instead.
        const string QuietMarker = "Quiet";
        const int AllocationWindow = 500;
        bool m_Quiet;
        readonly List<string> m_Allocations = new List<string>();

        void Awake()
        {
            Application.targetFrameRate = 60;
            m_Quiet = GameObject.Find(QuietMarker) != null;
            LevelOrder.SetCurrent(11);
            PlayerPrefs.DeleteKey(ProfileId.ToString(System.Globalization.CultureInfo.InvariantCulture));
            new StateModel(new PlayerObj(ProfileId, "Runner", "", 0, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                         Color.black, Color.black, Color.black, Color.black));

            GameObject rider = Made("Rider", CourseNames.PlayerTag);
            rider.tag = CourseNames.PlayerTag;
            rider.SetActive(false);
            rider.transform.position = new Vector3(0f, 1.2f, 0f);
            m_Body = rider.AddComponent<Rigidbody2D>();
            m_Body.fixedAngle = true;
            rider.AddComponent<BoxCollider2D>().size = new Vector2(2f, 2f);
            rider.AddComponent<RotationTracker>();
            m_Motion = rider.AddComponent<BodyMotion>();
            GameObject probe = new GameObject("GroundProbe");
            probe.transform.parent = rider.transform;
            probe.transform.localPosition = new Vector3(0f, -1.6f, 0f);
            m_Motion.groundProbe = probe.transform;
            VornController player = rider.AddComponent<VornController>();
            player.motion = m_Motion;
            Look(rider.transform, RiderColour);
            rider.SetActive(true);

            // The game's sound manager over the generated clips, heard by one listener.
            ProbeSound.Make();
            // Music off: the controller's pitch fade would sweep the music through the effects' tones.
            SoundManager.SetMusicOn(false);

            GameObject view = new GameObject("Camera");
            view.transform.position = new Vector3(0f, 7.2f, -10f);
            Camera eye = view.AddComponent<Camera>();
            eye.orthographic = true;
            Pix2dCamera toolkit = view.AddComponent<Pix2dCamera>();
            m_Toolkit = toolkit;
            // The view centred on the camera, as the follow camera expects.
            toolkit.cameraSettings.orthographicOrigin = 1;
            view.AddComponent<CameraShake>();
            view.AddComponent<FollowCamera>();
            if (!m_Quiet)
            {
                RunLog log = gameObject.AddComponent<RunLog>();
                log.body = m_Body;
                log.motion = m_Motion;
                log.toolkitCamera = toolkit;
            }

            // Zone A the left half of the view, zone B the right half, both following the camera.
            GameObject zones = new GameObject("Zones");
            zones.SetActive(false);
            // A body of their own, so the zones' shapes move with the transform.
            Rigidbody2D carrier = zones.AddComponent<Rigidbody2D>();
            carrier.isKinematic = true;
            carrier.gravityScale = 0f;
            TouchZones relay = zones.AddComponent<TouchZones>();
            // The kit camera draws from the screen's lower-left corner: the zones
            // follow the world point at the screen's centre, moved in Update.
            m_ViewCentre = new GameObject("ViewCentre").transform;
            m_Eye = eye;
            relay.followTarget = m_ViewCentre;
            relay.zoneA = Zone(zones.transform, "ZoneA", -500f);
            relay.zoneB = Zone(zones.transform, "ZoneB", 500f);
            zones.SetActive(true);
            TouchInput reader = new GameObject("Reader").AddComponent<TouchInput>();
            reader.worldCamera = eye;
            reader.layerMask = 1 << TouchLayer;

            GameObject hud = new GameObject("Hud");
            hud.AddComponent<BoostMeter>();
            m_LiveTime = hud.AddComponent<Pix2dTextMesh>();
            hud.AddComponent<Timer>();

            GameObject level = new GameObject("Level");
            level.SetActive(false);
            GameController controller = level.AddComponent<GameController>();
            controller.defaultFocus = rider;
            controller.player = player;
            level.SetActive(true);

            GameObject me = gameObject;
            VornController.GroundedChanged.AddListener(me, nameof(OnGrounded));
            VornController.BoostChanged.AddListener(me, nameof(OnBoost));
            VornController.StatsReported.AddListener(me, nameof(OnStats));
            Timer.timeSignal.AddListener(me, nameof(OnTime));
            Collectible.itemSignal.AddListener(me, nameof(OnItem));
            VornController.Landed.AddListener(me, nameof(OnLanded));
            FinishLine.finishedSignal.AddListener(me, nameof(OnFinished));
            Checkpoint.touchedSignal.AddListener(me, nameof(OnCheckpoint));
            Mine.explodedSignal.AddListener(me, nameof(OnMineExploded));
            TouchZones.ActionA.AddListener(me, nameof(OnActionA));
            TouchZones.ActionB.AddListener(me, nameof(OnActionB));
            GameController.RunReset.AddListener(me, nameof(OnRunReset));
            GameController.RunResumed.AddListener(me, nameof(OnRunResumed));
            GameController.PlayerDied.AddListener(me, nameof(OnPlayerDied));
            GameController.FocusChanged.AddListener(me, nameof(OnFocusChanged));
            FollowCamera.nearSignal.AddListener(me, nameof(OnNear));
            if (!m_Quiet)
                VornController.VelocityChanged.AddListener(me, nameof(OnVelocity));
            VornController.AirTime.AddListener(me, nameof(OnAirTime));
            Note("screen " + Screen.width + " " + Screen.height + " fixed=" + Bits(Time.fixedDeltaTime));
        }

        /// The rider's ID colour, looked for in the screenshots.
        static readonly Color RiderColour = new Color(1f, 0f, 1f, 1f);
        static readonly int[] ShotFrames = { 600, 1800 };
        Pix2dCamera m_Toolkit;

        /// A flat square of one colour, two units wide, over its holder.
        static void Look(Transform holder, Color colour)
        {
            Pix2dSpriteCollectionData collection = ProbeSprites.Collection("look");
            GameObject look = new GameObject("Look");
            look.transform.parent = holder;
            look.transform.localPosition = Vector3.zero;
            ProbeSprites.Sprite(look, collection, "look").color = colour;
        }

        /// Screenshots at fixed frames, with what the checker needs to predict
        /// where the rider shows: the body, the camera and the view's extent.
        void LateUpdate()
        {
            if (System.Array.IndexOf(ShotFrames, Time.frameCount) < 0)
                return;
            string name = "course-" + Time.frameCount + ".png";
            Application.CaptureScreenshot(name);
            Vector3 camera = m_Eye.transform.position;
            Rect view = m_Toolkit.ScreenExtents;
            Note("shot " + name + " pos=" + Bits(m_Body.transform.position.x) + "," + Bits(m_Body.transform.position.y) +
                 " cam=" + Bits(camera.x) + "," + Bits(camera.y) + " view=" + Bits(view.x) + "," + Bits(view.y) + "," +
                 Bits(view.width) + "," + Bits(view.height) + " screen=" + Screen.width + "," + Screen.height);
        }

        static Collider2D Zone(Transform parent, string name, float x)
        {
            GameObject zone = new GameObject(name);
            zone.layer = TouchLayer;
            zone.transform.parent = parent;
            zone.transform.localPosition = new Vector3(x, 0f, 0f);
            BoxCollider2D box = zone.AddComponent<BoxCollider2D>();
            box.size = new Vector2(1000f, 1000f);
            box.isTrigger = true;
            return box;
        }

        /// The countdown's last frame starts the run as soon as it is reset.
        public void OnRunReset()
        {
            Note("reset");
            CountdownSprite.frameReachedSignal.Send();
        }

        public void OnRunResumed()
        {
            Note("resumed pos=" + Bits(m_Body.position.x) + "," + Bits(m_Body.position.y));
        }

        /// The crash spawner's part, which this course has not: a dead run restarts.
        public void OnPlayerDied(Death kind)
        {
            m_RestartPending = true;
            m_AwaitingNear = true;
        }

        /// The first near signal of a stopped run after a death: the controller's restart request.
        public void OnNear(bool near)
        {
            if (!near || !m_AwaitingNear || GameController.IsRunning)
                return;
            m_AwaitingNear = false;
            Note("requested");
        }

        bool m_AwaitingNear;

        bool m_RestartPending;
        Transform m_ViewCentre;
        Camera m_Eye;

        void Update()
        {
            Vector3 centre = m_Eye.ScreenToWorldPoint(new Vector3(Screen.width * 0.5f, Screen.height * 0.5f, 0f));
            m_ViewCentre.position = new Vector3(centre.x, centre.y, 0f);
        }

        void FixedUpdate()
        {
            if (m_RestartPending)
            {
                m_RestartPending = false;
                GameController.RunRestart.Send();
                Note("restart pos=" + Bits(m_Body.position.x) + "," + Bits(m_Body.position.y));
            }
            m_Step++;
            RiderRecorder.Step = m_Step;
            if (m_Quiet)
            {
                Measure();
                return;
            }
            Vector2 velocity = m_Body.velocity;
            Note("body pos=" + Bits(m_Body.position.x) + "," + Bits(m_Body.position.y) + " vel=" + Bits(velocity.x) +
                 "," + Bits(velocity.y) + " grounded=" + m_Motion.Grounded + " running=" + GameController.IsRunning +
                 " finished=" + GameController.IsFinished + " alive=" + GameController.IsAlive + " zones=" +
                 Bits(m_ViewCentre.position.x));
        }

        public void OnAirTime(float seconds) { Note("airtime " + Bits(seconds)); }

        public void OnFocusChanged(GameObject focus) { Note("focus " + focus.name); }

        public void OnVelocity(Vector2 velocity)
        {
            Note("velocity " + Bits(velocity.x) + " grounded=" + m_Motion.Grounded + " running=" + GameController.IsRunning +
                 " finished=" + GameController.IsFinished);
        }

        public void OnGrounded(bool grounded) { Note("grounded " + grounded); }
        public void OnBoost(bool on) { Note("boost " + on); }
        public void OnLanded(float speed) { Note("landed"); }
        public void OnFinished() { Note("finished"); }
        public void OnActionA() { Note("action A at=" + Bits(TouchInput.LastTouchPoint.x)); }
        public void OnActionB(bool pressed)
        {
            Note("action B " + pressed + " at=" + Bits(TouchInput.LastTouchPoint.x));
        }
        public void OnItem(ItemKind kind)
        {
            if (kind == ItemKind.Coin)
                m_Coins++;
            Note("item " + (int)kind);
        }
        public void OnCheckpoint(Vector3 at) { Note("checkpoint " + Bits(at.x) + "," + Bits(at.y)); }
        public void OnMineExploded(GameObject mine) { Note("exploded " + mine.name); }

        public void OnStats(VornController.Stats stats)
        {
            Note("stats crashes=" + stats.crashes + " boosts=" + stats.boosts + " flips=" + stats.flips + " jumps=" +
                 stats.jumps + " air=" + Bits(stats.longestAirTime));
        }

        /// The race manager's part at the finish, which this course has not:
        /// the best time and the coins go into the profile, which saves.
        public void OnTime(float seconds)
        {
            Note("time " + Bits(seconds));
            StateModel.SubmitBestTime(LevelOrder.CurrentMountain, seconds);
            StateModel.AddCoins(m_Coins);
            Note("saved coins=" + m_Coins + " mountain=" + LevelOrder.CurrentMountain);
        }

        int m_Coins;

        /// The frame benchmark's baseline: count objects, each with an empty
        /// script taking the step messages. Returns the count made.
        public static int SpawnEmptySteps(int count)
        {
            for (int i = 0; i < count; i++)
                new GameObject("Empty" + i).AddComponent<EmptyStep>();
            return count;
        }

        /// Bytes this thread allocated so far, every window of steps, and the
        /// heap after a full collection at two of them.
        void Measure()
        {
            if (m_Step % AllocationWindow != 0)
                return;
            long allocated = System.GC.GetAllocatedBytesForCurrentThread();
            long heap = m_Step == 2 * AllocationWindow || m_Step == 6 * AllocationWindow ? System.GC.GetTotalMemory(true) : -1;
            m_Allocations.Add(m_Step + ":" + allocated + ":" + heap);
        }

        void OnApplicationQuit()
        {
            if (m_Quiet)
                Note("allocations " + string.Join(",", m_Allocations.ToArray()));
            Note("shown live=" + m_LiveTime.text);
        }
    }
}
