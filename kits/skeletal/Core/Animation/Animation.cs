using System;
using System.Collections.Generic;

namespace Sinew
{
    /// A named set of timelines. It keeps no per-skeleton state: the caller
    /// passes the time of its previous application with every call.
    public class Animation
    {
        readonly string m_Name;
        List<Timeline> m_Timelines;
        float m_Duration;

        public Animation(string name, List<Timeline> timelines, float duration)
        {
            if (name == null) throw new ArgumentNullException("name", SinewTexts.NameArgument);
            if (timelines == null) throw new ArgumentNullException("timelines", "timelines cannot be null.");
            m_Name = name;
            m_Timelines = timelines;
            m_Duration = duration;
        }

        public string name { get { return m_Name; } }
        public List<Timeline> timelines { get { return m_Timelines; } set { m_Timelines = value; } }
        public float duration { get { return m_Duration; } set { m_Duration = value; } }

        public void Apply(Skeleton skeleton, float lastTime, float time, bool loop, List<Event> firedEvents)
        {
            Mix(skeleton, lastTime, time, loop, firedEvents, 1);
        }

        public void Mix(Skeleton skeleton, float lastTime, float time, bool loop, List<Event> firedEvents, float alpha)
        {
            if (skeleton == null) throw new ArgumentNullException("skeleton", "skeleton cannot be null.");
            if (loop && m_Duration != 0)
            {
                time = SinewMath.Mod(time, m_Duration);
                lastTime = SinewMath.Mod(lastTime, m_Duration);
            }
            List<Timeline> timelines = m_Timelines;
            for (int i = 0, n = timelines.Count; i < n; i++)
                timelines[i].Apply(skeleton, lastTime, time, firedEvents, alpha);
        }

        /// The index of the first key after target, for a target from the
        /// first key's time up to the last key's; keys of step floats.
        public static int BinarySearch(float[] values, float target, int step)
        {
            int low = 0;
            int high = values.Length / step - 2;
            if (high == 0) return step;
            int current = (int)((uint)high >> 1);
            while (true)
            {
                if (values[(current + 1) * step] <= target)
                    low = current + 1;
                else
                    high = current;
                if (low == high) return (low + 1) * step;
                current = (int)((uint)(low + high) >> 1);
            }
        }

        public static int BinarySearch(float[] values, float target)
        {
            return BinarySearch(values, target, 1);
        }

        public static int LinearSearch(float[] values, float target, int step)
        {
            for (int i = 0, last = values.Length - step; i <= last; i += step)
                if (values[i] > target) return i;
            return -1;
        }

        public override string ToString() { return m_Name; }
    }
}
