#pragma once
// Object-reference curves on a sprite renderer's sprite ("m_Sprite", custom
// type 23): the curve's keys name sprites, and each write swaps the one the
// renderer draws. Stateless; registered with the animation binding cache
// for SpriteRenderer while the class is registered. Main thread.

#include "Runtime/core/animationbinding/IAnimationBinding.h"

enum
{
    kSpriteRendererBindingType = 23,
};

class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const GenericBoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const GenericBoundCurve&, float) const override {}
    void SetPPtrValue(const GenericBoundCurve& bound, int instanceID) const override;
    int GetPPtrValue(const GenericBoundCurve& bound) const override;
    bool ParseAttribute(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const override;
    /// Sprite renderers only.
    int BindCurve(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
};

/// Creates the binding and registers it; SpriteRenderer's post-initialisation.
void RegisterSpriteRendererAnimationBinding();
/// Empties its slot and frees it.
void ReleaseSpriteRendererAnimationBinding();
