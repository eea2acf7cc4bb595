#pragma once
// Animation curves on a skinned mesh renderer's blend-shape weights: the
// attribute "blendShape." and a channel name, bound by the CRC-32 of the
// name to the mesh's channel of that name hash. One shared object, entered
// in the animation binding cache for SkinnedMeshRenderer as custom type 20
// while the class is registered.

#include "Runtime/core/animationbinding/IAnimationBinding.h"

enum
{
    kBlendshapeBindingType = 20,
};

class BlendshapePropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const GenericBoundCurve& bound) const override;
    void SetFloatValue(const GenericBoundCurve& bound, float value) const override;
    void SetPPtrValue(const GenericBoundCurve&, int) const override {}
    int GetPPtrValue(const GenericBoundCurve&) const override { return 0; }
    bool ParseAttribute(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const override;
    /// The channel index into the bound attribute; -1 without a mesh or channel.
    int BindCurve(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
    std::string PropertyPathToAttribute(Object& target, const std::string& path) const override;
    std::string AttributeToPropertyPath(const GenericBinding& binding) const override;
};

/// Creates the one binding and registers it; called from the class's post-initialisation.
void RegisterBlendshapePropertyBinding();
/// Empties the cache's slot and frees the binding.
void ReleaseBlendshapePropertyBinding();
/// The registered binding, or null.
BlendshapePropertyBinding* GetBlendshapePropertyBinding();
