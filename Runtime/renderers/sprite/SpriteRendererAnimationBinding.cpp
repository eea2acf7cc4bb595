/*
 * Connects object-reference curves to a renderer's sprite. ParseAttribute admits the one
 * attribute, BindCurve admits targets by class, and the get and set calls rely on that check when
 * they cast the bound object unconditionally. A single file-level instance serves every curve and
 * is lent to the cache by raw pointer, so registration and release belong together.
 */
#include "Runtime/renderers/sprite/SpriteRendererAnimationBinding.h"

#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"

#include <memory>

namespace
{
std::unique_ptr<SpriteRendererAnimationBinding> g_SpriteBinding;
} // namespace

bool SpriteRendererAnimationBinding::ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                                                    GenericBinding& out) const
{
    if (!isPPtrCurve || attribute != "m_Sprite")
        return false;
    // With one attribute there is nothing to tell apart, so zero is enough and BindCurve ignores
    // the binding.
    out.attribute = 0;
    return true;
}

int SpriteRendererAnimationBinding::BindCurve(Object& target, const GenericBinding&, GenericBoundCurve&) const
{
    return target.IsDerivedFromClassID(ClassID(SpriteRenderer)) ? kBindSpriteReference : kBindFailed;
}

void SpriteRendererAnimationBinding::SetPPtrValue(const GenericBoundCurve& bound, int instanceID) const
{
    static_cast<SpriteRenderer*>(bound.targetObject)->SetSprite(PPtr<Sprite>::FromInstanceID(instanceID));
}

int SpriteRendererAnimationBinding::GetPPtrValue(const GenericBoundCurve& bound) const
{
    return static_cast<SpriteRenderer*>(bound.targetObject)->GetSprite().GetInstanceID();
}

void RegisterSpriteRendererAnimationBinding()
{
    // A repeated call must not replace the instance, since the cache would keep pointing at the
    // freed one.
    if (g_SpriteBinding != nullptr)
        return;
    g_SpriteBinding = std::make_unique<SpriteRendererAnimationBinding>();
    GetAnimationBindingCache().RegisterIAnimationBinding(ClassID(SpriteRenderer), kSpriteRendererBindingType,
                                                         g_SpriteBinding.get());
}

void ReleaseSpriteRendererAnimationBinding()
{
    // The slot is emptied before the reset, or the cache would briefly hold a dangling pointer.
    GetAnimationBindingCache().UnregisterIAnimationBinding(kSpriteRendererBindingType);
    g_SpriteBinding.reset();
}
