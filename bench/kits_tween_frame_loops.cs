using System;
using System.Collections.Generic;
using System.Reflection;
using VeltoEngine;

namespace VeltoBench
{
    /// A script object with a float property (reached through the typed
    /// delegate) and a float field (reached through FieldInfo).
    public class Holder
    {
        public float field;
        public float Value { get; set; }
    }

    /// The tween passes the benchmark times and their baselines, each a
    /// static method invoked once per iteration, and the managed bytes a
    /// steady pass allocates.
    public static class TweenFrames
    {
        public const int Transforms = 0;
        public const int Bare = 1;
        public const int Property = 2;
        public const int Sequences = 3;
        public const int Field = 4;
        public const int PlainCallbacks = 5;
        public const int EventCallbacks = 6;

        const float FrameSeconds = 1f / 60f;
        const float Duration = 1f;
        const int MaxObjects = 10000;

        static readonly Vector3 s_Change = new Vector3(10f, 5f, 0f);
        static Transform[] s_Transforms;
        static Holder[] s_Holders;
        static Action<UpdateKind, float> s_Pass;
        static float[] s_Elapsed;
        static TypedMember<float> s_Typed;
        static Action<float> s_TypedSet;
        static int s_Count;
        static int s_Calls;

        public static void Setup()
        {
            Twine.Init(true, false, false);
            // The reflection road, as on the phone: typed delegates for properties.
            typeof(Twine).GetField("isIOS", BindingFlags.NonPublic | BindingFlags.Static).SetValue(null, true);
            MethodInfo pass = typeof(Twine).GetMethod("DoUpdate", BindingFlags.NonPublic | BindingFlags.Static);
            s_Pass = (Action<UpdateKind, float>)Delegate.CreateDelegate(typeof(Action<UpdateKind, float>), pass);
            s_Transforms = new Transform[MaxObjects];
            s_Holders = new Holder[MaxObjects];
            s_Elapsed = new float[MaxObjects];
            for (int i = 0; i < MaxObjects; ++i)
            {
                s_Transforms[i] = new GameObject("Bench" + i).transform;
                s_Holders[i] = new Holder();
            }
            s_Typed = TypedMemberCache.Get(typeof(Holder), typeof(Holder).GetProperty("Value")) as TypedMember<float>;
            s_TypedSet = (Action<float>)s_Typed.BindSetter(s_Holders[0]);
        }

        static TweenParms Endless()
        {
            return new TweenParms().Ease(EaseKind.QuadraticOut).Loops(-1);
        }

        static void Callback()
        {
            ++s_Calls;
        }

        static void EventCallback(TweenEvent tweenEvent)
        {
            ++s_Calls;
        }

        /// count tweens (or sequences) of the kind, or the bare loop's state,
        /// every member back at its start.
        public static void Prepare(int kind, int count)
        {
            Twine.Kill();
            s_Count = count;
            for (int i = 0; i < count && i < MaxObjects; ++i)
            {
                s_Transforms[i].position = Vector3.zero;
                s_Elapsed[i] = 0f;
            }
            for (int i = 0; i < count; ++i)
            {
                switch (kind)
                {
                    case Transforms:
                        Twine.To(s_Transforms[i], Duration, Endless().Prop("position", s_Change));
                        break;
                    case Property:
                        Twine.To(s_Holders[i], Duration, Endless().Prop("Value", 10f));
                        break;
                    case Field:
                        Twine.To(s_Holders[i], Duration, Endless().Prop("field", 10f));
                        break;
                    case Sequences:
                        Sequence sequence = new Sequence(new SequenceParms().Loops(-1));
                        for (int child = 0; child < 3; ++child)
                        {
                            Transform transform = s_Transforms[i * 3 + child];
                            sequence.Insert(0f, Twine.To(transform, Duration,
                                                         new TweenParms().Ease(EaseKind.QuadraticOut).Prop("position", s_Change)));
                        }
                        sequence.Play();
                        break;
                    case PlainCallbacks:
                        Twine.To(s_Transforms[i], Duration, Endless().Prop("position", s_Change).OnUpdate(Callback)
                                                                 .OnLoopComplete(Callback));
                        break;
                    case EventCallbacks:
                        Twine.To(s_Transforms[i], Duration, Endless().Prop("position", s_Change).OnUpdate(EventCallback));
                        break;
                }
            }
        }

        /// One update pass of the manager, at 60 frames a second.
        public static int Pass()
        {
            s_Pass(UpdateKind.Update, FrameSeconds);
            return s_Calls;
        }

        /// The same work without the library: each transform's time in its
        /// loop, the quadratic-out ease as the library computes it, and the
        /// position setter.
        public static float BarePass()
        {
            float last = 0f;
            for (int i = 0; i < s_Count; ++i)
            {
                last = BareProgress(i);
                s_Transforms[i].position = new Vector3(s_Change.x * last, s_Change.y * last, s_Change.z * last);
            }
            return last;
        }

        /// The same work on the script objects' property, set directly.
        public static float BarePropertyPass()
        {
            float last = 0f;
            for (int i = 0; i < s_Count; ++i)
            {
                last = BareProgress(i);
                s_Holders[i].Value = 10f * last;
            }
            return last;
        }

        /// The next frame's eased progress of the bare loop's object i.
        static float BareProgress(int i)
        {
            float elapsed = s_Elapsed[i] + FrameSeconds;
            if (elapsed >= Duration)
                elapsed -= Duration;
            s_Elapsed[i] = elapsed;
            float u = (float)((double)elapsed / Duration);
            return (float)(-(double)u * ((double)u - 2));
        }

        /// Through the setter bound to the holder, as a float plug-in sets its target.
        public static float TypedSets(int count)
        {
            Holder holder = s_Holders[0];
            for (int i = 0; i < count; ++i)
                s_TypedSet(i);
            return holder.Value;
        }

        public static float DirectSets(int count)
        {
            Holder holder = s_Holders[0];
            for (int i = 0; i < count; ++i)
                holder.Value = i;
            return holder.Value;
        }

        /// count calls of the kind's ease through its EaseFunction.
        public static float ThroughDelegate(int kind, int count)
        {
            EaseFunction ease = EaseEntry.Get((EaseKind)kind).ease;
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += ease((i & 1023) * (1f / 1024f), 0f, 1f, 1f, 1.70158f, 0f);
            return sum;
        }

        /// Managed bytes per steady pass of the kind, over frames passes
        /// after a few to settle.
        public static double AllocatedPerPass(int kind, int count, int frames)
        {
            Prepare(kind, count);
            for (int i = 0; i < 5; ++i)
                Pass();
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < frames; ++i)
                Pass();
            long after = GC.GetAllocatedBytesForCurrentThread();
            return (double)(after - before) / frames;
        }
    }
}
