#include "Runtime/Mono/behaviours/MonoBehaviourPropertyBinding.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/core/animationbinding/AnimationBindingCache.h"

#include <cmath>
#include <memory>

namespace
{
std::unique_ptr<MonoBehaviourPropertyBinding> g_Binding;

MonoBehaviour& BehaviourOf(const GenericBoundCurve& bound)
{
    return *static_cast<MonoBehaviour*>(bound.targetObject);
}
} // namespace

bool MonoBehaviourPropertyBinding::ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                                                  GenericBinding& out) const
{
    if (isPPtrCurve || attribute != "m_Enabled")
        return false;
    out.attribute = 0;
    return true;
}

int MonoBehaviourPropertyBinding::BindCurve(Object& target, const GenericBinding&, GenericBoundCurve&) const
{
    return target.IsDerivedFromClassID(ClassID(MonoBehaviour)) ? kBindBool : kBindFailed;
}

float MonoBehaviourPropertyBinding::GetFloatValue(const GenericBoundCurve& bound) const
{
    return BehaviourOf(bound).GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const GenericBoundCurve& bound, float value) const
{
    BehaviourOf(bound).SetEnabled(std::fabs(value) > 0.001f);
}

void RegisterMonoBehaviourPropertyBinding()
{
    if (g_Binding != nullptr)
        return;
    g_Binding = std::make_unique<MonoBehaviourPropertyBinding>();
    GetAnimationBindingCache().RegisterIAnimationBinding(ClassID(MonoBehaviour), kMonoBehaviourBindingType,
                                                         g_Binding.get());
}

void ReleaseMonoBehaviourPropertyBinding()
{
    GetAnimationBindingCache().UnregisterIAnimationBinding(kMonoBehaviourBindingType);
    g_Binding.reset();
}
