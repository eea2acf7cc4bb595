using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Scalar math helpers. No state: every member is a pure function of its
    /// arguments, except the SmoothDamp forms that read the frame time.
    public struct Mathf
    {
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Sin(float f) { return (float)Math.Sin(f); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Cos(float f) { return (float)Math.Cos(f); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Tan(float f) { return (float)Math.Tan(f); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Asin(float f) { return (float)Math.Asin(f); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Acos(float f) { return (float)Math.Acos(f); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Atan(float f) { return (float)Math.Atan(f); }
        /// The angle of the point (x, y); y comes first.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Atan2(float y, float x) { return (float)Math.Atan2(y, x); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Sqrt(float f) { return (float)Math.Sqrt(f); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Pow(float f, float p) { return (float)Math.Pow(f, p); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Exp(float power) { return (float)Math.Exp(power); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Log(float f) { return (float)Math.Log(f); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Log10(float f) { return (float)Math.Log10(f); }

        /// The logarithm of f to the base p; never -0.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Log(float f, float p)
        {
            float result = (float)(Math.Log(f) / Math.Log(p));
            return result == 0f ? 0f : result;
        }

        /// floor(f), plus 1 when that differs from f.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Ceil(float f)
        {
            double floor = Math.Floor(f);
            return (float)(floor != f ? floor + 1.0 : floor);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Floor(float f) { return (float)Math.Floor(f); }
        /// Halves go to the even neighbour.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Round(float f) { return (float)Math.Round(f); }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static int CeilToInt(float f) { return SaturateToInt(Math.Ceiling(f)); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static int FloorToInt(float f) { return SaturateToInt(Math.Floor(f)); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static int RoundToInt(float f) { return SaturateToInt(Math.Round(f)); }

        /// Out-of-range values give the nearest limit and NaN gives 0: the
        /// processor's own conversion would give the most negative int for all.
        static int SaturateToInt(double value)
        {
            if (value >= 2147483647.0)
                return int.MaxValue;
            if (value <= -2147483648.0)
                return int.MinValue;
            if (double.IsNaN(value))
                return 0;
            return (int)value;
        }

        /// -0 and NaN come back unchanged.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Abs(float f) { return f < 0f ? -f : f; }
        /// Raises OverflowException for int.MinValue.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static int Abs(int value) { return Math.Abs(value); }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Min(float a, float b) { return a < b ? a : b; }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static int Min(int a, int b) { return a < b ? a : b; }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Max(float a, float b) { return a > b ? a : b; }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static int Max(int a, int b) { return a > b ? a : b; }

        /// 0 for no values.
        public static float Min(params float[] values)
        {
            int count = values.Length;
            if (count == 0)
                return 0f;
            float min = values[0];
            for (int i = 1; i < count; i++)
                if (values[i] < min)
                    min = values[i];
            return min;
        }

        public static int Min(params int[] values)
        {
            int count = values.Length;
            if (count == 0)
                return 0;
            int min = values[0];
            for (int i = 1; i < count; i++)
                if (values[i] < min)
                    min = values[i];
            return min;
        }

        public static float Max(params float[] values)
        {
            int count = values.Length;
            if (count == 0)
                return 0f;
            float max = values[0];
            for (int i = 1; i < count; i++)
                if (values[i] > max)
                    max = values[i];
            return max;
        }

        public static int Max(params int[] values)
        {
            int count = values.Length;
            if (count == 0)
                return 0;
            int max = values[0];
            for (int i = 1; i < count; i++)
                if (values[i] > max)
                    max = values[i];
            return max;
        }

        /// 1 for zero (either sign), -1 below zero and for NaN.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Sign(float f) { return f >= 0f ? 1f : -1f; }

        /// min is tested first.
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        /// NaN comes back unchanged.
        public static float Clamp01(float value)
        {
            if (value < 0f)
                return 0f;
            if (value > 1f)
                return 1f;
            return value;
        }

        /// Within a millionth of the larger magnitude, never tighter than
        /// eight times the smallest normal float.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static bool Approximately(float a, float b)
        {
            return Abs(b - a) < Max(1E-06f * Max(Abs(a), Abs(b)), 9.403955E-38f);
        }

        /// t is clamped to 0..1.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Lerp(float a, float b, float t)
        {
            return a + (b - a) * Clamp01(t);
        }

        /// Where value lies between from and to, clamped to 0..1; 0 when the
        /// bounds are equal.
        public static float InverseLerp(float from, float to, float value)
        {
            if (from < to)
            {
                if (value < from)
                    return 0f;
                if (value > to)
                    return 1f;
                value -= from;
                value /= to - from;
                return value;
            }
            if (from > to)
            {
                if (value < to)
                    return 1f;
                if (value > from)
                    return 0f;
                return 1f - (value - to) / (from - to);
            }
            return 0f;
        }

        /// Along the shorter arc; angles in degrees.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float LerpAngle(float a, float b, float t)
        {
            float delta = Repeat(b - a, 360f);
            if (delta > 180f)
                delta -= 360f;
            return a + delta * Clamp01(t);
        }

        /// The signed shortest difference in degrees, in (-180, 180].
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float DeltaAngle(float current, float target)
        {
            float delta = Repeat(target - current, 360f);
            if (delta > 180f)
                delta -= 360f;
            return delta;
        }

        /// A negative maxDelta moves away from target.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float MoveTowards(float current, float target, float maxDelta)
        {
            if (maxDelta >= Abs(target - current))
                return target;
            return current + Sign(target - current) * maxDelta;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float MoveTowardsAngle(float current, float target, float maxDelta)
        {
            target = current + DeltaAngle(current, target);
            return MoveTowards(current, target, maxDelta);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float SmoothStep(float from, float to, float t)
        {
            t = Clamp01(t);
            t = -2f * t * t * t + 3f * t * t;
            return to * t + from * (1f - t);
        }

        /// The power curve on the magnitude relative to absmax; the sign is kept.
        public static float Gamma(float value, float absmax, float gamma)
        {
            bool negative = value < 0f;
            float absval = Abs(value);
            if (absval > absmax)
                return negative ? -absval : absval;
            float result = Pow(absval / absmax, gamma) * absmax;
            return negative ? -result : result;
        }

        /// t wrapped into [0, length) for a positive length.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Repeat(float t, float length)
        {
            return t - Floor(t / length) * length;
        }

        /// t bounced between 0 and length.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float PingPong(float t, float length)
        {
            t = Repeat(t, length * 2f);
            return length - Abs(t - length);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        /// One step of a critically damped spring towards target; never
        /// carries the value past it.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2f / smoothTime;
            float x = omega * deltaTime;
            // A rational approximation of exp(-x), good for the usual steps.
            float e = 1f / (1f + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = current - target;
            float originalTo = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            currentVelocity = (currentVelocity - omega * temp) * e;
            float output = target + (change + temp) * e;
            if (originalTo - current > 0f == output > originalTo)
            {
                output = originalTo;
                currentVelocity = (output - originalTo) / deltaTime;
            }
            return output;
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity,
                                   Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        /// SmoothDamp towards the target taken along the shorter arc.
        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed, float deltaTime)
        {
            target = current + DeltaAngle(current, target);
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, deltaTime);
        }

        /// False, result untouched, for parallel lines.
        public static bool LineIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            float bx = p2.x - p1.x;
            float by = p2.y - p1.y;
            float dx = p4.x - p3.x;
            float dy = p4.y - p3.y;
            float denominator = bx * dy - by * dx;
            if (denominator == 0f)
                return false;
            float cx = p3.x - p1.x;
            float cy = p3.y - p1.y;
            float t = (cx * dy - cy * dx) / denominator;
            result = new Vector2(p1.x + t * bx, p1.y + t * by);
            return true;
        }

        /// False, result untouched, unless the point lies on both segments
        /// (their ends included).
        public static bool LineSegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            float bx = p2.x - p1.x;
            float by = p2.y - p1.y;
            float dx = p4.x - p3.x;
            float dy = p4.y - p3.y;
            float denominator = bx * dy - by * dx;
            if (denominator == 0f)
                return false;
            float cx = p3.x - p1.x;
            float cy = p3.y - p1.y;
            float t = (cx * dy - cy * dx) / denominator;
            if (t < 0f || t > 1f)
                return false;
            float u = (cx * by - cy * bx) / denominator;
            if (u < 0f || u > 1f)
                return false;
            result = new Vector2(p1.x + t * bx, p1.y + t * by);
            return true;
        }

        /// The power of two nearest to value, the larger on a tie; 0 for 0
        /// and negative values.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ClosestPowerOfTwo(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GammaToLinearSpace(float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float LinearToGammaSpace(float value);

        /// True for 0 too.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsPowerOfTwo(int value);

        /// The smallest power of two at or above value; 0 for 0 and negative values.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NextPowerOfTwo(int value);

        /// Gradient noise in the plane, about 0..1; mirrored at both axes.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float PerlinNoise(float x, float y);
    }
}
