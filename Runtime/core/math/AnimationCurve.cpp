/*
 * Evaluates and edits keyframe curves of floats, vectors and quaternions, with a cubic between
 * neighbouring keys. Evaluate and EvaluateClamped each ask their own cache first; on a miss they
 * find the keys around the time, turn that segment into cubic coefficients and answer from the
 * refilled cache, except that ping-pong is computed directly. They fill these caches although they
 * are const, so evaluating is not a pure read. Code that changes keys or wrap modes has to call
 * InvalidateCache, as the methods here do. An infinite slope on either side of a segment makes it
 * a step that holds the left key's value.
 */
#include "Runtime/core/math/AnimationCurve.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Shorter segments are evaluated as if they were this long: the cubic's
// coefficients divide by the length cubed.
constexpr float kMinimumSegmentLength = 0.0001f;
// Below this a neighbour is too close to give a usable slope.
constexpr float kSmoothTangentMinimumDelta = 0.00001f;

template <class T>
bool AnyComponentInfinite(const T& v)
{
    const float* c = CurveValueTraits<T>::Components(v);
    for (int i = 0; i < CurveValueTraits<T>::kComponents; ++i)
    {
        // Positive infinity is the mark for a step; negative infinity is not taken as one.
        if (c[i] == kInfinity)
            return true;
    }
    return false;
}

// Keys may be out of order (read from a file as they are), so neither search
// assumes the times are partitioned; both stay within [0, count].
template <class Keys>
int FirstKeyAfter(const Keys& keys, int count, float time)
{
    // For sorted keys this is the number of keys at or before the time, and count if no key is
    // later. With keys at 0, 1 and 2, time 1 gives 2.
    int lo = 0;
    int hi = count;
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (keys[static_cast<size_t>(mid)].time > time)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

template <class Keys>
int FirstKeyNotBefore(const Keys& keys, int count, float time)
{
    // Differs from FirstKeyAfter when a key has exactly this time: with keys at 0, 1 and 2, time 1
    // gives 1, the key itself.
    int lo = 0;
    int hi = count;
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (keys[static_cast<size_t>(mid)].time < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
} // namespace

template <class T>
TypedAnimationCurve<T>::TypedAnimationCurve()
    : m_Curve(kMemAnimation), m_PreInfinity(kInternalClamp), m_PostInfinity(kInternalClamp)
{
}

template <class T>
int TypedAnimationCurve<T>::ToInternalWrapMode(int wrapMode)
{
    if (wrapMode == kWrapLoop)
        return kInternalRepeat;
    if (wrapMode == kWrapPingPong)
        return kInternalPingPong;
    // Modes other than loop and ping-pong all become clamp, so ToScriptWrapMode gives them back as
    // clamp forever and not as what was set.
    return kInternalClamp;
}

template <class T>
int TypedAnimationCurve<T>::ToScriptWrapMode(int internalMode)
{
    if (internalMode == kInternalRepeat)
        return kWrapLoop;
    if (internalMode == kInternalClamp)
        return kWrapClampForever;
    // Codes other than the three are evaluated as ping-pong, so they read so.
    return kWrapPingPong;
}

template <class T>
void TypedAnimationCurve<T>::SetPreInfinity(int wrapMode)
{
    m_PreInfinity = ToInternalWrapMode(wrapMode);
    // The cache may hold a span outside the keys that was made under the old mode, such as the
    // clamped one that runs to infinity, and would go on answering from it.
    InvalidateCache();
}

template <class T>
void TypedAnimationCurve<T>::SetPostInfinity(int wrapMode)
{
    m_PostInfinity = ToInternalWrapMode(wrapMode);
    InvalidateCache();
}

template <class T>
std::pair<float, float> TypedAnimationCurve<T>::GetRange() const
{
    // An empty curve gives a range turned inside out, so taking the minimum and maximum with
    // another curve's range leaves that one as it is.
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template <class T>
void TypedAnimationCurve<T>::FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const
{
    const int count = GetKeyCount();
    // The last segment used is a good guess, as times tend to be asked in small steps; just a few
    // keys near it are tried before the binary search.
    const int h = cache.index;
    // A cache filled before the keys were edited in place may point past them.
    if (h >= 0 && h < count)
    {
        if (m_Curve[static_cast<size_t>(h)].time < time)
        {
            // Looks for the first of the next three keys that is later than the time. With keys at
            // 0, 1, 2, 3, index 0 and time 1.5, key 2 is the first later one, so the segment is 1
            // to 2.
            for (int k = 0; k < 3; ++k)
            {
                const int c = h + k + 1;
                if (c < count && m_Curve[static_cast<size_t>(c)].time > time)
                {
                    lhs = h + k;
                    rhs = std::min(c, count - 1);
                    return;
                }
            }
        }
        else
        {
            // Goes back from the cached key itself to the first one not later than the time, so a
            // time exactly on the cached key stays in the segment that starts there.
            for (int k = 0; k < 3; ++k)
            {
                const int i = h - k;
                if (i >= 0 && m_Curve[static_cast<size_t>(i)].time <= time)
                {
                    lhs = i;
                    rhs = std::min(i + 1, count - 1);
                    return;
                }
            }
        }
    }

    const int u = FirstKeyAfter(m_Curve, count, time);
    if (u == 0)
    {
        // Only out-of-order keys or a wrapped time rounded below the first key get
        // here; the first segment serves rather than a key before the array.
        lhs = 0;
        rhs = std::min(1, count - 1);
        return;
    }
    lhs = u - 1;
    // At or after the last key u equals count, and both indices become the last key. Callers must
    // therefore cope with a segment of no length.
    rhs = std::min(u, count - 1);
}

template <class T>
void TypedAnimationCurve<T>::CalculateCacheData(Cache& cache, int lhsIndex, int rhsIndex, float timeOffset) const
{
    typedef CurveValueTraits<T> Traits;
    const KeyframeType& lhs = m_Curve[static_cast<size_t>(lhsIndex)];
    const KeyframeType& rhs = m_Curve[static_cast<size_t>(rhsIndex)];

    cache.index = lhsIndex;
    // The offset moves the segment's span but not its shape, so a repeated curve can be cached at
    // the place where the time was asked.
    cache.time = lhs.time + timeOffset;
    cache.timeEnd = rhs.time + timeOffset;

    // Out-of-order keys give a negative length, which the minimum replaces as well.
    const float dx = std::max(rhs.time - lhs.time, kMinimumSegmentLength);
    // A rotation cannot step in one component and move in the others.
    const bool wholeStep = Traits::kComponents == 4 && (AnyComponentInfinite(lhs.outSlope) || AnyComponentInfinite(rhs.inSlope));

    const float* lhsValue = Traits::Components(lhs.value);
    const float* rhsValue = Traits::Components(rhs.value);
    const float* lhsOut = Traits::Components(lhs.outSlope);
    const float* rhsIn = Traits::Components(rhs.inSlope);
    float* c0 = Traits::Components(cache.coeff[0]);
    float* c1 = Traits::Components(cache.coeff[1]);
    float* c2 = Traits::Components(cache.coeff[2]);
    float* c3 = Traits::Components(cache.coeff[3]);
    for (int i = 0; i < Traits::kComponents; ++i)
    {
        const float m1 = lhsOut[i];
        const float m2 = rhsIn[i];
        // Infinite slopes must not reach the formulas below, where they would give infinite or NaN
        // coefficients. Zeroing the upper three leaves the left value for the whole segment.
        if (wholeStep || m1 == kInfinity || m2 == kInfinity)
        {
            c0[i] = 0.0f;
            c1[i] = 0.0f;
            c2[i] = 0.0f;
            c3[i] = lhsValue[i];
            continue;
        }
        // The cubic is c0 t^3 + c1 t^2 + c2 t + c3, with t counted from the left key. For length
        // 2, values 0 to 4 and flat slopes, c0 = -8 / 4 / 2 = -1 and c1 = 12 / 4 = 3; at t = 2
        // that gives -8 + 12 = 4.
        const float dy = rhsValue[i] - lhsValue[i];
        const float invDxSquared = 1.0f / (dx * dx);
        c0[i] = (dx * m1 + dx * m2 - dy - dy) / (dx * dx) / dx;
        c1[i] = (dy + 2.0f * dy - dx * m1 - dx * m1 - dx * m2) * invDxSquared;
        c2[i] = m1;
        c3[i] = lhsValue[i];
    }
}

template <class T>
void TypedAnimationCurve<T>::GetSegmentCoefficients(int lhs, int rhs, T coeff[4]) const
{
    // A local cache, so asking for coefficients does not disturb the ones used for evaluating.
    // Both indices must be valid keys; they are not checked.
    Cache cache;
    CalculateCacheData(cache, lhs, rhs, 0.0f);
    for (int i = 0; i < 4; ++i)
        coeff[i] = cache.coeff[i];
}

template <class T>
void TypedAnimationCurve<T>::SetConstantCache(Cache& cache, float time, float timeEnd, const T& value)
{
    // The index is left as it was, so the next search between the keys still starts from the last
    // segment found.
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.coeff[0] = CurveValueTraits<T>::Zero();
    cache.coeff[1] = CurveValueTraits<T>::Zero();
    cache.coeff[2] = CurveValueTraits<T>::Zero();
    cache.coeff[3] = value;
}

template <class T>
float TypedAnimationCurve<T>::WrapTime(float time) const
{
    if (m_Curve.empty())
        return time;
    const float begin = m_Curve.front().time;
    const float end = m_Curve.back().time;
    // Both ends belong to the curve here, so the end time stays the end and is not wrapped to the
    // beginning.
    if (time >= begin && time <= end)
        return time;
    if (time < begin && m_PreInfinity == kInternalClamp)
        return begin;
    if (time > end && m_PostInfinity == kInternalClamp)
        return end;

    const int mode = time < begin ? m_PreInfinity : m_PostInfinity;
    const float r = time - begin;
    const float length = end - begin;
    // With keys from 1 to 3, time 3.5 repeats as 1 + 2.5 - 2 * 1 = 1.5. Rounding down and not
    // towards zero makes it work before the first key too: time 0.5 gives 1 - 0.5 + 2 = 2.5.
    if (mode == kInternalRepeat)
        return begin + r - length * std::floor(r / length);
    // One full cycle is there and back, twice the length. With keys from 1 to 3, time 3.5 gives 3
    // - |2.5 - 2| = 2.5, on the way back.
    return begin + length - std::fabs(r - 2.0f * length * std::floor(r / (2.0f * length)) - length);
}

template <>
float TypedAnimationCurve<float>::Evaluate(float time) const
{
    if (m_Cache.Contains(time))
        return m_Cache.Evaluate(time);

    const int count = GetKeyCount();
    if (count == 0)
        return 0.0f;
    // One key gives its value at any time, and the wrapping below never sees a curve of length
    // zero for want of a second key.
    if (count == 1)
        return m_Curve[0].value;

    const float begin = m_Curve[0].time;
    const float end = m_Curve[static_cast<size_t>(count - 1)].time;
    int mode;
    // The end time itself already counts as past the end, so a repeating curve returns its
    // beginning there, unlike WrapTime, which keeps the end.
    if (time >= end)
        mode = m_PostInfinity;
    else if (time < begin)
        mode = m_PreInfinity;
    else
    {
        int lhs, rhs;
        FindIndexForSampling(m_Cache, time, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, 0.0f);
        return m_Cache.Evaluate(time);
    }

    if (mode == kInternalRepeat)
    {
        const float length = end - begin;
        // With keys at 0 and 2, time 5 wraps to 1, so the offset is 4 and the segment is cached as
        // running from 4 to 6.
        const float wrapped = begin + ((time - begin) - length * std::floor((time - begin) / length));
        int lhs, rhs;
        FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
        // Shifted so the cache answers for the repetition time lies in.
        CalculateCacheData(m_Cache, lhs, rhs, time - wrapped);
        return m_Cache.Evaluate(time);
    }
    if (mode == kInternalClamp)
    {
        // Past the end a single span to infinity serves. Before the beginning the span starts 1000
        // below the asked time, so somewhat earlier times are still answered from the cache.
        if (time >= end)
            SetConstantCache(m_Cache, end, kInfinity, m_Curve[static_cast<size_t>(count - 1)].value);
        else
            SetConstantCache(m_Cache, time - 1000.0f, begin, m_Curve[0].value);
        return m_Cache.coeff[3];
    }

    // Ping-pong runs backwards every other repetition, which one cubic in t
    // cannot follow, so it is evaluated directly and leaves the cache alone.
    const float wrapped = WrapTime(time);
    int lhsIndex, rhsIndex;
    // The cache serves here just as a hint for the search; it is passed as const and not refilled.
    FindIndexForSampling(m_Cache, wrapped, lhsIndex, rhsIndex);
    const KeyframeType& lhs = m_Curve[static_cast<size_t>(lhsIndex)];
    const KeyframeType& rhs = m_Curve[static_cast<size_t>(rhsIndex)];
    if (lhs.outSlope == kInfinity || rhs.inSlope == kInfinity)
        return lhs.value;

    const float dx = rhs.time - lhs.time;
    float u, s1, s2;
    // Happens when the wrapped time is on the last key, where both indices are the same; the
    // position would otherwise be 0 / 0. With u at 0 the result is the left value.
    if (dx == 0.0f)
    {
        u = 0.0f;
        s1 = 0.0f;
        s2 = 0.0f;
    }
    else
    {
        // The position now runs from 0 to 1 across the segment, so the slopes are multiplied by
        // its length to match.
        u = (wrapped - lhs.time) / dx;
        s1 = dx * lhs.outSlope;
        s2 = dx * rhs.inSlope;
    }
    const float u2 = u * u;
    const float u3 = u2 * u;
    return lhs.value * (2.0f * u3 - 3.0f * u2 + 1.0f) + s1 * (u3 - 2.0f * u2 + u) + s2 * (u3 - u2) +
           rhs.value * (3.0f * u2 - 2.0f * u3);
}

template <class T>
T TypedAnimationCurve<T>::EvaluateClamped(float time) const
{
    // Uses a cache of its own, because outside the keys this method clamps whatever the wrap modes
    // say, and a span shared with Evaluate would give one of them the wrong answer.
    if (m_ClampCache.Contains(time))
        return m_ClampCache.Evaluate(time);

    const int count = GetKeyCount();
    if (count == 0)
        return CurveValueTraits<T>::Zero();

    const KeyframeType& first = m_Curve[0];
    const KeyframeType& last = m_Curve[static_cast<size_t>(count - 1)];
    if (time > last.time)
        SetConstantCache(m_ClampCache, last.time, kInfinity, last.value);
    else if (time < first.time)
        SetConstantCache(m_ClampCache, time - 1000.0f, first.time, first.value);
    else
    {
        // A time exactly on the last key also comes here and gets that key on both sides, which
        // yields its value.
        int lhs, rhs;
        FindIndexForSampling(m_ClampCache, time, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return m_ClampCache.Evaluate(time);
}

template <class T>
int TypedAnimationCurve<T>::AddKey(const KeyframeType& key)
{
    InvalidateCache();
    const int count = GetKeyCount();
    const int i = FirstKeyNotBefore(m_Curve, count, key.time);
    // Times are compared exactly: a key at a time already taken is refused with -1 and the
    // existing key is kept.
    if (i < count && m_Curve[static_cast<size_t>(i)].time == key.time)
        return -1;
    // Inserting before the first key that is not earlier keeps sorted keys sorted.
    m_Curve.insert(m_Curve.begin() + i, key);
    return i;
}

template <class T>
int TypedAnimationCurve<T>::RemoveKeys(int first, int last)
{
    InvalidateCache();
    const int count = GetKeyCount();
    if (first < 0 || last > count || first > last)
    {
        ErrorString(FormatString("Removing keys %d to %d of a curve with %d keys; the range is cut to the keys.", first,
                                 last, count));
        // The range takes in first and leaves out last. First must be cut before last, whose lower
        // limit it is: with five keys, 4 to 2 becomes 4 to 4 and removes nothing.
        first = std::clamp(first, 0, count);
        last = std::clamp(last, first, count);
    }
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    return GetKeyCount();
}

template <class T>
void TypedAnimationCurve<T>::Assign(const KeyframeType* begin, const KeyframeType* end)
{
    // Takes the keys as they are, without sorting them or dropping equal times as AddKey would;
    // the searches are written to stay in bounds for such keys.
    m_Curve.assign(begin, end);
    InvalidateCache();
}

template <class T>
int TypedAnimationCurve<T>::FindIndex(float time) const
{
    // A negative hint is no hint, so this goes straight to the binary search.
    return FindIndex(-1, time);
}

template <class T>
int TypedAnimationCurve<T>::FindIndex(int hint, float time) const
{
    const int count = GetKeyCount();
    // Times on the first or last key count as outside too, so -1 means "not strictly between the
    // ends" as well as "fewer than two keys".
    if (count < 2 || time <= m_Curve[0].time || time >= m_Curve[static_cast<size_t>(count - 1)].time)
        return -1;

    if (hint >= 0 && hint < count)
    {
        // The hint is used only if three more keys exist on the side to be searched, so the
        // offsets need no further bounds check.
        const auto keyTime = [this, hint](int offset) { return m_Curve[static_cast<size_t>(hint + offset)].time; };
        if (keyTime(0) < time)
        {
            if (hint + 3 < count)
            {
                for (int k = 1; k <= 3; ++k)
                {
                    if (keyTime(k) > time)
                        return hint + k - 1;
                }
            }
        }
        else if (hint - 3 >= 0)
        {
            for (int k = 1; k <= 3; ++k)
            {
                if (keyTime(-k) < time)
                    return hint - k;
            }
        }
    }

    // A time equal to a key's gets the segment that ends there: with keys at 0, 1 and 2, time 1
    // gives 0.
    const int index = FirstKeyNotBefore(m_Curve, count, time) - 1;
    // Keeps both the index and the one after it on valid keys, even when out-of-order times
    // mislead the search.
    return std::max(std::min(index, count - 2), 0);
}

template <class T>
void TypedAnimationCurve<T>::ScaleTime(float factor)
{
    for (KeyframeType& key : m_Curve)
    {
        key.time *= factor;
        // A slope is value per time, so stretching time by 2 turns a slope of 3 into 1.5. An
        // infinite slope stays infinite under a positive factor, which keeps steps as steps. The
        // factor must be above zero: a negative one would turn the key order round.
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    InvalidateCache();
}

template <class T>
void SmoothTangents(TypedAnimationCurve<T>& curve, int index, float bias)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    if (index < 0 || index >= count)
    {
        ErrorString(FormatString("Smoothing the tangents of key %d of a curve with %d keys.", index, count));
        return;
    }

    typedef typename TypedAnimationCurve<T>::KeyframeType KeyframeType;
    const auto slopeBetween = [&curve](int left, int right) {
        const KeyframeType& l = curve.GetKey(left);
        const KeyframeType& r = curve.GetKey(right);
        return (r.value - l.value) / (r.time - l.time);
    };

    T slope;
    // An end key has one neighbour, so its slope is that of the single segment and the bias has no
    // effect.
    if (index == 0)
        slope = slopeBetween(0, 1);
    else if (index == count - 1)
        slope = slopeBetween(index - 1, index);
    else
    {
        const float timeLeft = curve.GetKey(index).time - curve.GetKey(index - 1).time;
        const float timeRight = curve.GetKey(index + 1).time - curve.GetKey(index).time;
        // A neighbour that is too close counts as slope zero but keeps its weight: with the right
        // slope 4 and no bias the result is 2, not 4.
        const T left = std::fabs(timeLeft) > kSmoothTangentMinimumDelta ? slopeBetween(index - 1, index)
                                                                        : CurveValueTraits<T>::Zero();
        const T right = std::fabs(timeRight) > kSmoothTangentMinimumDelta ? slopeBetween(index, index + 1)
                                                                          : CurveValueTraits<T>::Zero();
        // Bias 0 takes the mean, so slopes 2 and 4 give 3; bias 1 takes the left slope alone and
        // -1 the right one.
        slope = left * ((1.0f + bias) * 0.5f) + right * ((1.0f - bias) * 0.5f);
    }

    KeyframeType& key = curve.GetKey(index);
    // The same slope on both sides lets the curve pass without a kink, and it replaces an infinite
    // slope that made a step.
    key.inSlope = slope;
    key.outSlope = slope;
    // The key was changed through a reference, which the curve cannot notice by itself.
    curve.InvalidateCache();
}

namespace
{
template <class T>
void StepPerComponent(const TypedKeyframe<T>& lhs, const TypedKeyframe<T>& rhs, T& value, bool toInfinity)
{
    typedef CurveValueTraits<T> Traits;
    const float* lhsOut = Traits::Components(lhs.outSlope);
    const float* rhsIn = Traits::Components(rhs.inSlope);
    const float* lhsValue = Traits::Components(lhs.value);
    float* out = Traits::Components(value);
    for (int i = 0; i < Traits::kComponents; ++i)
    {
        // Components without a step keep what the caller put in, so the interpolated value must be
        // in place before this runs.
        if (lhsOut[i] == kInfinity || rhsIn[i] == kInfinity)
            out[i] = toInfinity ? kInfinity : lhsValue[i];
    }
}
} // namespace

void HandleSteppedCurve(const TypedKeyframe<float>& lhs, const TypedKeyframe<float>& rhs, float& value)
{
    StepPerComponent(lhs, rhs, value, false);
}

void HandleSteppedCurve(const TypedKeyframe<Vector3f>& lhs, const TypedKeyframe<Vector3f>& rhs, Vector3f& value)
{
    StepPerComponent(lhs, rhs, value, false);
}

void HandleSteppedCurve(const TypedKeyframe<Quaternionf>& lhs, const TypedKeyframe<Quaternionf>& rhs,
                        Quaternionf& value)
{
    // A rotation steps as a whole, as in CalculateCacheData: one infinite component is enough to
    // take the left value entirely.
    if (AnyComponentInfinite(lhs.outSlope) || AnyComponentInfinite(rhs.inSlope))
        value = lhs.value;
}

void HandleSteppedTangent(const TypedKeyframe<float>& lhs, const TypedKeyframe<float>& rhs, float& tangent)
{
    StepPerComponent(lhs, rhs, tangent, true);
}

void HandleSteppedTangent(const TypedKeyframe<Vector3f>& lhs, const TypedKeyframe<Vector3f>& rhs, Vector3f& tangent)
{
    StepPerComponent(lhs, rhs, tangent, true);
}

void HandleSteppedTangent(const TypedKeyframe<Quaternionf>& lhs, const TypedKeyframe<Quaternionf>& rhs,
                          Quaternionf& tangent)
{
    // The tangent is marked per component even for a rotation, unlike its value above.
    StepPerComponent(lhs, rhs, tangent, true);
}

// The template bodies are in this source file, so another value type needs its own lines here and
// below, or its users fail to link.
template class TypedAnimationCurve<float>;
template class TypedAnimationCurve<Vector3f>;
template class TypedAnimationCurve<Quaternionf>;

template void SmoothTangents(TypedAnimationCurve<float>&, int, float);
template void SmoothTangents(TypedAnimationCurve<Vector3f>&, int, float);
template void SmoothTangents(TypedAnimationCurve<Quaternionf>&, int, float);
