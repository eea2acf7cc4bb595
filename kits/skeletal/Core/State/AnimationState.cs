using System;
using System.Collections.Generic;
using System.Text;

namespace Sinew
{
    /// Plays animations on numbered tracks; a replacing entry fades in over
    /// the mix table's duration while the outgoing one is applied underneath.
    /// Call Update, then Apply, once each per frame.
    public class AnimationState
    {
        internal const string NoneText = "<none>";

        readonly AnimationStateData m_Data;
        readonly List<TrackEntry> m_Tracks = new List<TrackEntry>();
        readonly List<Event> m_Events = new List<Event>();
        float m_TimeScale = 1;

        public event TrackDelegate Start;
        public event TrackDelegate End;
        public event EventDelegate Event;
        public event CompleteDelegate Complete;

        public AnimationState(AnimationStateData data)
        {
            if (data == null) throw new ArgumentNullException("data", SinewTexts.DataArgument);
            m_Data = data;
        }

        public AnimationStateData data { get { return m_Data; } }
        public float timeScale { get { return m_TimeScale; } set { m_TimeScale = value; } }

        public void Update(float delta)
        {
            delta *= m_TimeScale;
            for (int i = 0; i < m_Tracks.Count; i++)
            {
                TrackEntry current = m_Tracks[i];
                if (current == null) continue;
                float trackDelta = delta * current.timeScale;
                float time = current.time + trackDelta;
                current.time = time;
                if (current.previous != null)
                {
                    current.previous.time += trackDelta;
                    current.mixTime += trackDelta;
                }

                float endTime = current.endTime;
                bool completed = current.loop
                    ? ((double)current.lastTime % endTime) > ((double)time % endTime)
                    : current.lastTime < endTime && time >= endTime;
                if (completed)
                {
                    int count = (int)(time / endTime);
                    current.OnComplete(this, i, count);
                    if (Complete != null) Complete(this, i, count);
                }

                TrackEntry next = current.next;
                if (next != null)
                {
                    next.time = current.lastTime - next.delay;
                    if (next.time >= 0) SetCurrent(i, next);
                }
                else if (!current.loop && current.lastTime >= current.endTime)
                    ClearTrack(i);
            }
        }

        public void Apply(Skeleton skeleton)
        {
            List<Event> events = m_Events;
            for (int i = 0; i < m_Tracks.Count; i++)
            {
                TrackEntry current = m_Tracks[i];
                if (current == null) continue;
                events.Clear();
                float time = current.time;
                bool loop = current.loop;
                if (!loop && time > current.endTime) time = current.endTime;

                TrackEntry previous = current.previous;
                if (previous == null)
                {
                    if (current.mix == 1)
                        current.animation.Apply(skeleton, current.lastTime, time, loop, events);
                    else
                        current.animation.Mix(skeleton, current.lastTime, time, loop, events, current.mix);
                }
                else
                {
                    float previousTime = previous.time;
                    if (!previous.loop && previousTime > previous.endTime) previousTime = previous.endTime;
                    previous.animation.Apply(skeleton, previousTime, previousTime, previous.loop, null);
                    float alpha = current.mixTime / current.mixDuration * current.mix;
                    if (alpha >= 1)
                    {
                        alpha = 1;
                        current.previous = null;
                    }
                    current.animation.Mix(skeleton, current.lastTime, time, loop, events, alpha);
                }

                for (int ii = 0, nn = events.Count; ii < nn; ii++)
                {
                    Event e = events[ii];
                    current.OnEvent(this, i, e);
                    if (Event != null) Event(this, i, e);
                }
                current.lastTime = current.time;
            }
        }

        public void ClearTracks()
        {
            for (int i = 0, n = m_Tracks.Count; i < n; i++) ClearTrack(i);
            m_Tracks.Clear();
        }

        public void ClearTrack(int trackIndex)
        {
            if (trackIndex >= m_Tracks.Count) return;
            TrackEntry current = m_Tracks[trackIndex];
            if (current == null) return;
            current.OnEnd(this, trackIndex);
            if (End != null) End(this, trackIndex);
            m_Tracks[trackIndex] = null;
        }

        TrackEntry ExpandToIndex(int index)
        {
            if (index < m_Tracks.Count) return m_Tracks[index];
            while (index >= m_Tracks.Count) m_Tracks.Add(null);
            return null;
        }

        void SetCurrent(int index, TrackEntry entry)
        {
            TrackEntry current = ExpandToIndex(index);
            if (current != null)
            {
                TrackEntry older = current.previous;
                current.previous = null;
                current.OnEnd(this, index);
                if (End != null) End(this, index);
                entry.mixDuration = m_Data.GetMix(current.animation, entry.animation);
                if (entry.mixDuration > 0)
                {
                    entry.mixTime = 0;
                    if (older != null && (double)current.mixTime / current.mixDuration < 0.5)
                        entry.previous = older;
                    else
                        entry.previous = current;
                }
            }
            m_Tracks[index] = entry;
            entry.OnStart(this, index);
            if (Start != null) Start(this, index);
        }

        public TrackEntry SetAnimation(int trackIndex, string animationName, bool loop)
        {
            return SetAnimation(trackIndex, FindAnimation(animationName), loop);
        }

        public TrackEntry SetAnimation(int trackIndex, Animation animation, bool loop)
        {
            TrackEntry entry = NewEntry(trackIndex, animation, loop);
            SetCurrent(trackIndex, entry);
            return entry;
        }

        public TrackEntry AddAnimation(int trackIndex, string animationName, bool loop, float delay)
        {
            return AddAnimation(trackIndex, FindAnimation(animationName), loop, delay);
        }

        public TrackEntry AddAnimation(int trackIndex, Animation animation, bool loop, float delay)
        {
            TrackEntry entry = NewEntry(trackIndex, animation, loop);
            TrackEntry last = ExpandToIndex(trackIndex);
            if (last != null)
            {
                while (last.next != null) last = last.next;
                last.next = entry;
            }
            else
                m_Tracks[trackIndex] = entry;
            if (delay <= 0)
                delay = last != null ? delay + last.endTime - m_Data.GetMix(last.animation, animation) : 0;
            entry.delay = delay;
            return entry;
        }

        public TrackEntry GetCurrent(int trackIndex)
        {
            if (trackIndex >= m_Tracks.Count) return null;
            return m_Tracks[trackIndex];
        }

        Animation FindAnimation(string animationName)
        {
            Animation animation = m_Data.skeletonData.FindAnimation(animationName);
            if (animation == null) throw new ArgumentException(SinewTexts.AnimationNotFound + animationName, "animationName");
            return animation;
        }

        /// A null animation, or a negative track, fails before any track changes.
        static TrackEntry NewEntry(int trackIndex, Animation animation, bool loop)
        {
            if (animation == null) throw new ArgumentNullException("animation", "animation cannot be null.");
            if (trackIndex < 0) throw new ArgumentOutOfRangeException("trackIndex");
            TrackEntry entry = new TrackEntry();
            entry.animation = animation;
            entry.loop = loop;
            entry.time = 0;
            entry.endTime = animation.duration;
            return entry;
        }

        public override string ToString()
        {
            StringBuilder buffer = new StringBuilder();
            for (int i = 0; i < m_Tracks.Count; i++)
            {
                TrackEntry entry = m_Tracks[i];
                if (entry == null) continue;
                if (buffer.Length > 0) buffer.Append(", ");
                buffer.Append(entry.ToString());
            }
            return buffer.Length == 0 ? NoneText : buffer.ToString();
        }
    }
}
