using System;
using System.Collections.Generic;
using System.Globalization;
using Enums;
using Game;
using Hud;
using Rider;
using Sound;
using View;
using VeltoEngine;
using Debug = VeltoEngine.Debug;

namespace GameProbes
{
    /// Timings for the benchmarks, run in the player, by the main thread's
    /// processor time (the thread's CPU clock): the rider's step (the
    /// fixed step and frame messages of its body motion, controller and
    /// animator, and the boost meter's) against the same messages sent to as
    /// many empty scripts; the sound manager's one-shot against the audio
    /// source's own. Each figure is the median of many rounds; the lines go
    /// to the log as "ratio ...".
    public class RiderBenchProbe : MonoBehaviour
    {
        const int Rounds = 41;
        const int StepsPerRound = 200;
        const int ShotsPerRound = 50;

        GameObject m_Rider;
        GameObject m_Hud;
        static readonly string[] Messages = { "FixedUpdate", "Update" };
        readonly List<GameObject> m_Empty = new List<GameObject>();
        string m_Receivers;
        AudioSource m_Effects;
        AudioClip m_Clip;

        struct TimeSpec
        {
            public long seconds;
            public long nanoseconds;
        }

        const int ThreadClock = 3;

        [System.Runtime.InteropServices.DllImport("libc.so.6")]
        static extern int clock_gettime(int clock, out TimeSpec time);

        /// Nanoseconds of processor time the calling thread has used.
        static long ThreadNanoseconds()
        {
            TimeSpec time;
            clock_gettime(ThreadClock, out time);
            return time.seconds * 1000000000L + time.nanoseconds;
        }

        static double Median(Action run, Action between)
        {
            run();
            List<double> times = new List<double>();
            for (int i = 0; i < Rounds; i++)
            {
                long start = ThreadNanoseconds();
                run();
                times.Add((ThreadNanoseconds() - start) / 1e6);
                if (between != null)
                    between();
            }
            times.Sort();
            return times[Rounds / 2];
        }

        /// A root bone and the riding loop: what the animator plays.
        static Sinew.SkeletonData Rig()
        {
            Sinew.SkeletonData data = new Sinew.SkeletonData();
            data.bones.Add(new Sinew.BoneData("root", null));
            Sinew.Skin skin = new Sinew.Skin("default");
            data.skins.Add(skin);
            data.defaultSkin = skin;
            data.animations.Add(new Sinew.Animation(VornAnimator.activeLoopName, new List<Sinew.Timeline>(), 1f));
            return data;
        }

        /// The scripts of the object that take the message.
        static int Receivers(GameObject holder, string message)
        {
            int count = 0;
            const System.Reflection.BindingFlags Own = System.Reflection.BindingFlags.Instance |
                System.Reflection.BindingFlags.Public | System.Reflection.BindingFlags.NonPublic |
                System.Reflection.BindingFlags.DeclaredOnly;
            foreach (MonoBehaviour script in holder.GetComponents<MonoBehaviour>())
                for (Type type = script.GetType(); type != null && type != typeof(MonoBehaviour); type = type.BaseType)
                    if (type.GetMethod(message, Own, null, Type.EmptyTypes, null) != null)
                    {
                        count++;
                        break;
                    }
            return count;
        }

        static string F(double value)
        {
            return value.ToString("F3", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Application.targetFrameRate = 60;
            GameObject ground = new GameObject("Ground");
            ground.layer = LayerMask.NameToLayer(Names.Layers.Kill);
            ground.AddComponent<BoxCollider2D>().size = new Vector2(10000f, 2f);
            ground.transform.position = new Vector3(0f, -1f, 0f);

            m_Rider = new GameObject("Rider");
            m_Rider.SetActive(false);
            m_Rider.transform.position = new Vector3(0f, 1.2f, 0f);
            m_Rider.AddComponent<Rigidbody2D>().fixedAngle = true;
            m_Rider.AddComponent<BoxCollider2D>().size = new Vector2(2f, 2f);
            m_Rider.AddComponent<RotationTracker>();
            BodyMotion motion = m_Rider.AddComponent<BodyMotion>();
            GameObject probe = new GameObject("GroundProbe");
            probe.transform.parent = m_Rider.transform;
            probe.transform.localPosition = new Vector3(0f, -1.6f, 0f);
            motion.groundProbe = probe.transform;
            VornController player = m_Rider.AddComponent<VornController>();
            player.motion = motion;
            SkeletonAnimation skeleton = m_Rider.AddComponent<SkeletonAnimation>();
            skeleton.skeleton = new Sinew.Skeleton(Rig());
            m_Rider.AddComponent<VornAnimator>();
            m_Rider.SetActive(true);
            m_Hud = new GameObject("Hud");
            m_Hud.AddComponent<BoostMeter>();
            GameObject level = new GameObject("Level");
            level.SetActive(false);
            GameController controller = level.AddComponent<GameController>();
            controller.defaultFocus = m_Rider;
            controller.player = player;
            level.SetActive(true);

            // As many empty receivers of each message as the rider's and the meter's objects have.
            List<string> counts = new List<string>();
            foreach (GameObject holder in new[] { m_Rider, m_Hud })
                foreach (string message in Messages)
                {
                    GameObject empty = new GameObject("Empty" + holder.name + message);
                    int count = Receivers(holder, message);
                    for (int i = 0; i < count; i++)
                        empty.AddComponent<EmptyStep>();
                    m_Empty.Add(empty);
                    counts.Add(holder.name + "." + message + "=" + count);
                }
            m_Receivers = string.Join(" ", counts.ToArray());

            SoundManager manager = ProbeSound.Make();
            m_Effects = manager.effectsSource;
            m_Clip = SoundManager.GetClip(SoundId.Pickup.ToString());
        }

        int m_Frame;

        /// A few frames in, once every script has started.
        void Update()
        {
            if (++m_Frame != 3)
                return;
            if (m_Clip == null)
            {
                Debug.LogError("RiderBench: the fixture has no clip " + SoundId.Pickup);
                return;
            }
            double rider = Median(RiderSteps, null), empty = Median(EmptySteps, null);
            double manager = Median(ManagerShots, StopShots), direct = Median(DirectShots, StopShots);
            Debug.Log("ratio game_rider_step_vs_send_message: " + F(rider / empty) + " (goal 1.5; " +
                      F(rider * 1000.0 / StepsPerRound) + " us a step against " + F(empty * 1000.0 / StepsPerRound) +
                      " us; receivers " + m_Receivers + ")");
            Debug.Log("game_rider_step_parts_us: " + Breakdown() + " (each receiver's own share of a step, called directly)");
            Debug.Log("ratio game_sound_one_shot_vs_audio_source: " + F(manager / direct) + " (goal 1.2; " +
                      F(manager * 1000.0 / ShotsPerRound) + " us a shot against " + F(direct * 1000.0 / ShotsPerRound) +
                      " us)");
            Debug.Log("RiderBench done");
        }

        /// Each script's step methods of the rider's and the meter's objects,
        /// timed alone through direct calls: where a step's time goes.
        string Breakdown()
        {
            const System.Reflection.BindingFlags Own = System.Reflection.BindingFlags.Instance |
                System.Reflection.BindingFlags.Public | System.Reflection.BindingFlags.NonPublic;
            List<string> parts = new List<string>();
            foreach (GameObject holder in new[] { m_Rider, m_Hud })
                foreach (MonoBehaviour script in holder.GetComponents<MonoBehaviour>())
                {
                    List<Action> calls = new List<Action>();
                    foreach (string message in Messages)
                    {
                        System.Reflection.MethodInfo method = script.GetType().GetMethod(message, Own, null, Type.EmptyTypes, null);
                        if (method != null && method.ReturnType == typeof(void))
                            calls.Add((Action)Delegate.CreateDelegate(typeof(Action), script, method));
                    }
                    if (calls.Count == 0)
                        continue;
                    double ms = Median(() =>
                    {
                        for (int i = 0; i < StepsPerRound; i++)
                            foreach (Action call in calls)
                                call();
                    }, null);
                    parts.Add(script.GetType().Name + "=" + F(ms * 1000.0 / StepsPerRound));
                }
            // The body motion's step, piece by piece.
            BodyMotion motion = m_Rider.GetComponent<BodyMotion>();
            foreach (string piece in new[] { "JumpHoldStep", "BoostStep", "FlipStep", "UprightStep", "SpeedControl",
                                             "GroundCheck", "AirTimeStep" })
            {
                System.Reflection.MethodInfo method = typeof(BodyMotion).GetMethod(piece, Own, null, Type.EmptyTypes, null);
                if (method == null)
                    continue;
                Action call = (Action)Delegate.CreateDelegate(typeof(Action), motion, method);
                double ms = Median(() =>
                {
                    for (int i = 0; i < StepsPerRound; i++)
                        call();
                }, null);
                parts.Add("BodyMotion." + piece + "=" + F(ms * 1000.0 / StepsPerRound));
            }
            Rigidbody2D body = m_Rider.GetComponent<Rigidbody2D>();
            double signals = Median(() =>
            {
                for (int i = 0; i < StepsPerRound; i++)
                {
                    motion.VelocityChanged.Send(body.velocity);
                    Vector3 position = body.position;
                    motion.PositionChanged.Send(position);
                }
            }, null);
            parts.Add("BodyMotion.signals=" + F(signals * 1000.0 / StepsPerRound));
            return string.Join(" ", parts.ToArray());
        }

        void RiderSteps()
        {
            for (int i = 0; i < StepsPerRound; i++)
            {
                m_Rider.SendMessage("FixedUpdate");
                m_Hud.SendMessage("FixedUpdate");
                m_Rider.SendMessage("Update");
                m_Hud.SendMessage("Update");
            }
        }

        void EmptySteps()
        {
            for (int i = 0; i < StepsPerRound; i++)
            {
                m_Empty[0].SendMessage("FixedUpdate");
                m_Empty[2].SendMessage("FixedUpdate");
                m_Empty[1].SendMessage("Update");
                m_Empty[3].SendMessage("Update");
            }
        }

        void ManagerShots()
        {
            for (int i = 0; i < ShotsPerRound; i++)
                SoundManager.PlayOneShot(SoundId.Pickup, 1f, false);
        }

        void DirectShots()
        {
            for (int i = 0; i < ShotsPerRound; i++)
                m_Effects.PlayOneShot(m_Clip, 1f);
        }

        void StopShots()
        {
            m_Effects.Stop();
        }
    }
}
