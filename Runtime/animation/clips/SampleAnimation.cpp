/*
 * Poses an object's hierarchy from a clip at one moment. Unless an Animator takes the sample, the
 * rotation, position, scale and float curves are evaluated in that order at the wrapped time and
 * written into their bound targets. Each curve is bound anew from its path and attribute, so no
 * binding outlives the call. A curve with fewer than two keys, or without a target, is skipped and
 * its property keeps its value.
 */
#include "Runtime/animation/clips/SampleAnimation.h"

#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/binding/LegacyCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/legacy/AnimationState.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <cmath>

namespace
{
// The id borrows the characters of path and attribute, so both must outlive the call. Callers
// write through targetPtr, hence a binding without that pointer counts as failed.
bool BindTransformCurve(const std::string& path, const char* attribute, Transform& root, BoundCurve& bound)
{
    CurveID id;
    id.path = path.c_str();
    id.classID = ClassID(Transform);
    id.attribute = attribute;
    // Taken once the fields that identify the curve are set.
    ComputeCurveIDHash(id);
    return BindLegacyCurve(id, root, bound) && bound.targetPtr != nullptr;
}

Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    // Interpolated keys need not have unit length: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0,
    // 1). A length near zero gives identity instead of a division by zero.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < 1e-5f)
        return Quaternionf::identity;
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}
} // namespace

int SampleAnimationOnGameObject(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    const std::pair<float, float> range = clip.GetRange();
    const float wrapped = WrapTimeInRange(time, range.first, range.second, wrapMode);
    Transform* root = gameObject.GetTransformPtr();
    if (root == nullptr)
        return 0;
    // An animator poses its hierarchy itself, enabled or not, from the time
    // as given: its state wraps the clip by the clip's own settings.
    if (Animator* animator = gameObject.QueryComponent<Animator>())
        if (animator->SampleAnimation(clip, time))
            return 1;
    BoundCurve bound;
    for (const QuaternionCurve& record : clip.GetRotationCurves())
    {
        // The key count is tested first, which spares the binding lookup for curves that are
        // skipped anyway.
        if (record.curve.GetKeyCount() < 2 || !BindTransformCurve(record.path, "m_LocalRotation", *root, bound))
            continue;
        *static_cast<Quaternionf*>(bound.targetPtr) = NormalizedOrIdentity(record.curve.EvaluateClamped(wrapped));
        // The value went in through a raw pointer, so the target is told afterwards.
        bound.targetObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    for (const Vector3Curve& record : clip.GetPositionCurves())
    {
        if (record.curve.GetKeyCount() < 2 || !BindTransformCurve(record.path, "m_LocalPosition", *root, bound))
            continue;
        *static_cast<Vector3f*>(bound.targetPtr) = record.curve.EvaluateClamped(wrapped);
        bound.targetObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    for (const Vector3Curve& record : clip.GetScaleCurves())
    {
        if (record.curve.GetKeyCount() < 2 || !BindTransformCurve(record.path, "m_LocalScale", *root, bound))
            continue;
        *static_cast<Vector3f*>(bound.targetPtr) = record.curve.EvaluateClamped(wrapped);
        bound.targetObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    for (const FloatCurve& record : clip.GetFloatCurves())
    {
        if (record.curve.GetKeyCount() < 2)
            continue;
        // Float curves are not limited to Transform, so class and script come from the record.
        CurveID id;
        id.path = record.path.c_str();
        id.classID = record.classID;
        id.attribute = record.attribute.c_str();
        id.script = record.script.Resolve();
        ComputeCurveIDHash(id);
        if (!BindLegacyCurve(id, *root, bound))
            continue;
        SetLegacyBoundCurveFloat(bound, record.curve.EvaluateClamped(wrapped));
        NotifyLegacyBoundCurveTarget(bound);
    }
    // Also reached when no curve found a target.
    return 0;
}
