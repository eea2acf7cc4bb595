using System.Collections.Generic;
using Course;
using Enums;
using Game;
using Hud;
using Levels;
using Rider;
using Touches;
using View;
using VeltoEngine;

namespace GameProbes
{
    /// A rider on flat ground, built here: a box body with its body motion,
    /// rotation tracker and controller, a game controller, the timer and the
    /// boost meter. Driven through the signals by fixed step: the run
    /// starts, the rider jumps, boosts (four times and a refusal), is pushed
    /// past the top speed, dies, restarts at a checkpoint and finishes. The
    /// recorder logs every relayed event; the checker recounts them.
    public class RiderProbe : MonoBehaviour
    {
        Rigidbody2D m_Body;
        BodyMotion m_Motion;
        int m_Step;
        bool m_Started;

        public bool Grounded { get { return m_Motion != null && m_Motion.Grounded; } }

        static GameObject Made(string name, string layer)
        {
            GameObject made = new GameObject(name);
            made.layer = LayerMask.NameToLayer(layer);
            return made;
        }

        void Awake()
        {
            Application.targetFrameRate = 60;
            LevelOrder.SetCurrent(11);
            GameObject ground = Made("Ground", Names.Layers.Ground);
            ground.transform.position = new Vector3(1000f, -1f, 0f);
            ground.AddComponent<BoxCollider2D>().size = new Vector2(4000f, 2f);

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
            rider.SetActive(true);

            // A coin and a checkpoint across the course, tall enough to be met in the air too.
            GameObject coin = new GameObject("Coin");
            coin.SetActive(false);
            coin.transform.position = new Vector3(40f, 50f, 0f);
            BoxCollider2D coinZone = coin.AddComponent<BoxCollider2D>();
            coinZone.size = new Vector2(1f, 200f);
            coinZone.isTrigger = true;
            coin.AddComponent<Collectible>().kind = ItemKind.Coin;
            coin.SetActive(true);
            GameObject checkpoint = new GameObject("Checkpoint");
            checkpoint.transform.position = new Vector3(150f, 2f, 0f);
            BoxCollider2D checkpointZone = checkpoint.AddComponent<BoxCollider2D>();
            checkpointZone.size = new Vector2(1f, 200f);
            checkpointZone.isTrigger = true;
            checkpoint.AddComponent<Checkpoint>();

            // With a marker object in the scene, a follow camera watched by the run log.
            m_Camera = GameObject.Find(CameraMarker) != null;
            if (m_Camera)
                FollowedByCamera();
            GameObject hud = new GameObject("Hud");
            hud.AddComponent<BoostMeter>();
            m_LiveTime = hud.AddComponent<Pix2dTextMesh>();
            hud.AddComponent<Timer>();
            GameObject label = new GameObject("FinalTime");
            m_FinalTime = label.AddComponent<Pix2dTextMesh>();
            label.AddComponent<FinalTimeLabel>();

            GameObject level = new GameObject("Level");
            level.SetActive(false);
            GameController controller = level.AddComponent<GameController>();
            controller.defaultFocus = rider;
            controller.player = player;
            level.SetActive(true);

            gameObject.AddComponent<RiderRecorder>();
            GameObject me = gameObject;
            VornController.GroundedChanged.AddListener(me, "OnGrounded");
            VornController.Landed.AddListener(me, "OnLanded");
            VornController.AirTime.AddListener(me, "OnAirTime");
            VornController.BoostChanged.AddListener(me, "OnBoost");
            VornController.VelocityChanged.AddListener(me, "OnVelocity");
            VornController.StatsReported.AddListener(me, "OnStats");
            Timer.timeSignal.AddListener(me, "OnTime");
            Collectible.itemSignal.AddListener(me, "OnItem");
            Checkpoint.touchedSignal.AddListener(me, "OnCheckpoint");
            Checkpoint.reachedSignal.AddListener(me, "OnReached");
            GameController.RunReset.AddListener(me, nameof(OnRunReset));
            Debug.Log("Rider fixed=" + ProbeFiles.FloatBits(Time.fixedDeltaTime));
        }

        public void OnRunReset()
        {
            Script();
            Debug.Log("Rider started step=" + RiderRecorder.Step);
            CountdownSprite.frameReachedSignal.Send();
            m_Started = true;
            m_Step = 0;
        }

        /// The run's script: each action waits for its condition and for the
        /// step after the previous action; one action a step at most.
        struct Beat
        {
            public string name;
            public int gap;
            public System.Func<bool> ready;
            public System.Action act;
        }

        List<Beat> m_Beats;
        int m_Beat;
        int m_LastActed;

        bool OnGroundFree() { return m_Motion.Grounded && !m_Motion.Boosting; }

        void Script()
        {
            System.Func<bool> always = () => true;
            m_Beats = new List<Beat> {
                new Beat { name = "jump", gap = 30, ready = OnGroundFree, act = () => TouchZones.ActionB.Send(true) },
                new Beat { name = "jump-held", gap = 2, ready = always, act = () => TouchZones.ActionB.Send(true) },
            };
            for (int i = 0; i < 5; i++)
                m_Beats.Add(new Beat { name = i < 4 ? "boost" : "boost-refused", gap = 30, ready = OnGroundFree,
                                       act = Boost });
            m_Beats.Add(new Beat { name = "push", gap = 30, ready = OnGroundFree,
                                   act = () => m_Body.velocity = new Vector2(140f, 0f) });
            m_Beats.Add(new Beat { name = "jump", gap = 20, ready = OnGroundFree, act = () => TouchZones.ActionB.Send(true) });
            m_Beats.Add(new Beat { name = "spin", gap = 5, ready = always, act = () => TouchZones.ActionA.Send() });
            m_Beats.Add(new Beat { name = "died", gap = 40, ready = OnGroundFree, act = Die });
            m_Beats.Add(new Beat { name = "near", gap = 10, ready = always,
                                   act = () => { if (!m_Camera) Cameras.FollowCamera.nearSignal.Send(true); } });
            m_Beats.Add(new Beat { name = "finish", gap = 100, ready = OnGroundFree,
                                   act = () => FinishLine.finishedSignal.Send() });
            m_Beats.Add(new Beat { name = "done", gap = 30, ready = always, act = () => {
                Debug.Log("Rider shown live=" + m_LiveTime.text + " final=" + m_FinalTime.text);
                Debug.Log("Rider done");
            } });
        }

        Pix2dTextMesh m_LiveTime;
        Pix2dTextMesh m_FinalTime;

        const string CameraMarker = "WithCamera";
        /// A real camera sends the near signal that restarts a dead run.
        bool m_Camera;

        void FollowedByCamera()
        {
            GameObject view = new GameObject("Camera");
            view.transform.position = new Vector3(0f, 7.2f, -10f);
            view.AddComponent<Camera>();
            Pix2dCamera toolkit = view.AddComponent<Pix2dCamera>();
            view.AddComponent<Cameras.CameraShake>();
            view.AddComponent<Cameras.FollowCamera>();
            RunLog log = gameObject.AddComponent<RunLog>();
            log.body = m_Body;
            log.motion = m_Motion;
            log.toolkitCamera = toolkit;
        }

        void Die()
        {
            GameController.PlayerDied.Send(Death.Fallen);
            GameController.RunRestart.Send();
            Debug.Log("Rider restarted at " + ProbeFiles.FloatBits(m_Body.position.x) + " " +
                      ProbeFiles.FloatBits(m_Body.position.y));
        }

        void FixedUpdate()
        {
            RiderRecorder.Step++;
            if (!m_Started || m_Beat >= m_Beats.Count)
                return;
            m_Step++;
            Beat beat = m_Beats[m_Beat];
            if (m_Step - m_LastActed < beat.gap || !beat.ready())
                return;
            Act(beat.name);
            beat.act();
            m_LastActed = m_Step;
            m_Beat++;
        }

        /// The meter's level each frame a tween moves it, with the tween's own
        /// elapsed time and duration, after the tweens' update of the frame.
        void LateUpdate()
        {
            if (BoostMeter.current == null)
                return;
            foreach (Tweener tween in Twine.GetTweenersByTarget(BoostMeter.current, false))
            {
                // A tween's first frame: the level it started from is the one the frame before ended on.
                if (tween != m_LastTween)
                    Debug.Log("Rider fill-start frame=" + Time.frameCount + " from=" + ProbeFiles.FloatBits(m_LastLevel));
                m_LastTween = tween;
                Debug.Log("Rider fill frame=" + Time.frameCount + " elapsed=" + ProbeFiles.FloatBits(tween.elapsed) +
                          " duration=" + ProbeFiles.FloatBits(tween.duration) + " level=" +
                          ProbeFiles.FloatBits(BoostMeter.current.level));
            }
            m_LastLevel = BoostMeter.current.level;
        }

        Tweener m_LastTween;
        float m_LastLevel;

        void Boost()
        {
            Debug.Log("Rider ready=" + BoostMeter.IsReady() + " level=" + ProbeFiles.FloatBits(BoostMeter.current.level));
            TouchZones.ActionA.Send();
        }

        static void Act(string action)
        {
            Debug.Log("Rider act " + action + " step=" + RiderRecorder.Step);
        }
    }
}
