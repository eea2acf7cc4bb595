using System;
using System.Collections.Generic;

namespace Sinew
{
    /// The base of the interpolated timelines: one curve record of 19 floats
    /// per segment (kind, then nine pre-sampled Bezier points).
    public abstract class CurveTimeline : Timeline
    {
        protected const float Linear = 0, Stepped = 1, Bezier = 2;
        const int BezierSegments = 10, BezierSize = BezierSegments * 2 - 1;

        readonly float[] m_Curves;

        /// A timeline has at least one key; no key is a size error, not a
        /// negative array length (which the runtime reports as out of memory).
        protected CurveTimeline(int frameCount)
        {
            if (frameCount < 1) throw new ArgumentOutOfRangeException("frameCount", "A timeline needs at least one key.");
            m_Curves = new float[(frameCount - 1) * BezierSize];
        }

        public int FrameCount { get { return m_Curves.Length / BezierSize + 1; } }

        public abstract void Apply(Skeleton skeleton, float lastTime, float time, List<Event> firedEvents, float alpha);

        public void SetLinear(int frameIndex) { m_Curves[frameIndex * BezierSize] = Linear; }
        public void SetStepped(int frameIndex) { m_Curves[frameIndex * BezierSize] = Stepped; }

        /// Samples the cubic from (0, 0) to (1, 1) at t = 0.1 .. 0.9 by
        /// forward differences.
        public void SetCurve(int frameIndex, float cx1, float cy1, float cx2, float cy2)
        {
            float subdiv1 = 1f / BezierSegments, subdiv2 = subdiv1 * subdiv1, subdiv3 = subdiv2 * subdiv1;
            float pre1 = 3 * subdiv1, pre2 = 3 * subdiv2, pre4 = 6 * subdiv2, pre5 = 6 * subdiv3;
            float tmp1x = -cx1 * 2 + cx2, tmp1y = -cy1 * 2 + cy2;
            float tmp2x = (cx1 - cx2) * 3 + 1, tmp2y = (cy1 - cy2) * 3 + 1;
            float dfx = cx1 * pre1 + tmp1x * pre2 + tmp2x * subdiv3, dfy = cy1 * pre1 + tmp1y * pre2 + tmp2y * subdiv3;
            float ddfx = tmp1x * pre4 + tmp2x * pre5, ddfy = tmp1y * pre4 + tmp2y * pre5;
            float dddfx = tmp2x * pre5, dddfy = tmp2y * pre5;
            int i = frameIndex * BezierSize;
            float[] curves = m_Curves;
            curves[i++] = Bezier;
            float x = dfx, y = dfy;
            for (int n = i + BezierSize - 1; i < n; i += 2)
            {
                curves[i] = x;
                curves[i + 1] = y;
                dfx += ddfx;
                dfy += ddfy;
                ddfx += dddfx;
                ddfy += dddfy;
                x += dfx;
                y += dfy;
            }
        }

        public float GetCurvePercent(int frameIndex, float percent)
        {
            float[] curves = m_Curves;
            int i = frameIndex * BezierSize;
            float type = curves[i];
            if (type == Linear) return percent;
            if (type == Stepped) return 0;
            i++;
            float x = 0;
            for (int start = i, n = i + BezierSize - 1; i < n; i += 2)
            {
                x = curves[i];
                if (x >= percent)
                {
                    float prevX, prevY;
                    if (i == start)
                    {
                        prevX = 0;
                        prevY = 0;
                    }
                    else
                    {
                        prevX = curves[i - 2];
                        prevY = curves[i - 1];
                    }
                    return prevY + (curves[i + 1] - prevY) * (percent - prevX) / (x - prevX);
                }
            }
            float y = curves[i - 1];
            return y + (1 - y) * (percent - x) / (1 - x);
        }

        /// The segment fraction of time between the keys at i - stride and i,
        /// clamped to [0, 1] (NaN passes through).
        protected static float SegmentPercent(float[] frames, int i, int stride, float time)
        {
            float frameTime = frames[i];
            float percent = 1 - (time - frameTime) / (frames[i - stride] - frameTime);
            if (percent < 0) percent = 0;
            else if (percent > 1) percent = 1;
            return percent;
        }

        /// Brings an angle difference into [-180, 180].
        protected static float WrapAngle(float amount)
        {
            while (amount > 180) amount -= 360;
            while (amount < -180) amount += 360;
            return amount;
        }
    }
}
