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
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve& bound, int instanceID) const override;
    int GetPPtrValue(const BoundCurve& bound) const override;
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const override;
    int BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const override;
    std::string SerializedPathToAttributeName(Object&, const std::string&) const override { return {}; }
    std::string AttributeToSerializedPath(const GenericBinding&) const override { return {}; }
};

class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve&, int) const override {}
    int GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const override;
    /// Never fails: a name no shader knows binds to property -1.
    int BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const override;
    std::string SerializedPathToAttributeName(Object&, const std::string&) const override { return {}; }
    std::string AttributeToSerializedPath(const GenericBinding&) const override { return {}; }
};

/// Creates both and registers them; called from Renderer's post-initialisation.
void RegisterRendererAnimationBindings();
/// Empties their slots and frees them.
void ReleaseRendererAnimationBindings();
