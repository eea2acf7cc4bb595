/*
 * Cuts, closes and merges keyed curves whose values are floats, vectors or quaternions.
 * CopyClipCurveRange drives the cutting: each curve goes through CutCurve, then optionally
 * AddLoopFrame, and rotations finally have the sign of their last key matched. SetCurveComponent
 * works separately, bringing a float curve and a vector curve to common key times before writing
 * one component. Both paths rely on keys sorted by time and on InterpolateKey for keys that fall
 * between existing ones. Code that writes keys in place must invalidate the curve's cache
 * afterwards.
 */
#include "Runtime/animation/clips/CurveEditing.h"

#include "Runtime/animation/clips/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace
{
// Serves twice in CutCurve: as the narrowest range worth cutting and as the distance at which an
// existing key is taken instead of an interpolated one.
constexpr float kCutTolerance = 0.001f;
constexpr float kTangentTimeMinimum = 0.00001f;
// Keys of the two curves closer than this count as the same key in SetCurveComponent.
constexpr float kComponentTimeTolerance = 0.000002f;

template <class T>
using Traits = CurveValueTraits<T>;

/// The first key not before time, or the last key; then the nearer of it
/// and its predecessor (ties to the predecessor).
template <class T>
int NearestKey(const TypedAnimationCurve<T>& curve, float time)
{
    const int count = curve.GetKeyCount();
    int low = 0;
    int high = count;
    // Binary search for the first key at or after time. With keys at 0, 1, 2 and time 1.4 it ends
    // at low = 2; key 1 is 0.4 away and key 2 is 0.6, so the result is 1.
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (curve.GetKey(middle).time < time)
            low = middle + 1;
        else
            high = middle;
    }
    // An empty curve would give -1 here; both callers have made sure of at least two keys.
    if (low >= count)
        return count - 1;
    if (low > 0 && std::fabs(time - curve.GetKey(low - 1).time) <= std::fabs(curve.GetKey(low).time - time))
        return low - 1;
    return low;
}

/// The key interpolated in the segment that holds time; outside the keys the
/// end segment, which holds the end key's value flat.
template <class T>
TypedKeyframe<T> KeyAt(const TypedAnimationCurve<T>& curve, float time)
{
    int segment = curve.FindIndex(time);
    // Needs at least two keys. Past the end of three keys this picks segment 1, between keys 1 and
    // 2.
    if (segment < 0)
        segment = time <= curve.GetKey(0).time ? 0 : curve.GetKeyCount() - 2;
    return InterpolateKey(curve.GetKey(segment), curve.GetKey(segment + 1), time);
}

template <class T>
T SlopeGuarded(const TypedKeyframe<T>& left, const TypedKeyframe<T>& right)
{
    const float dt = right.time - left.time;
    // Keys at practically the same time would divide by almost zero, so they count as flat.
    if (std::fabs(dt) <= kTangentTimeMinimum)
        return Traits<T>::Zero();
    return (right.value - left.value) / dt;
}
} // namespace

// Evaluates the cubic Hermite segment one float component at a time, so a quaternion result is not
// normalized here. The new key gets the curve's own slope on both sides, which lets it split a
// smooth segment without changing its shape.
template <class T>
TypedKeyframe<T> InterpolateKey(const TypedKeyframe<T>& k0, const TypedKeyframe<T>& k1, float time)
{
    const float d = k1.time - k0.time;
    const float s = (time - k0.time) / d;
    // The small margin lets a time that rounding pushed just past an end still get the segment's
    // slope instead of a flat key.
    if (s < -0.00001f)
        return TypedKeyframe<T>(time, k0.value);
    if (s > 1.00001f)
        return TypedKeyframe<T>(time, k1.value);

    const float s2 = s * s;
    const float s3 = s2 * s;
    T value;
    T slope;
    const float* y0 = Traits<T>::Components(k0.value);
    const float* y1 = Traits<T>::Components(k1.value);
    const float* out0 = Traits<T>::Components(k0.outSlope);
    const float* in1 = Traits<T>::Components(k1.inSlope);
    float* v = Traits<T>::Components(value);
    float* m = Traits<T>::Components(slope);
    for (int c = 0; c < Traits<T>::kComponents; ++c)
    {
        // Slopes are per unit of time, so d scales them to the 0..1 segment. With values 0 and 1,
        // zero slopes, d = 2 and s = 0.5, the value is 0.5 and the slope (3 - 1.5) / 2 = 0.75.
        v[c] = y0[c] * (2.0f * s3 - 3.0f * s2 + 1.0f) + d * out0[c] * (s3 - 2.0f * s2 + s) +
               d * in1[c] * (s3 - s2) + y1[c] * (3.0f * s2 - 2.0f * s3);
        // A segment of almost no length gets a fixed steep slope instead of the division.
        if (d > 1.7453293e-7f)
            m[c] = (y1[c] * (6.0f * s - 6.0f * s2) + y0[c] * (6.0f * s2 - 6.0f * s) +
                    d * out0[c] * (3.0f * s2 - 4.0f * s + 1.0f) + d * in1[c] * (3.0f * s2 - 2.0f * s)) /
                   d;
        else
            m[c] = 5729578.0f;
    }
    // These take the computed value and slope and may replace them, so they must come after the
    // loop.
    HandleSteppedCurve(k0, k1, value);
    HandleSteppedTangent(k0, k1, slope);
    return TypedKeyframe<T>(time, value, slope, slope);
}

// Builds the result in a separate container: a start key, the source keys strictly between, and an
// end key. The caller passes start no later than end, as CopyClipCurveRange does.
template <class T>
bool CutCurve(const TypedAnimationCurve<T>& source, TypedAnimationCurve<T>& destination, float start, float end)
{
    const int count = source.GetKeyCount();
    if (count < 2)
        return false;
    const float first = source.GetKey(0).time;
    const float last = source.GetKey(count - 1).time;
    // A range wholly before or after the keys clamps to a single point and is rejected by the
    // width test.
    const float s = std::clamp(start, first, last);
    const float e = std::clamp(end, first, last);
    if (std::fabs(s - e) < kCutTolerance)
        return false;

    // i becomes the first inner key to copy and j the one after the last. With keys at 0, 1, 2, 3
    // and the range 0.4 to 2.6, i moves from 0 to 1 and j is 3, so keys 1 and 2 are copied and the
    // result lies at 0, 0.6, 1.6 and 2.2.
    int i = NearestKey(source, s);
    int j = NearestKey(source, e);
    typename TypedAnimationCurve<T>::KeyframeContainer keys(kMemAnimation);
    if (std::fabs(s - source.GetKey(i).time) < kCutTolerance)
    {
        // The existing key keeps its own slopes and exact time; stepping past it avoids a
        // duplicate.
        keys.push_back(source.GetKey(i));
        ++i;
    }
    else
    {
        keys.push_back(KeyAt(source, s));
        // The nearest key may lie before the cut and must then be left out.
        if (s > source.GetKey(i).time)
            ++i;
    }
    TypedKeyframe<T> endKey;
    if (std::fabs(e - source.GetKey(j).time) < kCutTolerance)
        endKey = source.GetKey(j);
    else
    {
        endKey = KeyAt(source, e);
        // The nearest key lies inside the range, so the bound moves past it to include it.
        if (e > source.GetKey(j).time)
            ++j;
    }
    for (int k = i; k < j; ++k)
        keys.push_back(source.GetKey(k));
    keys.push_back(endKey);
    // The shift uses the requested start, not the clamped one. Keys from 1 to 3 cut to 0..2
    // therefore begin at 1, and the empty lead is preserved.
    for (TypedKeyframe<T>& key : keys)
        key.time -= start;
    destination.Assign(keys.begin(), keys.end());
    destination.InvalidateCache();
    return true;
}

// Blends the slopes to the two neighbours. Weight 0 averages them, -1 takes the slope to the next
// key alone and 1 the slope from the previous one. An index outside the curve changes nothing.
template <class T>
void CalculateSmoothTangentLoop(TypedAnimationCurve<T>& curve, int index, float weight)
{
    const int count = curve.GetKeyCount();
    if (count < 2 || index < 0 || index >= count)
        return;
    // Key 0's predecessor is key n - 2 (key n - 1 repeats key 0); key n - 1's
    // successor is key 1. Times wrap by the curve's length.
    const float length = curve.GetKey(count - 1).time - curve.GetKey(0).time;
    // Copies, because their times are shifted without touching the curve. With keys at 0, 1 and 3,
    // key 0 sees its predecessor at 1 - 3 = -2 and key 2 sees its successor at 1 + 3 = 4.
    TypedKeyframe<T> previous = index == 0 ? curve.GetKey(count - 2) : curve.GetKey(index - 1);
    TypedKeyframe<T> next = index == count - 1 ? curve.GetKey(1) : curve.GetKey(index + 1);
    if (index == 0)
        previous.time -= length;
    if (index == count - 1)
        next.time += length;
    const TypedKeyframe<T>& key = curve.GetKey(index);
    const T slopeNext = SlopeGuarded(key, next);
    const T slopePrevious = SlopeGuarded(previous, key);
    const T slope = slopeNext * (0.5f * (1.0f - weight)) + slopePrevious * (0.5f * (1.0f + weight));
    TypedKeyframe<T>& target = curve.GetKey(index);
    target.inSlope = slope;
    target.outSlope = slope;
    curve.InvalidateCache();
}

template <class T>
void AddLoopFrame(TypedAnimationCurve<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    // Taken by value, since AddKey changes the key storage the reference would point into.
    const TypedKeyframe<T> first = curve.GetKey(0);
    // time should lie after the last key; the slopes given here are replaced when the last key is
    // smoothed below.
    curve.AddKey(TypedKeyframe<T>(time, first.value, first.outSlope, first.outSlope));
    CalculateSmoothTangentLoop(curve, 0, 0.0f);
    CalculateSmoothTangentLoop(curve, curve.GetKeyCount() - 1, 0.0f);
}

// Works in two passes: first vectorCurve gains a key wherever curve has one, then the component is
// written on all its keys. The other components keep their shape because added keys are
// interpolated from vectorCurve itself.
template <class T>
void SetCurveComponent(const AnimationCurve& curve, int component, TypedAnimationCurve<T>& vectorCurve)
{
    if (component < 0 || component >= Traits<T>::kComponents)
        return;
    // Component 0 alone decides the infinity modes, so merging the others does not overwrite them.
    if (component == 0)
    {
        vectorCurve.SetPreInfinity(curve.GetPreInfinity());
        vectorCurve.SetPostInfinity(curve.GetPostInfinity());
    }
    const int floatKeys = curve.GetKeyCount();
    // With no keys to merge, the float keys are taken over directly and the other components'
    // values start at zero.
    if (vectorCurve.GetKeyCount() == 0)
    {
        for (int k = 0; k < floatKeys; ++k)
        {
            const Keyframe& source = curve.GetKey(k);
            TypedKeyframe<T> key(source.time, Traits<T>::Zero());
            Traits<T>::Components(key.value)[component] = source.value;
            Traits<T>::Components(key.inSlope)[component] = source.inSlope;
            Traits<T>::Components(key.outSlope)[component] = source.outSlope;
            vectorCurve.AddKey(key);
        }
        vectorCurve.InvalidateCache();
        return;
    }

    for (int k = 0; k < floatKeys; ++k)
    {
        const float time = curve.GetKey(k).time;
        // One key has no segment to interpolate in, so it is repeated at the new time.
        if (vectorCurve.GetKeyCount() < 2)
        {
            TypedKeyframe<T> copy = vectorCurve.GetKey(0);
            copy.time = time;
            vectorCurve.AddKey(copy);
            continue;
        }
        int segment = vectorCurve.FindIndex(time);
        if (segment < 0)
            segment = time <= vectorCurve.GetKey(0).time ? 0 : vectorCurve.GetKeyCount() - 2;
        const TypedKeyframe<T>& left = vectorCurve.GetKey(segment);
        const TypedKeyframe<T>& right = vectorCurve.GetKey(segment + 1);
        if (std::fabs(left.time - time) > kComponentTimeTolerance &&
            std::fabs(right.time - time) > kComponentTimeTolerance)
            vectorCurve.AddKey(InterpolateKey(left, right, time));
    }

    for (int k = 0; k < vectorCurve.GetKeyCount(); ++k)
    {
        TypedKeyframe<T>& key = vectorCurve.GetKey(k);
        float value = 0.0f;
        float inSlope = 0.0f;
        float outSlope = 0.0f;
        // Without float keys the component becomes zero, with one it becomes constant and flat.
        if (floatKeys == 1)
            value = curve.GetKey(0).value;
        else if (floatKeys > 1)
        {
            // A matching key is used as it is because its in and out slopes may differ, while an
            // interpolated key has one slope for both.
            const int nearest = NearestKey(curve, key.time);
            const Keyframe source = std::fabs(curve.GetKey(nearest).time - key.time) <= kComponentTimeTolerance
                                        ? curve.GetKey(nearest)
                                        : KeyAt(curve, key.time);
            value = source.value;
            inSlope = source.inSlope;
            outSlope = source.outSlope;
        }
        Traits<T>::Components(key.value)[component] = value;
        Traits<T>::Components(key.inSlope)[component] = inSlope;
        Traits<T>::Components(key.outSlope)[component] = outSlope;
    }
    vectorCurve.InvalidateCache();
}

void EnsureQuaternionContinuity(AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    // Opposite quaternions describe the same rotation, but blending their components across a sign
    // change passes near zero. Starting from the last key aligns the first key with it, as a loop
    // needs.
    Quaternionf reference = curve.GetKey(count - 1).value;
    for (int k = 0; k < count; ++k)
    {
        Quaternionf& value = curve.GetKey(k).value;
        if (Dot(reference, value) < 0.0f)
            value = -value;
        reference = value;
    }
    // Smoothing waits until the signs are final: negating a value leaves its slopes behind, and
    // each slope depends on the neighbours.
    for (int k = 0; k < count; ++k)
        CalculateSmoothTangent(curve, k, 0.0f);
}

// Meant for use after AddLoopFrame: the added key repeats key 0, whose sign may oppose the key now
// before it. The last key's slopes are then computed again from the corrected value.
void EnsureQuaternionContinuityOfLastKey(AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    Quaternionf& last = curve.GetKey(count - 1).value;
    if (Dot(curve.GetKey(count - 2).value, last) < 0.0f)
        last = -last;
    CalculateSmoothTangentLoop(curve, count - 1, 0.0f);
}

namespace
{
template <class Record, class Curve>
void CopyRange(const std::vector<Record>& source, std::vector<Record>& destination, float start, float end,
               bool loopFrame, float frame, void (*afterLoop)(Curve&))
{
    // source and destination must be different vectors, since push_back could invalidate this
    // iteration.
    for (const Record& record : source)
    {
        Curve cut;
        if (!CutCurve(record.curve, cut, start, end))
            continue;
        // Copying the record carries its other fields along; the curve is then replaced by the cut
        // one.
        Record copy = record;
        copy.curve = cut;
        // The script coding's 1, which both ends read as clamp.
        copy.curve.SetPreInfinity(1);
        copy.curve.SetPostInfinity(1);
        if (loopFrame)
        {
            // The cut already begins at the range's start, so the loop time is relative. At 30
            // samples per second a range from 1 to 2 closes at 1 + 1/30.
            AddLoopFrame(copy.curve, frame + (end - start));
            if (afterLoop != nullptr)
                afterLoop(copy.curve);
        }
        destination.push_back(std::move(copy));
    }
}
} // namespace

void CopyClipCurveRange(const AnimationClip& source, AnimationClip& destination, float a, float b, bool loopFrame)
{
    const float start = std::min(a, b);
    const float end = std::max(a, b);
    // Used just for the loop key; the sample rate must not be zero.
    const float frame = 1.0f / source.GetSampleRate();
    CopyRange<QuaternionCurve, AnimationCurveQuat>(source.GetRotationCurves(), destination.GetRotationCurves(), start,
                                                   end, loopFrame, frame, &EnsureQuaternionContinuityOfLastKey);
    CopyRange<Vector3Curve, AnimationCurveVec3>(source.GetPositionCurves(), destination.GetPositionCurves(), start,
                                                end, loopFrame, frame, nullptr);
    CopyRange<Vector3Curve, AnimationCurveVec3>(source.GetScaleCurves(), destination.GetScaleCurves(), start, end,
                                                loopFrame, frame, nullptr);
    CopyRange<FloatCurve, AnimationCurve>(source.GetFloatCurves(), destination.GetFloatCurves(), start, end,
                                          loopFrame, frame, nullptr);
}

// The template bodies are in this source file, so other files can link only to the types
// instantiated here. A new value type needs its own line.
#define VELTO_CURVE_EDITING(T)                                                                                 \
    template TypedKeyframe<T> InterpolateKey(const TypedKeyframe<T>&, const TypedKeyframe<T>&, float);         \
    template bool CutCurve(const TypedAnimationCurve<T>&, TypedAnimationCurve<T>&, float, float);              \
    template void AddLoopFrame(TypedAnimationCurve<T>&, float);                                                \
    template void CalculateSmoothTangentLoop(TypedAnimationCurve<T>&, int, float);
VELTO_CURVE_EDITING(float)
VELTO_CURVE_EDITING(Vector3f)
VELTO_CURVE_EDITING(Quaternionf)
#undef VELTO_CURVE_EDITING
template void SetCurveComponent(const AnimationCurve&, int, TypedAnimationCurve<Vector3f>&);
template void SetCurveComponent(const AnimationCurve&, int, TypedAnimationCurve<Quaternionf>&);
