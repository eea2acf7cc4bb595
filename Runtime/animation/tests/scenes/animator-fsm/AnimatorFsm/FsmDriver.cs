using System.Globalization;
using VeltoEngine;

namespace AnimatorFsm
{
    /// One row of the timeline: a parameter to set, a state to cross-fade
    /// to, a new frame rate or a new time scale.
    struct Command
    {
        public int Frame;
        public string Verb;
        public string Name;
        public float Float;
        public int Int;
        public bool Bool;
        public float Time;
    }

    /// Drives the three characters below it, one animator each in its own
    /// update mode, through the controller's timeline. Prints every fixed
    /// step ("fixed"), every command as it issues it in Update ("cmd"), and
    /// in LateUpdate, after the frame's animator passes, the frame's times
    /// ("frame") and for each animator and layer the current and next state,
    /// the transition and whether one runs ("layer"), its bools ("bools") and
    /// Body's local position ("body").
    public class FsmDriver : MonoBehaviour
    {
        static readonly string[] s_Characters = { "Normal", "Physics", "Unscaled" };
        static readonly string[] s_Bools = { "Grounded", "Jump" };

        Animator[] m_Animators;
        int m_Frame;
        int m_Next;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Time.captureFramerate = 60;
            m_Animators = new Animator[s_Characters.Length];
            for (int i = 0; i < s_Characters.Length; ++i)
                m_Animators[i] = transform.FindChild(s_Characters[i]).GetComponent<Animator>();
        }

        void FixedUpdate()
        {
            Debug.Log("fixed " + m_Frame + " " + R(Time.fixedDeltaTime));
        }

        void Issue(Command command)
        {
            Debug.Log("cmd " + m_Frame + " " + command.Verb + " " + command.Name);
            if (command.Verb == "rate")
            {
                Time.captureFramerate = command.Int;
                return;
            }
            if (command.Verb == "timeScale")
            {
                Time.timeScale = command.Float;
                return;
            }
            foreach (Animator animator in m_Animators)
            {
                switch (command.Verb)
                {
                case "float":
                    animator.SetFloat(command.Name, command.Float);
                    break;
                case "int":
                    animator.SetInteger(command.Name, command.Int);
                    break;
                case "bool":
                    animator.SetBool(command.Name, command.Bool);
                    break;
                case "trigger":
                    if (command.Bool)
                        animator.SetTrigger(command.Name);
                    else
                        animator.ResetTrigger(command.Name);
                    break;
                case "goto":
                    animator.CrossFade(command.Name, command.Float, command.Int, command.Time);
                    break;
                }
            }
        }

        void Update()
        {
            Command[] commands = FsmTimeline.Commands;
            while (m_Next < commands.Length && commands[m_Next].Frame <= m_Frame)
                Issue(commands[m_Next++]);
        }

        static string State(AnimatorStateInfo info)
        {
            return info.nameHash + " " + R(info.normalizedTime) + " " + R(info.length);
        }

        void LateUpdate()
        {
            Debug.Log("frame " + m_Frame + " " + R(Time.deltaTime) + " " + R(Time.unscaledDeltaTime));
            for (int a = 0; a < m_Animators.Length; ++a)
            {
                Animator animator = m_Animators[a];
                for (int layer = 0; layer < animator.layerCount; ++layer)
                {
                    AnimatorTransitionInfo transition = animator.GetAnimatorTransitionInfo(layer);
                    Debug.Log("layer " + m_Frame + " " + s_Characters[a] + " " + layer + " " +
                              (animator.IsInTransition(layer) ? 1 : 0) + " " +
                              State(animator.GetCurrentAnimatorStateInfo(layer)) + " " +
                              State(animator.GetNextAnimatorStateInfo(layer)) + " " + transition.nameHash + " " +
                              transition.userNameHash + " " + R(transition.normalizedTime));
                }
                string bools = "bools " + m_Frame + " " + s_Characters[a];
                foreach (string name in s_Bools)
                    bools += " " + (animator.GetBool(name) ? 1 : 0);
                Debug.Log(bools);
                Vector3 body = animator.transform.FindChild("Body").localPosition;
                Debug.Log("body " + m_Frame + " " + s_Characters[a] + " " + R(body.x) + " " + R(body.y) + " " +
                          R(body.z));
            }
            ++m_Frame;
        }
    }
}
