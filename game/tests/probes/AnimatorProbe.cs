using System;
using System.Collections.Generic;
using System.Globalization;
using Game;
using Rider;
using View;
using VeltoEngine;

namespace GameProbes
{
    /// Plays the rider's animation selector through its signals over a
    /// skeleton of empty animations, one case of the checker's table at a
    /// time from an empty track, then the distance culler's pause flags.
    /// Logs "Animator CASE current=NAME scale=BITS started=A,B queued=C,D":
    /// the current animation and time scale after the case's actions, the
    /// entries started by them, and the entries that started over eight
    /// updates of 0.3 s afterwards (each animation lasts 0.25 s): the queue.
    public class AnimatorProbe : MonoBehaviour
    {
        const float Duration = 0.25f, DrainStep = 0.3f;
        const int DrainSteps = 8;
        static readonly string[] AnimationNames =
        {
            VornAnimator.startLoopName, VornAnimator.activeLoopName, VornAnimator.takeOffName,
            VornAnimator.airLoopName, VornAnimator.spinForwardStartName, VornAnimator.spinForwardLoopName,
            VornAnimator.spinBackStartName, VornAnimator.spinBackLoopName, VornAnimator.pushOffName,
        };

        SkeletonAnimation m_Skeleton;
        VornAnimator m_Animator;
        Sinew.AnimationStateData m_StateData;
        Sinew.Skeleton m_Pose;
        readonly List<string> m_Started = new List<string>();
        int m_Frame;
        SkeletonAnimation m_Near, m_Far;

        struct Case
        {
            public string name;
            public bool running;
            public Action act;
        }

        void Start()
        {
            GameObject holder = new GameObject("Controller");
            holder.SetActive(false);
            GameController.Instance = holder.AddComponent<GameController>();

            Sinew.SkeletonData data = new Sinew.SkeletonData();
            foreach (string name in AnimationNames)
                data.animations.Add(new Sinew.Animation(name, new List<Sinew.Timeline>(), Duration));
            m_StateData = new Sinew.AnimationStateData(data);
            m_Pose = new Sinew.Skeleton(data);

            GameObject rider = new GameObject("Rig");
            m_Skeleton = rider.AddComponent<SkeletonAnimation>();
            m_Animator = rider.AddComponent<VornAnimator>();
            foreach (Case c in Cases())
                RunCase(c);

            m_Near = Culled("Near", 5f);
            m_Far = Culled("Far", 500f);
            GameObject bare = new GameObject("Bare");
            bare.transform.position = new Vector3(900f, 0f, 0f);
            bare.AddComponent<DistanceCuller>();
        }

        SkeletonAnimation Culled(string name, float x)
        {
            GameObject character = new GameObject(name);
            character.transform.position = new Vector3(x, 0f, 0f);
            SkeletonAnimation skeleton = character.AddComponent<SkeletonAnimation>();
            character.AddComponent<DistanceCuller>();
            return skeleton;
        }

        void Update()
        {
            m_Frame++;
            if (m_Frame == 2)
                Pause("first");
            if (m_Frame == 3)
            {
                m_Far.transform.position = new Vector3(50f, 0f, 0f);
                m_Near.transform.position = new Vector3(110f, 0f, 0f);
            }
            if (m_Frame == 4)
            {
                Pause("moved");
                Debug.Log("Animator done");
            }
        }

        void Pause(string label)
        {
            Debug.Log("Animator pause " + label + " near=" + m_Near.skipPoseUpdate + "," + m_Near.skipMeshUpdate +
                      " far=" + m_Far.skipPoseUpdate + "," + m_Far.skipMeshUpdate);
        }

        void RunCase(Case c)
        {
            Sinew.AnimationState state = new Sinew.AnimationState(m_StateData);
            state.Start += (s, track) => m_Started.Add(s.GetCurrent(track).Animation.name);
            m_Skeleton.state = state;
            m_Skeleton.timeScale = 1f;
            m_Started.Clear();
            GameController.IsRunning = c.running;
            c.act();
            string current = Name(VornAnimator.CurrentAnimationName());
            float scale = m_Animator.GetTimeScale();
            string started = string.Join(",", m_Started);
            m_Started.Clear();
            // Apply moves each entry's last time on, which the queue waits for.
            for (int i = 0; i < DrainSteps; i++)
            {
                state.Update(DrainStep);
                state.Apply(m_Pose);
            }
            Debug.Log("Animator " + c.name + " current=" + current + " scale=" +
                      BitConverter.ToInt32(BitConverter.GetBytes(scale), 0).ToString("x8", CultureInfo.InvariantCulture) +
                      " started=" + started + " queued=" + string.Join(",", m_Started));
        }

        static string Name(string name) { return name ?? "null"; }

        void Play(string name, bool loop, bool queue, float delay) { m_Animator.Play(name, loop, queue, delay); }

        static void Spin(int direction) { VornController.SpinStarted.Send(direction); }

        static void Grounded(bool value) { VornController.GroundedChanged.Send(value); }

        IEnumerable<Case> Cases()
        {
            yield return new Case { name = "same-twice", act = () => { Play(VornAnimator.activeLoopName, true, false, 0f); Play(VornAnimator.activeLoopName, true, false, 0f); } };
            yield return new Case { name = "queue-twice", act = () => { Play(VornAnimator.takeOffName, false, false, 0f); Play(VornAnimator.airLoopName, true, true, 0f); Play(VornAnimator.airLoopName, true, true, 0f); } };
            yield return new Case { name = "clear", act = () => { Play(VornAnimator.activeLoopName, true, false, 0f); Play(VornAnimator.clearName, true, true, 5f); } };
            yield return new Case { name = "spin-forward-held", act = () => { Play(VornAnimator.spinForwardStartName, false, false, 0f); Spin(1); Spin(1); } };
            yield return new Case { name = "spin-forward-from-air", act = () => { Play(VornAnimator.airLoopName, true, false, 0f); Spin(1); } };
            yield return new Case { name = "spin-forward-loop", act = () => { Play(VornAnimator.spinForwardLoopName, true, false, 0f); Spin(1); } };
            yield return new Case { name = "spin-back-from-forward", act = () => { Play(VornAnimator.spinForwardLoopName, true, false, 0f); Spin(-1); } };
            yield return new Case { name = "spin-end-in-air", act = () => { Play(VornAnimator.airLoopName, true, false, 0f); Spin(0); } };
            yield return new Case { name = "spin-end-in-back", act = () => { Play(VornAnimator.spinBackLoopName, true, false, 0f); Spin(0); } };
            yield return new Case { name = "spin-start-then-end", act = () => { Play(VornAnimator.airLoopName, true, false, 0f); Spin(1); Spin(0); } };
            yield return new Case { name = "spin-end-riding", act = () => { Play(VornAnimator.activeLoopName, true, false, 0f); Spin(0); } };
            yield return new Case { name = "spin-other", act = () => { Play(VornAnimator.airLoopName, true, false, 0f); Spin(2); } };
            yield return new Case { name = "speed-riding", act = () => { Play(VornAnimator.activeLoopName, true, false, 0f); VornController.VelocityChanged.Send(new Vector2(20f, 5f)); } };
            yield return new Case { name = "speed-in-air", act = () => { Play(VornAnimator.activeLoopName, true, false, 0f); VornController.VelocityChanged.Send(new Vector2(20f, 5f)); Play(VornAnimator.airLoopName, true, false, 0f); VornController.VelocityChanged.Send(new Vector2(20f, 5f)); } };
            yield return new Case { name = "landed-running", running = true, act = () => { Play(VornAnimator.airLoopName, true, false, 0f); Grounded(true); } };
            yield return new Case { name = "landed-stopped", act = () => { Play(VornAnimator.airLoopName, true, false, 0f); Grounded(true); } };
            yield return new Case { name = "took-off-running", running = true, act = () => { Play(VornAnimator.activeLoopName, true, false, 0f); Grounded(false); } };
            yield return new Case { name = "run-started-stopped", act = () => GameController.RunStarted.Send() };
            yield return new Case { name = "run-started-running", running = true, act = () => { Play(VornAnimator.airLoopName, true, false, 0f); GameController.RunStarted.Send(); } };
        }
    }
}
