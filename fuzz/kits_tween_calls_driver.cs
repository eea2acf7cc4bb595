using System;
using System.Collections.Generic;
using System.Reflection;
using VeltoEngine;

namespace TweenFuzz
{
    /// Members of every kind the plug-ins reach by reflection or accessors.
    public class Target
    {
        public float value;
        public Vector3 point;
        public int count;
        public Color tint;
        string m_Text = "";

        /// A relative from-tween of a text ends on the text twice over (its
        /// start is end + text, its end the text), so a text may double
        /// tween after tween: one past 1,024 characters starts again.
        public string text
        {
            get { return m_Text; }
            set { m_Text = value != null && value.Length > 1024 ? "" : value; }
        }
        public float Property { get; set; }
    }

    /// Reads an input as a program of library calls and checks, after each
    /// update pass, that the pass stepped no top-level tweener twice and
    /// left no empty entry, nor a killed tween of its kind, in the list. An
    /// exception the library raises goes to the caller. Every input starts
    /// from the same members.
    public static class Driver
    {
        const int MaxComponents = 48;
        const int MaxOperations = 400;

        static Transform[] s_Transforms;
        static Target[] s_Targets;
        static Action<UpdateKind, float> s_Pass;
        static FieldInfo s_List;
        static FieldInfo s_IsIOS;
        static FieldInfo s_Parent;
        static System.Collections.IList s_Overwritten;
        static readonly List<ABSTweenComponent> s_Made = new List<ABSTweenComponent>();
        static readonly HashSet<ABSTweenComponent> s_Killed = new HashSet<ABSTweenComponent>();
        static readonly Dictionary<ABSTweenComponent, int> s_Steps = new Dictionary<ABSTweenComponent, int>();
        static byte[] s_Data;
        static int s_At;
        static string s_Fault;

        public static void Setup()
        {
            Twine.Init(true, false, true);
            Twine.EnableOverwriteManager(false);
            Twine.warningLevel = 0;
            s_Transforms = new Transform[6];
            s_Targets = new Target[6];
            for (int i = 0; i < s_Transforms.Length; ++i)
            {
                s_Transforms[i] = new GameObject("FuzzMover" + i).transform;
                s_Targets[i] = new Target();
            }
            MethodInfo pass = typeof(Twine).GetMethod("DoUpdate", BindingFlags.NonPublic | BindingFlags.Static);
            s_Pass = (Action<UpdateKind, float>)Delegate.CreateDelegate(typeof(Action<UpdateKind, float>), pass);
            s_List = typeof(Twine).GetField("s_Tweens", BindingFlags.NonPublic | BindingFlags.Static);
            s_IsIOS = typeof(Twine).GetField("isIOS", BindingFlags.NonPublic | BindingFlags.Static);
            s_Parent = typeof(ABSTweenComponent).GetField("m_ParentSequence", BindingFlags.NonPublic | BindingFlags.Instance);
            object overwriter = typeof(Twine).GetField("overwriteManager", BindingFlags.NonPublic | BindingFlags.Static).GetValue(null);
            s_Overwritten = (System.Collections.IList)overwriter.GetType()
                .GetField("m_RunningTweens", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(overwriter);
        }

        public static string Fault()
        {
            return s_Fault;
        }

        /// 0 when every pass kept the rules; 1 with Fault() saying which broke.
        public static int Run(byte[] data)
        {
            s_Data = data;
            s_At = 0;
            s_Fault = null;
            s_Made.Clear();
            for (int i = 0; i < s_Transforms.Length; ++i)
            {
                s_Transforms[i].position = Vector3.zero;
                s_Transforms[i].rotation = Quaternion.identity;
                s_Transforms[i].localScale = Vector3.one;
                s_Targets[i] = new Target();
            }
            s_IsIOS.SetValue(null, (Next() & 1) == 0);
            for (int operation = 0; operation < MaxOperations && s_At < s_Data.Length && s_Fault == null; ++operation)
                Step();
            Twine.Kill();
            s_Made.Clear();
            // The overwrite manager keeps for good a tweener that started
            // again after it was killed, and one that a sequence let go of or
            // that sits in such a sequence (the kill above reaches neither):
            // left over, they slowed every later input and reached into it
            // (an old tweener's overwritten callback acting on this input's
            // tweens).
            s_Overwritten.Clear();
            return s_Fault == null ? 0 : 1;
        }

        static int Next()
        {
            return s_At < s_Data.Length ? s_Data[s_At++] : 0;
        }

        static float NextFloat(float step)
        {
            return (Next() % 21) * step;
        }

        static ABSTweenComponent Pick()
        {
            return s_Made.Count == 0 ? null : s_Made[Next() % s_Made.Count];
        }

        static void Step()
        {
            int operation = Next() % 17;
            if (operation == 0)
            {
                Create();
                return;
            }
            if (operation == 9)
            {
                MakeSequence();
                return;
            }
            if (operation == 13)
            {
                Pass((UpdateKind)(Next() % 4), NextFloat(0.03f));
                return;
            }
            if (operation == 14)
            {
                Twine.Kill(s_Transforms[Next() % s_Transforms.Length]);
                return;
            }
            if (operation == 15)
            {
                int which = Next() % 3;
                if (which == 0)
                    Twine.Complete();
                else if (which == 1)
                    Twine.Pause();
                else
                    Twine.Play();
                return;
            }
            ABSTweenComponent tween = Pick();
            if (tween == null)
                return;
            switch (operation)
            {
                case 1: tween.Pause(); break;
                case 2: tween.Play(); break;
                case 3: tween.Reverse((Next() & 1) == 0); break;
                case 4: tween.GoTo(NextFloat(0.1f)); break;
                case 5: tween.Complete(); break;
                case 6: tween.Kill(); break;
                case 7: tween.Restart(); break;
                case 8: tween.Rewind(); break;
                case 10: Insert(tween); break;
                case 11: Remove(tween); break;
                case 12: InsertCallback(tween); break;
                case 16:
                    Tweener tweener = tween as Tweener;
                    if (tweener != null)
                        tweener.easeType = (EaseKind)(Next() % 36);
                    break;
            }
        }

        // ---- Making tweens -------------------------------------------------------------

        static void Create()
        {
            if (s_Made.Count >= MaxComponents)
                return;
            int kind = Next() % 11;
            object target;
            string member;
            object end;
            if (kind < 6)
            {
                Transform transform = s_Transforms[Next() % s_Transforms.Length];
                target = transform;
                switch (kind)
                {
                    case 0: member = "position"; end = new Vector3(NextFloat(0.5f), NextFloat(0.5f), 0); break;
                    case 1: member = "localScale"; end = new Vector3(NextFloat(0.2f), 1, 1); break;
                    case 2: member = "rotation"; end = new Vector3(0, 0, Next() * 3f); break;
                    case 3: member = "position"; end = new Vector3XPlugin(NextFloat(0.5f)); break;
                    case 4: member = "position"; end = new Vector3YPlugin(NextFloat(0.5f), (Next() & 1) == 0); break;
                    default: member = "position"; end = MakePath(); break;
                }
            }
            else
            {
                Target fields = s_Targets[Next() % s_Targets.Length];
                target = fields;
                switch (kind)
                {
                    case 6: member = "value"; end = NextFloat(1f); break;
                    case 7: member = "point"; end = new Vector3(NextFloat(1f), 0, NextFloat(1f)); break;
                    case 8: member = "count"; end = Next() % 50; break;
                    case 9: member = "tint"; end = new Color(NextFloat(0.05f), 0, 1, 1); break;
                    default: member = (Next() & 1) == 0 ? "text" : "Property"; end = member == "text" ? (object)"fuzz" : 3f; break;
                }
            }
            TweenParms parameters = new TweenParms().Prop(member, end, (Next() % 4) == 0)
                .Loops(Next() % 5 - 1, (LoopKind)(Next() % 4)).UpdateType((UpdateKind)(Next() % 4))
                .Delay((Next() % 3) * 0.05f).Ease((EaseKind)(Next() % 36)).TimeScale((Next() % 3) * 0.5f + 0.5f);
            if (Next() % 7 == 0)
                parameters.SpeedBased();
            if (Next() % 5 == 0)
                parameters.Pause();
            if (Next() % 6 == 0)
                parameters.AutoKill(false);
            Callbacks(parameters);
            float duration = NextFloat(0.05f);
            Tweener tween = Next() % 4 == 0 ? Twine.From(target, duration, parameters) : Twine.To(target, duration, parameters);
            if (tween != null)
                s_Made.Add(tween);
        }

        static Vector3PathPlugin MakePath()
        {
            int count = 1 + Next() % 4;
            Vector3[] points = new Vector3[count];
            for (int i = 0; i < count; ++i)
                points[i] = new Vector3(NextFloat(0.3f), NextFloat(0.3f), NextFloat(0.1f));
            Vector3PathPlugin path = new Vector3PathPlugin(points, (PathKind)(Next() % 2));
            int options = Next();
            if ((options & 1) != 0)
                path.SetClosed();
            if ((options & 2) != 0)
                path.OrientAlongPath(NextFloat(0.05f), (AxisFlags)(Next() & 14));
            if ((options & 4) != 0)
                path.LockPositionAxes((AxisFlags)(Next() & 14));
            return path;
        }

        /// Each tween counts its plug-in steps; its other callbacks may kill
        /// a tween, make one, or hand a running one to a new sequence.
        static void Callbacks(TweenParms parameters)
        {
            parameters.OnPluginUpdated(CountStep);
            int action = Next() % 4;
            int other = Next();
            TweenCallback callback = () => Act(action, other);
            switch (Next() % 4)
            {
                case 0: parameters.OnComplete(callback); break;
                case 1: parameters.OnStart(callback); break;
                case 2: parameters.OnLoopComplete(callback); break;
                default: parameters.OnUpdate(callback); break;
            }
        }

        static void CountStep(TweenEvent tweenEvent)
        {
            ABSTweenComponent tween = tweenEvent.tween;
            if (!Twine.isUpdateLoop || tween.isSequenced)
                return;
            int steps;
            s_Steps.TryGetValue(tween, out steps);
            s_Steps[tween] = steps + 1;
            if (steps + 1 > 1 && s_Fault == null)
                s_Fault = "a tween was stepped twice in one pass";
        }

        static void Act(int action, int other)
        {
            if (s_Made.Count == 0)
                return;
            ABSTweenComponent tween = s_Made[other % s_Made.Count];
            switch (action)
            {
                case 1:
                    tween.Kill();
                    break;
                case 2:
                    if (s_Made.Count < MaxComponents)
                    {
                        Tweener made = Twine.To(s_Targets[other % s_Targets.Length], 0.3f, "value", 2f);
                        if (made != null)
                            s_Made.Add(made);
                    }
                    break;
                case 3:
                    if (!tween.isSequenced && !tween.isKilled && s_Made.Count < MaxComponents && !(tween is Sequence))
                    {
                        Sequence adopter = new Sequence();
                        adopter.Append(tween);
                        adopter.Play();
                        s_Made.Add(adopter);
                    }
                    break;
            }
        }

        // ---- Sequences -------------------------------------------------------------------

        static void MakeSequence()
        {
            if (s_Made.Count >= MaxComponents)
                return;
            Sequence sequence = new Sequence(new SequenceParms().Loops(Next() % 4 - 1, (LoopKind)(Next() % 4))
                .UpdateType((UpdateKind)(Next() % 4)).AutoKill(Next() % 5 != 0));
            if ((Next() & 1) == 0)
                sequence.Play();
            s_Made.Add(sequence);
        }

        static Sequence PickSequence()
        {
            for (int tries = 0; tries < 4; ++tries)
            {
                Sequence sequence = Pick() as Sequence;
                if (sequence != null)
                    return sequence;
            }
            return null;
        }

        /// A free tween (top-level, alive, not the sequence or one holding it) into a sequence.
        static void Insert(ABSTweenComponent tween)
        {
            Sequence sequence = PickSequence();
            int how = Next() % 5;
            if (sequence == null)
                return;
            if (how == 3)
            {
                sequence.AppendInterval(NextFloat(0.05f));
                return;
            }
            if (how == 4)
            {
                sequence.PrependInterval(NextFloat(0.05f));
                return;
            }
            if (tween.isSequenced || tween.isKilled || ReferenceEquals(tween, sequence))
                return;
            for (ABSTweenComponent holder = sequence; holder != null; holder = Parent(holder))
            {
                if (ReferenceEquals(holder, tween))
                    return;
            }
            if (how == 0)
                sequence.Append(tween);
            else if (how == 1)
                sequence.Prepend(tween);
            else
                sequence.Insert(NextFloat(0.1f), tween);
        }

        static ABSTweenComponent Parent(ABSTweenComponent tween)
        {
            return (ABSTweenComponent)s_Parent.GetValue(tween);
        }

        static void Remove(ABSTweenComponent tween)
        {
            Sequence sequence = PickSequence();
            if (sequence != null)
                sequence.Remove(tween);
        }

        static void InsertCallback(ABSTweenComponent tween)
        {
            Sequence sequence = PickSequence();
            if (sequence == null)
                return;
            int action = Next() % 4;
            int other = Next();
            sequence.InsertCallback(NextFloat(0.1f), () => Act(action, other));
        }

        // ---- Passes ----------------------------------------------------------------------

        /// A killed tween of the pass's kind that was in the list when the
        /// pass began must be gone when it ends (Twine.Complete leaves such
        /// tweens for the next pass); no entry may be left empty.
        static void Pass(UpdateKind kind, float elapsed)
        {
            s_Steps.Clear();
            // As the host's messages do: no pass while the manager holds no list.
            List<ABSTweenComponent> list = (List<ABSTweenComponent>)s_List.GetValue(null);
            if (list == null)
                return;
            s_Killed.Clear();
            foreach (ABSTweenComponent tween in list)
            {
                if (tween != null && tween.isKilled && tween.updateType == kind)
                    s_Killed.Add(tween);
            }
            s_Pass(kind, elapsed);
            list = (List<ABSTweenComponent>)s_List.GetValue(null);
            if (list == null)
                return;
            foreach (ABSTweenComponent tween in list)
            {
                if (tween == null)
                    s_Fault = "an empty entry was left in the list after a pass";
                else if (s_Killed.Contains(tween))
                    s_Fault = "a killed tween was left in the list by a pass of its kind";
            }
        }
    }
}
