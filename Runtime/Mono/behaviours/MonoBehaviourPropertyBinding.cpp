/*
 * Lets animation curves read and write a behaviour's enabled flag as a float. GenerateBinding
 * accepts the attribute name, BindValue checks the target's class, and the get and set calls then
 * work on the bound object.
 */
#include "Runtime/Mono/behaviours/MonoBehaviourPropertyBinding.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/core/animationbinding/AnimationBindingCache.h"

#include <memory>

namespace
{
constexpr float kEnabledThreshold = 0.001F;

std::unique_ptr<MonoBehaviourPropertyBinding> g_Binding;

// Makes no class check of its own; it relies on BindValue having refused other targets.
MonoBehaviour& BehaviourOf(const BoundCurve& bound)
{
    return *static_cast<MonoBehaviour*>(bound.targetObject);
}
} // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    return BehaviourOf(bound).GetEnabled() ? 1.0F : 0.0F;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    // Both comparisons are strict: 0.001 disables, while 0.002 and -0.5 enable. A NaN fails both
    // and disables.
    BehaviourOf(bound).SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                                                   GenericBinding& out) const
{
    if (isPPtrCurve || attribute != "m_Enabled")
        return false;
    // With a single attribute the number carries no choice, and the get and set calls never look
    // at it.
    out.attribute = 0;
    return true;
}

int MonoBehaviourPropertyBinding::BindValue(Object& target, const GenericBinding&, BoundCurve&) const
{
    // The cache only hands this binding script behaviours; anything else
    // would be written through the wrong class.
    if (!target.IsDerivedFromClassID(ClassID(MonoBehaviour)))
        return kBindFailed;
    return kBindBool;
}

void RegisterMonoBehaviourPropertyBinding()
{
    // A second registration changes nothing, so the cache's pointer stays valid. After a release
    // the pointer is null and registering works again.
    if (g_Binding != nullptr)
        return;
    g_Binding = std::make_unique<MonoBehaviourPropertyBinding>();
    GetAnimationBindingCache().RegisterIAnimationBinding(ClassID(MonoBehaviour), kMonoBehaviourBindingType,
                                                         g_Binding.get());
}

void ReleaseMonoBehaviourPropertyBinding()
{
    // The slot is emptied too: a freed binding must not stay reachable.
    GetAnimationBindingCache().UnregisterIAnimationBinding(kMonoBehaviourBindingType);
    g_Binding.reset();
}
