// Sampling a legacy component: the bound curves are kept valid, the states
// ordered (layer, then name, both descending), up to 32 playing states
// blend through per-property state masks with layer priority (more take
// the general path, state by state), additive states go on top, and the
// affected transforms hear once that they changed.

#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// States at or below this weight take no part in blending, and weight totals at or below it count
// as zero.
constexpr float kEpsilon = AnimationState::kWeightEpsilon;
// An accumulated quaternion shorter than this becomes identity, since dividing by a length near
// zero would give huge or non-finite components.
constexpr float kMinimumRotationLength = 0.00001f;

bool IsBlending(const AnimationState& state, int blendMode)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kEpsilon &&
           state.GetBlendMode() == blendMode;
}

// The hash is computed on first use and kept in the clip's curve record through cachedHash, where
// 0 means not computed yet. It covers path and attribute only, so curves that differ just in
// classID or script share a hash. The id borrows the path and attribute pointers, so it must not
// outlive the clip's strings.
CurveID MakeID(const std::string& path, int classID, const char* attribute, Object* script, unsigned& cachedHash)
{
    CurveID id;
    id.path = path.c_str();
    id.classID = classID;
    id.attribute = attribute;
    id.script = script;
    if (cachedHash == 0)
        cachedHash = ComputeCurveIDHash(id.path, id.attribute);
    id.hash = cachedHash;
    return id;
}

// Calls visit with id, curve and key count for rotation, position, scale and float curves in turn.
// The curve arrives as an untyped pointer, so whoever evaluates it must choose the type from the
// binding.
template <class Visit>
void ForEachCurveID(AnimationClip& clip, Visit visit)
{
    for (const QuaternionCurve& record : clip.GetRotationCurves())
        visit(MakeID(record.path, ClassID(Transform), "m_LocalRotation", nullptr, record.hash), &record.curve,
              record.curve.GetKeyCount());
    for (const Vector3Curve& record : clip.GetPositionCurves())
        visit(MakeID(record.path, ClassID(Transform), "m_LocalPosition", nullptr, record.hash), &record.curve,
              record.curve.GetKeyCount());
    for (const Vector3Curve& record : clip.GetScaleCurves())
        visit(MakeID(record.path, ClassID(Transform), "m_LocalScale", nullptr, record.hash), &record.curve,
              record.curve.GetKeyCount());
    for (const FloatCurve& record : clip.GetFloatCurves())
        visit(MakeID(record.path, record.classID, record.attribute.c_str(), record.script.Resolve(), record.hash),
              &record.curve, record.curve.GetKeyCount());
}

/// Per-property weights with layer priority: each run of one layer among
/// the masked states is a group; a group passes down what its weights
/// leave of 1; the result sums to 1 or is all 0.
void CalculateWeights(AnimationState* const* states, int count, const bool* masked, float* weights, int* groups)
{
    float groupSum[Animation::kMaxActiveStates + 1];
    int groupCount = 0;
    int lastLayer = 0;
    // The general path may pass more states than the optimised one holds;
    // groups past the table merge into the last (layers rarely run that deep).
    for (int k = 0; k < count; ++k)
    {
        if (!masked[k])
        {
            weights[k] = 0.0f;
            continue;
        }
        // A change of layer opens a new group, so states of one layer must be adjacent and higher
        // layers must come first. SortAnimationStates provides that order.
        if (groupCount == 0 || states[k]->GetLayer() != lastLayer)
        {
            if (groupCount <= Animation::kMaxActiveStates)
                groupSum[groupCount++] = 0.0f;
            lastLayer = states[k]->GetLayer();
        }
        groups[k] = groupCount - 1;
        groupSum[groupCount - 1] += states[k]->GetWeight();
        weights[k] = states[k]->GetWeight();
    }
    float scale[Animation::kMaxActiveStates + 1];
    float remaining = 1.0f;
    for (int g = 0; g < groupCount; ++g)
    {
        // A group summing to more than 1 is scaled down to fill what is left; a smaller one keeps
        // its proportion and leaves the rest to lower layers. Weight 0.25 on layer 1 above 1.0 on
        // layer 0 gives scales 1 and 0.75, so 0.25 and 0.75. Two top-layer states of weight 1 get
        // 0.5 each and leave nothing.
        scale[g] = remaining / std::max(groupSum[g], 1.0f);
        remaining = std::max(0.0f, remaining - remaining * groupSum[g]);
    }
    float total = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        if (!masked[k])
            continue;
        weights[k] *= scale[groups[k]];
        total += weights[k];
    }
    // Any share that no layer claimed is spread over the masked states. A lone state at weight 0.5
    // ends at 1, so a partial weight counts only against other states and does not mix in the
    // property's old value.
    const float inverse = total > kEpsilon ? 1.0f / total : 0.0f;
    for (int k = 0; k < count; ++k)
        weights[k] *= inverse;
}

/// Adds weight * value; rotations flip to the accumulated hemisphere.
struct Accumulator
{
    Vector3f vector{0.0f, 0.0f, 0.0f};
    // Starts at all zeros, not identity, so it adds nothing to the sum. The first Dot is then 0
    // and the first rotation keeps its sign.
    Quaternionf rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float scalar = 0.0f;
    bool any = false;

    void Add(const BoundCurve& bound, const void* curve, float time, float weight)
    {
        any = true;
        switch (bound.bindType)
        {
        case kLegacyPosition:
        case kLegacyScale:
            vector += weight * static_cast<const AnimationCurveVec3*>(curve)->EvaluateClamped(time);
            break;
        case kLegacyRotation:
        {
            const Quaternionf q = static_cast<const AnimationCurveQuat*>(curve)->EvaluateClamped(time);
            // q and -q are the same rotation, yet at weight 0.5 each they would cancel to zero;
            // with the flip they sum to q. The sum is not of unit length until Write normalises
            // it.
            rotation += (Dot(rotation, q) < 0.0f ? -weight : weight) * q;
            break;
        }
        default:
            scalar += weight * static_cast<const AnimationCurve*>(curve)->EvaluateClamped(time);
            break;
        }
    }

    /// Writes the blend; direct fields notify their object once per run.
    void Write(const BoundCurve& bound, Object*& lastDirect) const
    {
        switch (bound.bindType)
        {
        case kLegacyPosition:
            *static_cast<Vector3f*>(bound.targetPtr) = vector;
            return;
        case kLegacyScale:
            *static_cast<Vector3f*>(bound.targetPtr) = vector;
            // The store through targetPtr bypasses the transform's own methods, so its scale kind
            // is updated here.
            static_cast<Transform*>(bound.targetObject)->UpdateLocalScaleKind();
            return;
        case kLegacyRotation:
        {
            const float length = Magnitude(rotation);
            *static_cast<Quaternionf*>(bound.targetPtr) =
                length < kMinimumRotationLength ? Quaternionf::identity : rotation / length;
            return;
        }
        default:
            break;
        }
        SetLegacyBoundCurveFloat(bound, scalar);
        const uint32_t kind = bound.bindType & 0xFu;
        if (kind != kLegacyFloat && kind != kLegacyBool)
            return;
        // For targets A, A, B, object A is notified once, when B's first value has been written,
        // and B stays pending in lastDirect. The saving depends on bindings of one object being
        // adjacent: A, B, A notifies A twice.
        if (lastDirect != nullptr && lastDirect != bound.targetObject)
        {
            BoundCurve previous;
            previous.bindType = kLegacyFloat;
            previous.targetObject = lastDirect;
            NotifyLegacyBoundCurveTarget(previous);
        }
        lastDirect = bound.targetObject;
    }
};

// Notifies the object that Write left pending. Both blend loops call this after their last Write,
// or the final object would not hear of its change.
void NotifyLastDirect(Object* lastDirect)
{
    if (lastDirect == nullptr)
        return;
    BoundCurve bound;
    bound.bindType = kLegacyFloat;
    bound.targetObject = lastDirect;
    NotifyLegacyBoundCurveTarget(bound);
}
} // namespace

void Animation::ClearBoundCurves()
{
    m_BoundCurves.clear();
    m_AffectedRoots.roots.clear();
    m_AffectedRoots.changedMask = 0;
    m_ActiveStateCount = 0;
}

// Looks up each target by instance ID before the sampling code writes through the stored pointers.
// One target that no longer resolves to the same object drops all bindings and requests a rebuild,
// which SampleInternal then does in the same call.
void Animation::ValidateBoundCurves()
{
    for (const BoundCurve& bound : m_BoundCurves)
    {
        if (Object::FindObjectByInstanceID(bound.targetInstanceID) != bound.targetObject)
        {
            ClearBoundCurves();
            m_DirtyMask |= AnimationState::kRebindCurves;
            // The array being iterated has just been cleared, so the loop must end here.
            return;
        }
    }
}

// Works in two passes: first the curve IDs of all states are gathered into one set and bound, then
// each state gets its own curves at the shared binding indices. A property animated by several
// clips thus has one BoundCurve that their states blend into.
void Animation::RebuildBoundCurves()
{
    CurveIDSet set;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    ClearBoundCurves();
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
        {
            if (AnimationClip* clip = state->GetClip())
                ForEachCurveID(*clip, [&](const CurveID& id, const void*, int) { set.Insert(id); });
        }
        BindLegacyCurveSet(set, *root, m_BoundCurves, m_AffectedRoots);
        CompactLegacyBindings(set, m_BoundCurves);
    }
    for (AnimationState* state : m_States)
    {
        state->AllocateCurves(m_BoundCurves.size());
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr || root == nullptr)
            continue;
        ForEachCurveID(*clip, [&](const CurveID& id, const void* curve, int keyCount) {
            // A curve with fewer than two keys is not handed to the state, so the state does not
            // drive that property. BlendAdditive relies on this when it reads key 0.
            if (keyCount < 2)
                return;
            const CurveID* found = set.Find(id);
            if (found == nullptr)
                return;
            const BoundCurve& bound = m_BoundCurves[static_cast<size_t>(found->index)];
            const bool transform = bound.bindType >= kLegacyPosition && bound.bindType <= kLegacyScale;
            // A state can refuse a transform curve here. Its slot is then not filled, and the
            // state is left out of that property's weights.
            if (transform && !state->ShouldUseCurve(*static_cast<Transform*>(bound.targetObject)))
                return;
            state->SetCurve(static_cast<size_t>(found->index), curve);
        });
    }
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~AnimationState::kRebindCurves;
}

void Animation::SortAnimationStates()
{
    // CalculateWeights and the bit order of activeMask both depend on this order. The name only
    // settles the order inside a layer.
    std::sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName() > b->GetName();
    });
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~AnimationState::kResortStates;
}

// Collects the playing kBlend states and returns false at the 33rd, because activeMask has one bit
// per state and 32 bits. On false the earlier active list and its masks stay untouched.
bool Animation::BuildActiveStates()
{
    AnimationState* taken[kMaxActiveStates];
    int count = 0;
    for (AnimationState* state : m_States)
    {
        if (!IsBlending(*state, AnimationState::kBlend))
            continue;
        if (count == kMaxActiveStates)
            return false;
        taken[count++] = state;
    }
    // With the same states in the same order, the masks from the last sample still hold.
    // Rebuilding the bindings resets the count to 0, so masks are not carried over to new
    // bindings.
    if (count == m_ActiveStateCount && std::equal(taken, taken + count, m_ActiveStates))
        return true;
    std::copy(taken, taken + count, m_ActiveStates);
    m_ActiveStateCount = count;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        uint32_t mask = 0;
        for (int k = 0; k < count; ++k)
            if (taken[k]->GetCurve(b) != nullptr)
                mask |= 1u << k;
        // Bit k stands for taken[k]: if states 0 and 2 have a curve for this property, the mask is
        // binary 101, or 5.
        m_BoundCurves[b].activeMask = mask;
    }
    return true;
}

void Animation::BlendOptimized()
{
    float weights[kMaxActiveStates];
    int groups[kMaxActiveStates];
    bool masked[kMaxActiveStates];
    uint32_t lastMask = 0;
    Object* lastDirect = nullptr;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const BoundCurve& bound = m_BoundCurves[b];
        const uint32_t mask = bound.activeMask;
        if (mask == 0 || bound.bindType == kLegacyUnbound)
            continue;
        // Weights depend only on which states are masked, so neighbouring properties with equal
        // masks share one calculation. Starting lastMask at 0 is enough to force the first one, as
        // zero masks were skipped above.
        if (mask != lastMask)
        {
            for (int k = 0; k < m_ActiveStateCount; ++k)
                masked[k] = (mask & (1u << k)) != 0;
            CalculateWeights(m_ActiveStates, m_ActiveStateCount, masked, weights, groups);
            lastMask = mask;
        }
        Accumulator sum;
        for (int k = 0; k < m_ActiveStateCount; ++k)
        {
            if (masked[k])
                sum.Add(bound, m_ActiveStates[k]->GetCurve(b), m_ActiveStates[k]->GetWrappedTime(), weights[k]);
        }
        sum.Write(bound, lastDirect);
    }
    NotifyLastDirect(lastDirect);
}

// Walks all states for each property instead of using masks, so it has no limit on their number
// but recomputes the weights every time.
void Animation::BlendGeneric()
{
    const int count = static_cast<int>(m_States.size());
    dynamic_array<float> weights(kMemTempAlloc);
    dynamic_array<int> groups(kMemTempAlloc);
    dynamic_array<UInt8> masked(kMemTempAlloc);
    weights.resize_initialized(static_cast<size_t>(count), 0.0f);
    groups.resize_initialized(static_cast<size_t>(count), 0);
    masked.resize_initialized(static_cast<size_t>(count), 0);
    Object* lastDirect = nullptr;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const BoundCurve& bound = m_BoundCurves[b];
        if (bound.bindType == kLegacyUnbound)
            continue;
        for (int k = 0; k < count; ++k)
            masked[k] = IsBlending(*m_States[k], AnimationState::kBlend) && m_States[k]->GetCurve(b) != nullptr;
        CalculateWeights(m_States.data(), count, reinterpret_cast<const bool*>(masked.data()), weights.data(),
                         groups.data());
        Accumulator sum;
        for (int k = 0; k < count; ++k)
        {
            if (masked[k] && weights[k] > kEpsilon)
                sum.Add(bound, m_States[k]->GetCurve(b), m_States[k]->GetWrappedTime(), weights[k]);
        }
        // Without this check, a property that no playing state animates would be overwritten with
        // zero, or identity for a rotation.
        if (sum.any)
            sum.Write(bound, lastDirect);
    }
    NotifyLastDirect(lastDirect);
}

// Adds each additive state's offset from its curve's first key to the property's current value, so
// it must run after the normal blend. Only position, rotation and scale take part.
void Animation::BlendAdditive()
{
    std::vector<AnimationState*> additive;
    for (AnimationState* state : m_States)
        if (IsBlending(*state, AnimationState::kAdditive))
            additive.push_back(state);
    if (additive.empty())
        return;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const BoundCurve& bound = m_BoundCurves[b];
        if (bound.bindType < kLegacyPosition || bound.bindType > kLegacyScale)
            continue;
        bool any = false;
        if (bound.bindType == kLegacyRotation)
        {
            Quaternionf result = *static_cast<Quaternionf*>(bound.targetPtr);
            for (AnimationState* state : additive)
            {
                const auto* curve = static_cast<const AnimationCurveQuat*>(state->GetCurve(b));
                if (curve == nullptr)
                    continue;
                any = true;
                const float c = std::min(std::max(state->GetWeight(), 0.0f), 1.0f);
                Quaternionf delta = Conjugate(curve->GetKey(0).value) * curve->EvaluateClamped(state->GetWrappedTime());
                // Picks the sign with the shorter arc, so the fade from identity below does not go
                // the long way round.
                if (delta.w < 0.0f)
                    delta = -delta;
                // Interpolates from identity to delta by c, then normalises: c = 0 gives identity,
                // c = 1 the full delta, and c = 0.5 turns a 90 degree delta into 45 degrees.
                result = result * Normalize(Quaternionf(c * delta.x, c * delta.y, c * delta.z, c * (delta.w - 1.0f) + 1.0f));
            }
            if (!any)
                continue;
            const float length = Magnitude(result);
            *static_cast<Quaternionf*>(bound.targetPtr) =
                length < kMinimumRotationLength ? Quaternionf::identity : result / length;
            continue;
        }
        Vector3f result = *static_cast<Vector3f*>(bound.targetPtr);
        for (AnimationState* state : additive)
        {
            const auto* curve = static_cast<const AnimationCurveVec3*>(state->GetCurve(b));
            if (curve == nullptr)
                continue;
            any = true;
            const float c = std::min(std::max(state->GetWeight(), 0.0f), 1.0f);
            // With a first key of 1, a current value of 3 and weight 0.5, this adds 1. Scale is
            // offset by addition too, not multiplied.
            result += c * (curve->EvaluateClamped(state->GetWrappedTime()) - curve->GetKey(0).value);
        }
        if (!any)
            continue;
        *static_cast<Vector3f*>(bound.targetPtr) = result;
        if (bound.bindType == kLegacyScale)
            static_cast<Transform*>(bound.targetObject)->UpdateLocalScaleKind();
    }
}

// The order matters: validation may request a rebuild, the rebuild sets the curve slots that the
// masks are made from, and sorting must precede the choice of active states. Transforms are
// notified last, after all direct writes.
void Animation::SampleInternal()
{
    ValidateBoundCurves();
    if ((m_DirtyMask & AnimationState::kRebindCurves) != 0)
        RebuildBoundCurves();
    if ((m_DirtyMask & AnimationState::kResortStates) != 0)
        SortAnimationStates();
    if (m_BoundCurves.empty())
        return;
    m_UsedGeneralPath = !BuildActiveStates();
    if (m_UsedGeneralPath)
        BlendGeneric();
    else if (m_ActiveStateCount > 0)
        BlendOptimized();
    BlendAdditive();
    NotifyAffectedTransforms();
}
