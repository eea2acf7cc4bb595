/*
 * Turns animation curve names into 32-bit words and uses those words to read and write a
 * renderer's material slots and material properties. ParseAttribute encodes the name, BindCurve
 * stores the word that sampling will use in the bound curve, and the set and get methods decode
 * that word on each call, so no string is handled while a curve plays. Slot curves go straight to
 * the renderer's material list. Property curves write only to the renderer's property block, and
 * read the block first and the materials after it. Two file-level pointers own the bindings
 * between registration and release.
 */
#include "Runtime/renderers/animation/RendererAnimationBinding.h"

#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/base/TextureServices.h"

#include <cstdlib>
#include <memory>

namespace
{
// The opening bracket is part of the prefix, so once the prefix matches, the first '[' in the name
// is this one and the index follows it.
constexpr const char kSlotPrefix[] = "m_Materials.Array.data[";
constexpr const char kMaterialPrefix[] = "material.";

// These own the bindings; the cache is handed plain pointers, so both must stay alive until they
// are unregistered.
std::unique_ptr<RendererAnimationBinding> g_SlotBinding;
std::unique_ptr<RendererMaterialAnimationBinding> g_PropertyBinding;

// The cast checks nothing at run time: targetObject must be a Renderer, which is the class both
// bindings are registered for.
Renderer& RendererOf(const GenericBoundCurve& bound)
{
    return *static_cast<Renderer*>(bound.targetObject);
}

int PropertyIDOf(UInt32 attribute)
{
    // Bound IDs keep 28 bits; -1 (no such name) comes back as all 28 set.
    const UInt32 id = MaterialPropertyHash(attribute);
    return id == 0x0FFFFFFF ? -1 : static_cast<int>(id);
}
} // namespace

// The masks keep the three parts from overlapping. Hash 0x12345678 with component 2 and kind 1
// gives 0x02345678 | 0x20000000 | 0x40000000 = 0x62345678. The hash's top four bits are lost, so a
// lookup has to compare 28 bits as well.
UInt32 MakeMaterialPropertyAttribute(UInt32 hash, int component, int kind)
{
    return (hash & 0x0FFFFFFF) | (static_cast<UInt32>(component & 3) << 28) | (static_cast<UInt32>(kind & 3) << 30);
}

// Material slots.

bool RendererAnimationBinding::ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                                               GenericBinding& out) const
{
    if (attribute.find('[') == std::string::npos || attribute.find(']') == std::string::npos ||
        attribute.compare(0, sizeof(kSlotPrefix) - 1, kSlotPrefix) != 0)
        return false;
    // atoi stops at the closing bracket, so "2]" gives 2; text without leading digits gives 0.
    const int index = std::atoi(attribute.c_str() + attribute.find('[') + 1);
    if (index == -1 || !isPPtrCurve)
        return false;
    out.attribute = static_cast<UInt32>(index);
    return true;
}

int RendererAnimationBinding::BindCurve(Object&, const GenericBinding& binding, GenericBoundCurve& bound) const
{
    // The slot is not checked against the renderer here. Set and get compare it with the current
    // slot count each time, so a curve bound to slot 5 starts to work once the renderer has six
    // slots.
    bound.SetValueWord(binding.attribute);
    return kBindMaterialReference;
}

void RendererAnimationBinding::SetPPtrValue(const GenericBoundCurve& bound, int instanceID) const
{
    Renderer& renderer = RendererOf(bound);
    // Animation never grows the slots.
    if (static_cast<int>(bound.GetValueWord()) >= 0 && static_cast<int>(bound.GetValueWord()) < renderer.GetMaterialCount())
        renderer.SetMaterial(PPtr<Material>::FromInstanceID(instanceID), static_cast<int>(bound.GetValueWord()));
}

// A slot outside the current range reads as instance ID 0.
int RendererAnimationBinding::GetPPtrValue(const GenericBoundCurve& bound) const
{
    Renderer& renderer = RendererOf(bound);
    if (static_cast<int>(bound.GetValueWord()) >= 0 && static_cast<int>(bound.GetValueWord()) < renderer.GetMaterialCount())
        return renderer.GetMaterialPPtr(static_cast<int>(bound.GetValueWord())).GetInstanceID();
    return 0;
}

// Material properties.

bool RendererMaterialAnimationBinding::ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                                                       GenericBinding& out) const
{
    const size_t prefix = sizeof(kMaterialPrefix) - 1;
    if (isPPtrCurve || attribute.compare(0, prefix, kMaterialPrefix) != 0)
        return false;
    const std::string rest = attribute.substr(prefix);
    // A name without a dot is a float property; otherwise the first dot ends the property name.
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
    {
        out.attribute = MakeMaterialPropertyAttribute(Tintora::PropertyNameHash(rest), 0, kMaterialPropertyFloat);
        return true;
    }
    // Exactly one letter may follow the dot. "_Color.r" has its dot at 6 and size 8, so it passes;
    // "_Color.rg" has size 9 and is refused, as is a name with a second dot.
    if (rest.size() != dot + 2)
        return false;
    int kind = 0;
    int component = 0;
    // Both letter sets map to components 0 to 3. The kind still matters later: only colours are
    // converted between gamma and linear space.
    switch (rest[dot + 1])
    {
    case 'r': kind = kMaterialPropertyColor; component = 0; break;
    case 'g': kind = kMaterialPropertyColor; component = 1; break;
    case 'b': kind = kMaterialPropertyColor; component = 2; break;
    case 'a': kind = kMaterialPropertyColor; component = 3; break;
    case 'x': kind = kMaterialPropertyVector; component = 0; break;
    case 'y': kind = kMaterialPropertyVector; component = 1; break;
    case 'z': kind = kMaterialPropertyVector; component = 2; break;
    case 'w': kind = kMaterialPropertyVector; component = 3; break;
    default: return false;
    }
    out.attribute = MakeMaterialPropertyAttribute(Tintora::PropertyNameHash(rest.substr(0, dot)), component, kind);
    return true;
}

int RendererMaterialAnimationBinding::BindCurve(Object&, const GenericBinding& binding, GenericBoundCurve& bound) const
{
    // The name hash is swapped for the property ID once, here, while component and kind are
    // carried over unchanged. A curve bound to -1 keeps it until it is bound again.
    const int id = Tintora::FindPropertyIDByNameHash(MaterialPropertyHash(binding.attribute));
    bound.SetValueWord(MakeMaterialPropertyAttribute(static_cast<UInt32>(id), MaterialPropertyComponent(binding.attribute),
                                                    MaterialPropertyKind(binding.attribute)));
    return kBindFloat;
}

void RendererMaterialAnimationBinding::SetFloatValue(const GenericBoundCurve& bound, float value) const
{
    Renderer& renderer = RendererOf(bound);
    const int id = PropertyIDOf(bound.GetValueWord());
    const int kind = MaterialPropertyKind(bound.GetValueWord());
    const int component = MaterialPropertyComponent(bound.GetValueWord());
    RendererPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
    if (kind == kMaterialPropertyFloat)
    {
        // A property is stored either as one float or as four. When four are already stored under
        // this ID, the float is reported and dropped instead of being added beside them.
        if (const float* stored = block.Find(id, 1, 1))
            // The block's own buffer: overwritten in place.
            const_cast<float*>(stored)[0] = value;
        else if (block.Find(id, 1, 4) != nullptr)
            ErrorString("The material property is different from already stored property.");
        else
            block.AddFloats(id, 1, 1, &value);
    }
    else
    {
        // A curve carries one component, but the block stores all four, so the stored ones are
        // read first and written back with one changed. Without a stored vector the others become
        // zero; the material's values are not consulted.
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (const float* stored = block.Find(id, 1, 4))
            for (int i = 0; i < 4; ++i)
                values[i] = stored[i];
        // Colours are kept as the shaders read them; alpha is never converted.
        values[component] =
            kind == kMaterialPropertyColor && component < 3 && IsLinearColorSpace() ? GammaToLinearSpace(value) : value;
        block.SetVector(id, values);
    }
    // The in-place write above goes through a raw pointer into the block, so the hash has to be
    // brought up to date here, after the values have changed.
    renderer.UpdatePropertyBlockHash();
}

float RendererMaterialAnimationBinding::GetFloatValue(const GenericBoundCurve& bound) const
{
    Renderer& renderer = RendererOf(bound);
    const int id = PropertyIDOf(bound.GetValueWord());
    const int kind = MaterialPropertyKind(bound.GetValueWord());
    const int component = MaterialPropertyComponent(bound.GetValueWord());
    // Reading uses the getter that may return null, so sampling a value never creates a block. A
    // block without this property falls through to the materials.
    if (const RendererPropertyBlock* block = renderer.GetCustomProperties())
    {
        if (kind == kMaterialPropertyFloat)
        {
            if (const float* value = block->Find(id, 1, 1))
                return *value;
        }
        else if (const float* value = block->Find(id, 1, 4))
        {
            // Undoes the conversion made on writing, so a curve reads back the gamma value it set.
            const float stored = value[component];
            return kind == kMaterialPropertyColor && component < 3 && IsLinearColorSpace() ? LinearToGammaSpace(stored)
                                                                                           : stored;
        }
    }
    // The first slot whose material has the property decides; empty slots are skipped. Values from
    // a material are returned without a colour space conversion here.
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Material* material = renderer.GetMaterialPPtr(slot).Resolve();
        if (material == nullptr || !material->HasProperty(id))
            continue;
        if (kind == kMaterialPropertyFloat)
            return material->GetFloat(id);
        const ColorRGBAf color = material->GetColor(id);
        const float components[4] = {color.r, color.g, color.b, color.a};
        return components[component];
    }
    return 0.0f;
}

void RegisterRendererAnimationBindings()
{
    // A second call changes nothing, so the pointers held by the cache are not replaced under it.
    if (g_SlotBinding != nullptr)
        return;
    g_SlotBinding = std::make_unique<RendererAnimationBinding>();
    g_PropertyBinding = std::make_unique<RendererMaterialAnimationBinding>();
    AnimationBindingCache& cache = GetAnimationBindingCache();
    cache.RegisterIAnimationBinding(ClassID(Renderer), kRendererMaterialSlotBindingType, g_SlotBinding.get());
    cache.RegisterIAnimationBinding(ClassID(Renderer), kRendererMaterialPropertyBindingType, g_PropertyBinding.get());
}

void ReleaseRendererAnimationBindings()
{
    // Unregister before freeing, or the cache would hold dangling pointers. The reset also clears
    // g_SlotBinding, which lets registration run again later.
    AnimationBindingCache& cache = GetAnimationBindingCache();
    cache.UnregisterIAnimationBinding(kRendererMaterialSlotBindingType);
    cache.UnregisterIAnimationBinding(kRendererMaterialPropertyBindingType);
    g_SlotBinding.reset();
    g_PropertyBinding.reset();
}
