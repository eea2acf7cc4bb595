using System;
using System.Collections.Generic;

namespace Sinew
{
    /// Mix durations for ordered pairs of animations, compared by identity;
    /// pairs not in the table take defaultMix.
    public class AnimationStateData
    {
        readonly SkeletonData m_SkeletonData;
        readonly Dictionary<AnimationPair, float> m_MixTable = new Dictionary<AnimationPair, float>(AnimationPairComparer.Instance);
        public float defaultMix;

        public AnimationStateData(SkeletonData skeletonData) { m_SkeletonData = skeletonData; }

        public SkeletonData skeletonData { get { return m_SkeletonData; } }

        public void SetMix(string fromName, string toName, float duration)
        {
            Animation from = m_SkeletonData.FindAnimation(fromName);
            if (from == null) throw new ArgumentException(SinewTexts.AnimationNotFound + fromName, "fromName");
            Animation to = m_SkeletonData.FindAnimation(toName);
            if (to == null) throw new ArgumentException(SinewTexts.AnimationNotFound + toName, "toName");
            SetMix(from, to, duration);
        }

        public void SetMix(Animation from, Animation to, float duration)
        {
            if (from == null) throw new ArgumentNullException("from", "from cannot be null.");
            if (to == null) throw new ArgumentNullException("to", "to cannot be null.");
            AnimationPair key = new AnimationPair(from, to);
            m_MixTable.Remove(key);
            m_MixTable.Add(key, duration);
        }

        public float GetMix(Animation from, Animation to)
        {
            float duration;
            if (m_MixTable.TryGetValue(new AnimationPair(from, to), out duration)) return duration;
            return defaultMix;
        }

        struct AnimationPair
        {
            public readonly Animation from, to;

            public AnimationPair(Animation from, Animation to)
            {
                this.from = from;
                this.to = to;
            }
        }

        class AnimationPairComparer : IEqualityComparer<AnimationPair>
        {
            public static readonly AnimationPairComparer Instance = new AnimationPairComparer();

            public bool Equals(AnimationPair a, AnimationPair b)
            {
                return ReferenceEquals(a.from, b.from) && ReferenceEquals(a.to, b.to);
            }

            public int GetHashCode(AnimationPair p)
            {
                int h1 = p.from == null ? 0 : System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(p.from);
                int h2 = p.to == null ? 0 : System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(p.to);
                return h1 * 31 + h2;
            }
        }
    }
}
