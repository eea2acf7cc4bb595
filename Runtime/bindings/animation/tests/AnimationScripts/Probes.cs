using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using VeltoEngine;

namespace ObjectTests
{
    /// What the animation tests ask of the script API, each probe answering
    /// in lines of text.
    public static class Probes
    {
        public static string F(float value)
        {
            return value.ToString("0.#####", CultureInfo.InvariantCulture);
        }

        /// "none", or the exception's type and message.
        public static string Catch(Action action)
        {
            try
            {
                action();
                return "none";
            }
            catch (TargetInvocationException e)
            {
                return e.InnerException.GetType().Name + ": " + e.InnerException.Message;
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        static string Times(AnimationCurve curve)
        {
            string text = "";
            foreach (Keyframe key in curve.keys)
                text += (text.Length == 0 ? "" : ",") + F(key.time);
            return text;
        }

        static void Release(AnimationCurve curve)
        {
            typeof(AnimationCurve).GetMethod("Cleanup", BindingFlags.NonPublic | BindingFlags.Instance)
                .Invoke(curve, null);
        }

        /// Key edits, wrap modes and the index and missing-curve errors.
        public static string CurveEdits()
        {
            List<string> lines = new List<string>();
            AnimationCurve curve = new AnimationCurve(new Keyframe(1f, 10f), new Keyframe(0f, 0f),
                                                      new Keyframe(0.5f, 5f));
            lines.Add("sorted " + Times(curve));
            lines.Add("add at a key " + curve.AddKey(0.5f, 7f) + " " + curve.length + " " + F(curve[1].value));
            lines.Add("plain add at a key " + curve.AddKey(new Keyframe(1f, 3f)) + " " + curve.length + " " +
                      F(curve[2].value));
            lines.Add("add " + curve.AddKey(0.25f, 2f) + " " + Times(curve));
            lines.Add("move " + curve.MoveKey(1, new Keyframe(0.75f, 4f)) + " " + Times(curve));
            curve.RemoveKey(0);
            lines.Add("remove " + Times(curve));
            curve.keys = new Keyframe[0];
            lines.Add("no keys " + curve.length + " " + curve.keys.Length);
            curve.preWrapMode = WrapMode.Once;
            curve.postWrapMode = WrapMode.PingPong;
            lines.Add("wraps " + (int)curve.preWrapMode + " " + (int)curve.postWrapMode);
            curve.postWrapMode = WrapMode.Loop;
            lines.Add("loop " + (int)curve.postWrapMode);

            AnimationCurve two = AnimationCurve.Linear(0f, 0f, 1f, 1f);
            lines.Add("get -1 " + Catch(delegate { Keyframe k = two[-1]; }));
            lines.Add("get 2 " + Catch(delegate { Keyframe k = two[2]; }));
            lines.Add("move -1 " + Catch(delegate { two.MoveKey(-1, new Keyframe(0f, 0f)); }));
            lines.Add("remove 2 " + Catch(delegate { two.RemoveKey(2); }));
            lines.Add("smooth 2 " + Catch(delegate { two.SmoothTangents(2, 0f); }));

            AnimationCurve gone = AnimationCurve.Linear(0f, 0f, 1f, 1f);
            Release(gone);
            lines.Add("gone get -1 " + Catch(delegate { Keyframe k = gone[-1]; }));
            lines.Add("gone get 0 " + Catch(delegate { Keyframe k = gone[0]; }));
            lines.Add("gone evaluate " + Catch(delegate { gone.Evaluate(0f); }));
            lines.Add("gone length " + Catch(delegate { int n = gone.length; }));
            return string.Join("\n", lines.ToArray());
        }

        /// Keys sharing a time, and Linear over one time.
        public static string SharedTimes()
        {
            List<string> lines = new List<string>();
            AnimationCurve shared = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 2f),
                                                       new Keyframe(1f, 2f), new Keyframe(2f, 4f));
            string values = "";
            foreach (float t in new float[] { -1f, 0f, 0.5f, 1f, 1.5f, 2f, 3f })
            {
                float v = shared.Evaluate(t);
                values += (values.Length == 0 ? "" : " ") + (float.IsNaN(v) ? "NaN" : F(v));
            }
            lines.Add("shared " + values);
            AnimationCurve flat = AnimationCurve.Linear(1f, 2f, 1f, 4f);
            lines.Add("linear one time " + F(flat[0].outTangent) + " " + F(flat[1].inTangent) + " " +
                      F(flat.Evaluate(0f)) + " " + F(flat.Evaluate(2f)));
            return string.Join("\n", lines.ToArray());
        }

        /// The value at each time, one a line.
        public static string Evaluate(float[] times, float[] keyData, int preWrap, int postWrap)
        {
            Keyframe[] keys = new Keyframe[keyData.Length / 4];
            for (int k = 0; k < keys.Length; ++k)
                keys[k] = new Keyframe(keyData[4 * k], keyData[4 * k + 1], keyData[4 * k + 2], keyData[4 * k + 3]);
            AnimationCurve curve = new AnimationCurve(keys);
            curve.preWrapMode = (WrapMode)preWrap;
            curve.postWrapMode = (WrapMode)postWrap;
            string text = "";
            foreach (float t in times)
                text += curve.Evaluate(t).ToString("R", CultureInfo.InvariantCulture) + "\n";
            return text;
        }

        /// A clip made by a script: curves set and removed, its settings and
        /// the errors of its calls.
        public static string ClipCalls()
        {
            List<string> lines = new List<string>();
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 2f, 1f));
            clip.SetCurve("Child", typeof(Transform), "localScale.y", AnimationCurve.Linear(0.5f, 1f, 1.5f, 3f));
            lines.Add("length " + F(clip.length));
            clip.SetCurve("", typeof(Transform), "localPosition.x", null);
            lines.Add("one component kept " + F(clip.length));
            clip.SetCurve("", typeof(Transform), "m_LocalPosition", null);
            lines.Add("removed " + F(clip.length));
            clip.frameRate = 24f;
            clip.wrapMode = WrapMode.PingPong;
            clip.localBounds = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(4f, 6f, 8f));
            Bounds bounds = clip.localBounds;
            lines.Add("settings " + F(clip.frameRate) + " " + (int)clip.wrapMode + " " + F(bounds.center.z) + " " +
                      F(bounds.extents.x));
            lines.Add("null type " + Catch(delegate { clip.SetCurve("", null, "m_Value", null); }));
            lines.Add("null event " + Catch(delegate { clip.AddEvent(null); }));
            clip.ClearCurves();
            lines.Add("cleared " + F(clip.length));
            return string.Join("\n", lines.ToArray());
        }

        /// A clip made here sampled onto the object at one time and then past its end.
        public static string SampleOnObject(GameObject target)
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("Child", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 2f, 1f));
            clip.wrapMode = WrapMode.Loop;
            target.SampleAnimation(clip, 1f);
            Transform child = target.transform.Find("Child");
            string text = F(child.localPosition.x);
            target.SampleAnimation(clip, 2.5f);
            text += " " + F(child.localPosition.x);
            text += " " + Catch(delegate { target.SampleAnimation(null, 0f); });
            return text;
        }

        /// A curve on a script class that has no script asset.
        public static void CurveOnUnlistedScript()
        {
            new AnimationClip().SetCurve("", typeof(Unlisted), "speed", AnimationCurve.Linear(0f, 0f, 1f, 1f));
        }

        /// An event made by a script: its fields read back, "data" and
        /// "stringParameter" being one.
        public static string ScriptEvent(GameObject target)
        {
            AnimationEvent e = new AnimationEvent();
            e.functionName = "OnEvent";
            e.time = 0.25f;
            e.data = "first";
            e.stringParameter = "second";
            e.floatParameter = 1.5f;
            e.intParameter = 7;
            e.objectReferenceParameter = target;
            e.messageOptions = SendMessageOptions.DontRequireReceiver;
            return e.functionName + " " + F(e.time) + " " + e.data + " " + F(e.floatParameter) + " " + e.intParameter +
                   " " + e.objectReferenceParameter.name + " " + (int)e.messageOptions + " " +
                   (e.animationState == null ? "no state" : "state");
        }

        static AnimationEvent Event(string function, float time, string text, float number, int integer,
                                    VeltoEngine.Object reference)
        {
            AnimationEvent e = new AnimationEvent();
            e.functionName = function;
            e.time = time;
            e.stringParameter = text;
            e.floatParameter = number;
            e.intParameter = integer;
            e.objectReferenceParameter = reference;
            return e;
        }

        /// A clip "Bob" of one second with events of every parameter type,
        /// added to the animation and played.
        public static void PlayEventClip(Animation animation)
        {
            AnimationClip clip = new AnimationClip();
            clip.name = "Bob";
            clip.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0f, 0f, 1f, 1f));
            clip.AddEvent(Event("OnEvent", 0.25f, "quarter", 0.5f, 3, animation.gameObject));
            clip.AddEvent(Event("OnFloat", 0.3f, "", 2.5f, 0, null));
            clip.AddEvent(Event("OnInt", 0.35f, "", 0f, 11, null));
            clip.AddEvent(Event("OnString", 0.4f, "text", 0f, 0, null));
            clip.AddEvent(Event("OnObject", 0.45f, "", 0f, 0, animation.gameObject));
            clip.AddEvent(Event("OnVector", 0.5f, "", 0f, 0, null));
            clip.AddEvent(Event("OnNothing", 0.55f, "", 0f, 0, null));
            animation.AddClip(clip, "Bob");
            animation.Play("Bob");
        }

        /// The event an event function kept, after the function returned.
        public static string KeptEvent()
        {
            AnimationEvent kept = EventReceiver.s_Kept;
            return "read " + Catch(delegate { float f = kept.floatParameter; }) + "\nwrite " +
                   Catch(delegate { kept.intParameter = 1; });
        }

        public static string TakeEventLog()
        {
            string text = string.Join("\n", EventReceiver.s_Log.ToArray());
            EventReceiver.s_Log.Clear();
            EventReceiver.s_Kept = null;
            return text;
        }

        /// Two clips "Walk" (loop) and "Jump" (once) of one second on the animation.
        public static void AddWalkAndJump(Animation animation)
        {
            AnimationClip walk = new AnimationClip();
            walk.name = "Walk";
            walk.wrapMode = WrapMode.Loop;
            walk.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 1f, 1f));
            AnimationClip jump = new AnimationClip();
            jump.name = "Jump";
            jump.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0f, 0f, 2f, 1f));
            animation.AddClip(walk, "Walk");
            animation.AddClip(jump, "Jump");
            animation.clip = walk;
        }

        static AnimationState StateAt(Animation animation, int index)
        {
            return (AnimationState)typeof(Animation)
                .GetMethod("GetStateAtIndex", BindingFlags.NonPublic | BindingFlags.Instance)
                .Invoke(animation, new object[] { index });
        }

        /// The component's settings and its states through the script API.
        public static string AnimationCalls(Animation animation)
        {
            List<string> lines = new List<string>();
            string names = "";
            foreach (AnimationState state in animation)
                names += (names.Length == 0 ? "" : ",") + state.name;
            lines.Add("states " + names + " clips " + animation.GetClipCount() + " default " + animation.clip.name);
            int count = 0;
            foreach (AnimationState state in animation)
                ++count;
            lines.Add("past the end " + Catch(delegate { StateAt(animation, count); }));
            lines.Add("before the start " + Catch(delegate { StateAt(animation, -1); }));
            lines.Add("same object " + ReferenceEquals(animation["Jump"], StateAt(animation, 1)));
            lines.Add("missing " + (animation["Run"] == null) + " play " + animation.Play("Run"));

            AnimationState jump = animation["Jump"];
            jump.speed = 0.5f;
            lines.Add("speed " + F(jump.speed) + " normalized " + F(jump.normalizedSpeed));
            jump.normalizedSpeed = 1f;
            jump.normalizedTime = 0.25f;
            lines.Add("normalized " + F(jump.speed) + " time " + F(jump.time) + " length " + F(jump.length));
            jump.layer = 2;
            jump.blendMode = AnimationBlendMode.Additive;
            jump.wrapMode = WrapMode.ClampForever;
            jump.weight = 0.75f;
            jump.enabled = true;
            jump.name = "Hop";
            lines.Add("fields " + jump.layer + " " + (int)jump.blendMode + " " + (int)jump.wrapMode + " " +
                      F(jump.weight) + " " + jump.enabled + " " + jump.name + " " + jump.clip.name + " " +
                      (animation["Hop"] == jump));
            lines.Add("null mix " + Catch(delegate { jump.AddMixingTransform(null, true); }));

            animation.wrapMode = WrapMode.PingPong;
            animation.playAutomatically = false;
            animation.animatePhysics = true;
            animation.cullingType = (AnimationCullingType)2;
            lines.Add("settings " + (int)animation.wrapMode + " " + animation.playAutomatically + " " +
                      animation.animatePhysics + " " + (int)animation.cullingType + " " +
                      animation.animateOnlyIfVisible);
            animation.animateOnlyIfVisible = false;
            animation.localBounds = new Bounds(Vector3.one, Vector3.one);
            lines.Add("culling " + (int)animation.cullingType + " bounds " + F(animation.localBounds.extents.x));
            animation.animatePhysics = false;
            animation.clip = null;
            lines.Add("no default " + (animation.clip == null));
            return string.Join("\n", lines.ToArray());
        }

        static AnimationState s_Queued;

        /// Plays "Walk" and queues "Jump" after it; the queued clone's state.
        public static string QueueJump(Animation animation)
        {
            animation.Play("Walk");
            s_Queued = animation.PlayQueued("Jump", QueueMode.PlayNow);
            return s_Queued.name + " " + s_Queued.enabled + " " + animation.IsPlaying("Jump");
        }

        /// The kept clone's state after the clone went.
        public static string QueuedAfterwards()
        {
            AnimationState queued = s_Queued;
            s_Queued = null;
            return (queued == null) + " " + Catch(delegate { float t = queued.time; }) + "\n" +
                   Catch(delegate { queued.speed = 1f; });
        }

        /// A script field under a curve, sampled at frames with collections
        /// and allocations between them: the first wrong value, or "ok".
        public static string ScriptFieldUnderCollections(Animation animation, int frames)
        {
            Animated target = animation.GetComponent<Animated>();
            AnimationCurve curve = AnimationCurve.Linear(0f, 1f, 1f, 3f);
            AnimationClip clip = new AnimationClip();
            clip.name = "Speed";
            clip.SetCurve("", typeof(Animated), "speed", curve);
            animation.AddClip(clip, "Speed");
            animation.Play("Speed");
            AnimationState state = animation["Speed"];
            object[] garbage = new object[256];
            for (int frame = 0; frame < frames; ++frame)
            {
                for (int i = 0; i < garbage.Length; ++i)
                    garbage[i] = new byte[64 + (frame * 7 + i) % 900];
                GC.Collect();
                float t = (frame % 10) / 10f;
                state.time = t;
                animation.Sample();
                float expected = curve.Evaluate(t);
                if (Math.Abs(target.speed - expected) > 1e-5f)
                    return "frame " + frame + ": " + F(target.speed) + " for " + F(expected);
            }
            return "ok";
        }
    }

    /// Receives the events of the event clip, noting what each got.
    public class EventReceiver : MonoBehaviour
    {
        public static List<string> s_Log = new List<string>();
        public static AnimationEvent s_Kept;

        void OnEvent(AnimationEvent e)
        {
            s_Kept = e;
            s_Log.Add("event " + e.functionName + " " + Probes.F(e.time) + " " + e.stringParameter + " " +
                      Probes.F(e.floatParameter) + " " + e.intParameter + " " + e.objectReferenceParameter.name +
                      " state " + (e.animationState == null ? "none" : e.animationState.name));
            s_Log.Add("change " + Probes.Catch(delegate { e.floatParameter = 3f; }));
        }

        void OnFloat(float value) { s_Log.Add("float " + Probes.F(value)); }
        void OnInt(int value) { s_Log.Add("int " + value); }
        void OnString(string value) { s_Log.Add("string " + value); }
        void OnObject(VeltoEngine.Object value) { s_Log.Add("object " + (value == null ? "null" : value.name)); }
        void OnVector(Vector3 value) { s_Log.Add("vector"); }
        void OnNothing() { s_Log.Add("nothing"); }
    }

    /// A script with a float field animated by a clip.
    public class Animated : MonoBehaviour
    {
        public float speed;
    }

    /// A script class without a script asset.
    public class Unlisted : MonoBehaviour
    {
        public float speed;
    }
}

namespace ObjectTests
{
    /// The object tests' trace, which these scripts do not use.
    public static class Trace
    {
        public static void Take()
        {
        }
    }
}
