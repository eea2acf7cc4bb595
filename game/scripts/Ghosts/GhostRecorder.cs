using System;
using System.Collections.Generic;
using Rider;
using VeltoEngine;

namespace Ghosts
{
    /// The ghost of the run being ridden: one sample per step, the first
    /// sample of a step kept.
    public class GhostRecorder : MonoBehaviour
    {
        Dictionary<float, Snapshot> samples = new Dictionary<float, Snapshot>();

        public Dictionary<float, Snapshot> Samples { get { return samples; } }

        public void Sample(float time, Component subject, VornAnimator animator)
        {
            if (samples.ContainsKey(time))
                return;
            Transform body = subject.transform;
            Snapshot snapshot = new Snapshot();
            snapshot.time = time;
            snapshot.angle = RoundTo2(body.rotation.eulerAngles.z);
            Vector3 position = body.position;
            snapshot.x = RoundTo2(position.x);
            snapshot.y = RoundTo2(position.y);
            snapshot.timeScale = RoundTo2(animator.GetTimeScale());
            snapshot.animation = VornAnimator.CurrentAnimationName();
            samples.Add(time, snapshot);
        }

        /// Halves at the second decimal of the widened value go to the even neighbour.
        public static float RoundTo2(float value)
        {
            return (float)(Math.Round((double)value * 100.0, MidpointRounding.ToEven) / 100.0);
        }

        /// Removes the samples of the steps start to end − 1.
        public void Trim(int end, int start)
        {
            for (int i = start; i < end; i++)
                samples.Remove((float)i);
        }
    }
}
