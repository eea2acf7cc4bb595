#pragma once
// Animation curves on a script behaviour's enabled flag: the float curve of
// the attribute "m_Enabled" reads the flag as 1 or 0 and sets it when the
// value is away from zero. One shared object, entered in the animation
// binding cache for MonoBehaviour as custom type 24 while the class is
// registered.

#include "Runtime/core/animationbinding/IAnimationBinding.h"

enum
{
    kMonoBehaviourBindingType = 24,
};

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override;
    /// Enabled exactly when the value is more than 0.001 away from zero.
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve&, int) const override {}
    int GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const override;
    std::string SerializedPathToAttributeName(Object&, const std::string&) const override { return std::string(); }
    std::string AttributeToSerializedPath(const GenericBinding&) const override { return std::string(); }
};

/// Creates the one binding and registers it; called from the class's post-initialisation.
void RegisterMonoBehaviourPropertyBinding();
/// Empties the cache's slot and frees the binding.
void ReleaseMonoBehaviourPropertyBinding();
