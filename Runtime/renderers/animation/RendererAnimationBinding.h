#pragma once
// The two animation bindings of every renderer: reference curves that put a
// material into one slot ("m_Materials.Array.data[i]", custom type 21), and
// float curves on material properties as this renderer sees them
// ("material._Name" or "material._Name.c", custom type 22), written into the
// renderer's own property block so renderers sharing the material stay as
// they were. Both are stateless and registered with the animation binding
// cache for Renderer while the class is registered. Main thread.

#include "Runtime/core/animationbinding/IAnimationBinding.h"

enum
{
    kRendererMaterialSlotBindingType = 21,
    kRendererMaterialPropertyBindingType = 22,
};

/// Attribute word of a material property curve: the name's 28-bit hash (a
/// property ID once bound), the component in bits 28-29, the kind in 30-31.
enum RendererMaterialPropertyKind
{
    kMaterialPropertyVector = 0,
    kMaterialPropertyColor = 1,
    kMaterialPropertyFloat = 2,
};
UInt32 MakeMaterialPropertyAttribute(UInt32 hash, int component, int kind);
inline int MaterialPropertyComponent(UInt32 attribute) { return static_cast<int>((attribute >> 28) & 3); }
inline int MaterialPropertyKind(UInt32 attribute) { return static_cast<int>(attribute >> 30); }
inline UInt32 MaterialPropertyHash(UInt32 attribute) { return attribute & 0x0FFFFFFF; }

class RendererAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const GenericBoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const GenericBoundCurve&, float) const override {}
    void SetPPtrValue(const GenericBoundCurve& bound, int instanceID) const override;
    int GetPPtrValue(const GenericBoundCurve& bound) const override;
    bool ParseAttribute(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const override;
    int BindCurve(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
    std::string PropertyPathToAttribute(Object&, const std::string&) const override { return {}; }
    std::string AttributeToPropertyPath(const GenericBinding&) const override { return {}; }
};

class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const GenericBoundCurve& bound) const override;
    void SetFloatValue(const GenericBoundCurve& bound, float value) const override;
    void SetPPtrValue(const GenericBoundCurve&, int) const override {}
    int GetPPtrValue(const GenericBoundCurve&) const override { return 0; }
    bool ParseAttribute(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const override;
    /// Never fails: a name no shader knows binds to property -1.
    int BindCurve(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
    std::string PropertyPathToAttribute(Object&, const std::string&) const override { return {}; }
    std::string AttributeToPropertyPath(const GenericBinding&) const override { return {}; }
};

/// Creates both and registers them; called from Renderer's post-initialisation.
void RegisterRendererAnimationBindings();
/// Empties their slots and frees them.
void ReleaseRendererAnimationBindings();
