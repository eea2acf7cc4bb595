#pragma once
// Float curves on a script behaviour's enabled flag ("m_Enabled", custom
// type 24): a value above 0.001 in magnitude enables the behaviour, any
// other disables it, through the behaviour's own SetEnabled, so the update
// lists and OnEnable/OnDisable follow. Stateless; registered with the
// animation binding cache for MonoBehaviour while the class is registered.

#include "Runtime/core/animationbinding/IAnimationBinding.h"

enum
{
    kMonoBehaviourBindingType = 24,
};

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const GenericBoundCurve& bound) const override;
    void SetFloatValue(const GenericBoundCurve& bound, float value) const override;
    void SetPPtrValue(const GenericBoundCurve&, int) const override {}
    int GetPPtrValue(const GenericBoundCurve&) const override { return 0; }
    bool ParseAttribute(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const override;
    /// Script behaviours only.
    int BindCurve(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
};

/// Creates the binding and registers it; MonoBehaviour's post-initialisation.
void RegisterMonoBehaviourPropertyBinding();
/// Empties its slot and frees it.
void ReleaseMonoBehaviourPropertyBinding();
