using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

namespace LegacyAnim
{
    /// Drives the figure's Animation component: issues the playback commands
    /// at set frames in Update (each printed as "cmd"), prints every event
    /// its functions receive ("event"), and in LateUpdate, after the
    /// animation update, every state and the animated values ("frame",
    /// "state", "tf", "glow"). States named "Extra..." (the 33-state variant)
    /// are kept blending after every command and are not printed. Time moves
    /// by 1/30 s a frame. Every 25 frames it makes garbage and collects it.
    public class LegacyDriver : MonoBehaviour
    {
        static readonly string[] s_Printed = { "Hips", "Hips/Spine", "Hips/Spine/Arm", "Hips/Spine/Arm/Hand",
                                               "Hips/Spine/Head" };

        const int kFramesPerSecond = 30;

        Animation m_Animation;
        Glow m_Glow;
        int m_Frame;
        List<string> m_Extras = new List<string>();

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            // A fixed step per frame (the time manager starts over after the
            // level loads, so not in Awake): the oracle then knows the
            // engine's own double time, not only the float scripts read.
            Time.captureFramerate = kFramesPerSecond;
            m_Animation = GetComponent<Animation>();
            m_Glow = transform.Find("Lamp").GetComponent<Glow>();
        }

        void Cmd(string text)
        {
            Debug.Log("cmd " + m_Frame + " " + text);
        }

        AnimationState State(string name)
        {
            return m_Animation[name];
        }

        void Play(string name, PlayMode mode)
        {
            Cmd("play " + name + " " + (int)mode + " " + m_Animation.Play(name, mode));
        }

        void CrossFade(string name, float fade, PlayMode mode)
        {
            Cmd("crossfade " + name + " " + R(fade) + " " + (int)mode);
            m_Animation.CrossFade(name, fade, mode);
        }

        void Blend(string name, float weight, float fade)
        {
            Cmd("blend " + name + " " + R(weight) + " " + R(fade));
            m_Animation.Blend(name, weight, fade);
        }

        void Queue(string name, float fade, QueueMode queue, PlayMode mode)
        {
            AnimationState clone = m_Animation.CrossFadeQueued(name, fade, queue, mode);
            Cmd("queue " + name + " " + R(fade) + " " + (int)queue + " " + (int)mode + " " +
                (clone == null ? "null" : clone.name));
        }

        void Commands()
        {
            switch (m_Frame)
            {
            case 0:
                foreach (AnimationState state in m_Animation)
                {
                    if (state.name.StartsWith("Extra"))
                    {
                        // A layer of their own: they take no part in the layers' sync.
                        state.layer = 5;
                        m_Extras.Add(state.name);
                    }
                }
                Cmd("layer Breathe 1");
                State("Breathe").layer = 1;
                Cmd("additive Breathe");
                State("Breathe").blendMode = AnimationBlendMode.Additive;
                Cmd("layer Bounce 2");
                State("Bounce").layer = 2;
                Cmd("layer Wave 3");
                State("Wave").layer = 3;
                Cmd("layer Hold 3");
                State("Hold").layer = 3;
                Cmd("mix Wave Hips/Spine/Arm True");
                State("Wave").AddMixingTransform(transform.Find("Hips/Spine/Arm"), true);
                Play("Walk", PlayMode.StopSameLayer);
                break;
            case 20:
                Blend("Breathe", 0.7f, 0.43f);
                break;
            case 41:
                CrossFade("Run", 0.31f, PlayMode.StopSameLayer);
                break;
            case 47:
                Cmd("sync 0");
                m_Animation.SyncLayer(0);
                break;
            case 90:
                Blend("Bounce", 0.55f, 0.27f);
                break;
            case 121:
                Queue("Wave", 0f, QueueMode.CompleteOthers, PlayMode.StopSameLayer);
                break;
            case 131:
                Queue("Hold", 0.33f, QueueMode.CompleteOthers, PlayMode.StopSameLayer);
                break;
            case 240:
                Cmd("speed Bounce " + R(-1f));
                State("Bounce").speed = -1f;
                break;
            case 300:
                Cmd("rewind Run");
                m_Animation.Rewind("Run");
                break;
            case 330:
                Play("Walk", PlayMode.StopAll);
                break;
            case 340:
                Cmd("speed Walk " + R(1.5f));
                State("Walk").speed = 1.5f;
                Blend("Breathe", 1f, 0.53f);
                break;
            case 400:
                CrossFade("Bounce", 0.41f, PlayMode.StopSameLayer);
                break;
            case 430:
                Cmd("normalizedtime Walk " + R(0.27f));
                State("Walk").normalizedTime = 0.27f;
                break;
            case 460:
                Play("Hold", PlayMode.StopSameLayer);
                break;
            case 481:
                Play("Wave", PlayMode.StopSameLayer);
                break;
            case 500:
                Cmd("stop Walk");
                m_Animation.Stop("Walk");
                break;
            case 521:
                CrossFade("Run", 0.22f, PlayMode.StopAll);
                break;
            case 560:
                Cmd("normalizedspeed Run " + R(0.8f));
                State("Run").normalizedSpeed = 0.8f;
                break;
            default:
                return;
            }
            foreach (string extra in m_Extras)
                m_Animation.Blend(extra, 0.5f, 0f);
        }

        // Garbage, then a full collection, every few frames: the collector
        // moves the scripts' instances, and the animated script field must
        // still be written where the instance now is.
        static void Churn(int frame)
        {
            List<object> garbage = new List<object>();
            for (int i = 0; i < 2000; ++i)
                garbage.Add(i % 2 == 0 ? (object)new float[i % 17 + 1] : "churn " + frame + " " + i);
            garbage = null;
            System.GC.Collect();
        }

        void Update()
        {
            if (m_Frame % 25 == 3)
                Churn(m_Frame);
            Commands();
        }

        void LateUpdate()
        {
            Debug.Log("frame " + m_Frame + " " + R(Time.time));
            List<AnimationState> states = new List<AnimationState>();
            int candidates = 0;
            foreach (AnimationState state in m_Animation)
            {
                if (state.enabled && state.weight > 0.0001f && state.blendMode == AnimationBlendMode.Blend)
                    ++candidates;
                if (!state.name.StartsWith("Extra"))
                    states.Add(state);
            }
            states.Sort((a, b) => string.CompareOrdinal(a.name, b.name));
            foreach (AnimationState state in states)
                Debug.Log("state " + m_Frame + " " + state.name.Replace(' ', '_') + " " + state.enabled + " " +
                          R(state.weight) + " " + R(state.time) + " " + R(state.normalizedTime));
            if (m_Extras.Count > 0)
                Debug.Log("candidates " + m_Frame + " " + candidates);
            foreach (string path in s_Printed)
            {
                Transform t = transform.Find(path);
                Vector3 p = t.localPosition;
                Quaternion q = t.localRotation;
                Vector3 s = t.localScale;
                Debug.Log("tf " + m_Frame + " " + path + " " + R(p.x) + " " + R(p.y) + " " + R(p.z) + " " + R(q.x) +
                          " " + R(q.y) + " " + R(q.z) + " " + R(q.w) + " " + R(s.x) + " " + R(s.y) + " " + R(s.z));
            }
            Debug.Log("glow " + m_Frame + " " + R(m_Glow.level));
            ++m_Frame;
        }

        void Event(string text)
        {
            Debug.Log("event " + m_Frame + " " + text);
        }

        void OnStep(int foot) { Event("OnStep " + foot); }
        void OnWave(string text) { Event("OnWave " + text); }
        void OnWaveEnd() { Event("OnWaveEnd"); }
        void OnTop(float value) { Event("OnTop " + R(value)); }

        void OnBreath(AnimationEvent e)
        {
            Event("OnBreath " + e.animationState.name.Replace(' ', '_') + " " + R(e.floatParameter));
        }

        void OnMid(AnimationEvent e)
        {
            Event("OnMid " + e.animationState.name.Replace(' ', '_') + " " + R(e.floatParameter));
        }
    }

    /// A script field a clip animates.
    public class Glow : MonoBehaviour
    {
        public float level;
    }
}
