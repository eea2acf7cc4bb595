// The internal calls of VeltoEngine.Sprite, VeltoEngine.SpriteRenderer and
// VeltoEngine.Sprites.DataUtility. Value results go through out pointers.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/texture2d/Texture2D.h"

namespace
{
// Serves the Sprite calls and the DataUtility ones alike. DataUtility passes the sprite as an
// ordinary argument, yet an unusable one is reported just as a bad receiver would be.
Sprite* SelfSprite(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Sprite>(self, raise);
}

// Packed in tight mode: its texture rect says nothing about where it lies.
bool IsTightPacked(const Sprite& sprite)
{
    // Two bits decide. Packed set with the mode bit clear is tight; both set is rectangle mode.
    // The packed bit has to be tested too, since an unpacked sprite with a clear mode bit would
    // otherwise count as tight.
    const UInt32 settings = sprite.GetRenderData().settingsRaw;
    return (settings & kSpritePacked) != 0 && (settings & kSpritePackingMode) == 0;
}

// Nothing raises here, hence the unnamed first parameter: failure is told by a null result. The
// rect, pivot and border are read through their pointers only once both texture and sprite exist.
MonoObject* Sprite_INTERNAL_CALL_Create(ScriptingRaise&, MonoObject* texture, const Rectf* rect,
                                        const Vector2f* pivot, float pixelsToUnits, unsigned extrude, int meshType,
                                        const Vector4f* border)
{
    // A null, destroyed or foreign texture makes no sprite.
    Texture2D* source = ScriptingObjectToObject<Texture2D>(texture);
    // Tested before the sprite is produced, so a bad texture leaves no half-made object behind.
    if (source == nullptr)
        return nullptr;
    Sprite* sprite = ProduceObject<Sprite>();
    if (sprite == nullptr)
        return nullptr;
    // The order matters: Reset gives the new object its defaults and the first awake brings it up
    // on them, so Initialize works on an object in a valid state.
    sprite->Reset();
    sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    sprite->Initialize(source, *rect, *pivot, pixelsToUnits, extrude, meshType, *border);
    // The second awake follows Initialize so that it runs over the real texture, rect and border,
    // where the first saw only defaults.
    sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return ObjectToScriptingObject(sprite);
}

// The result is cleared before the receiver is resolved, so a call that raises still leaves a
// defined value behind the pointer. The other getters here with an out pointer keep the same
// order.
void Sprite_get_bounds(ScriptingRaise& raise, MonoObject* self, ScriptingBounds* value)
{
    *value = ScriptingBounds{};
    if (const Sprite* sprite = SelfSprite(self, raise))
    {
        const AABB bounds = sprite->GetBounds();
        *value = ScriptingBounds{bounds.GetCenter(), bounds.GetExtent()};
    }
}

void Sprite_get_rect(ScriptingRaise& raise, MonoObject* self, Rectf* value)
{
    *value = Rectf(0, 0, 0, 0);
    if (const Sprite* sprite = SelfSprite(self, raise))
        *value = sprite->GetRect();
}

MonoObject* Sprite_get_texture(ScriptingRaise& raise, MonoObject* self)
{
    const Sprite* sprite = SelfSprite(self, raise);
    // Texture and texture rect are read from the same render data, so the rect always belongs to
    // the texture given here.
    return sprite != nullptr ? ObjectToScriptingObject(sprite->GetRenderData().texture.Resolve()) : nullptr;
}

void Sprite_get_textureRect(ScriptingRaise& raise, MonoObject* self, Rectf* value)
{
    *value = Rectf(0, 0, 0, 0);
    // The checks run from receiver to packing: a dead sprite is reported as such and its settings
    // are never read. On either failure the caller's rect stays at zero.
    const Sprite* sprite = SelfSprite(self, raise);
    if (sprite == nullptr)
        return;
    // An unpacked sprite passes this test too; only tight packing is turned away.
    if (IsTightPacked(*sprite))
    {
        RaiseVeltoException(raise, "Sprite is not rectangle-packed. TextureRect is invalid.");
        return;
    }
    *value = sprite->GetRenderData().textureRect;
}

MonoBoolean Sprite_get_packed(ScriptingRaise& raise, MonoObject* self)
{
    const Sprite* sprite = SelfSprite(self, raise);
    // The && binds tighter than ?:, so this reads as (sprite exists and is packed) ? 1 : 0.
    return sprite != nullptr && sprite->IsPacked() ? 1 : 0;
}

// The settings of a packed sprite; an unpacked one raises.
bool PackedSettings(MonoObject* self, ScriptingRaise& raise, UInt32& settings)
{
    // Returns false both for an unusable receiver and for an unpacked sprite, with the exception
    // already raised, so callers need only return. The settings argument is written only on true;
    // callers start it at 0.
    const Sprite* sprite = SelfSprite(self, raise);
    if (sprite == nullptr)
        return false;
    if (!sprite->IsPacked())
    {
        RaiseVeltoException(raise, "Sprite is not packed.");
        return false;
    }
    settings = sprite->GetRenderData().settingsRaw;
    return true;
}

// Answers 1 for rectangle mode and 0 for tight, the same reading of the bit as in IsTightPacked.
// The 0 of a failed call looks like tight, but there an exception goes with it.
int Sprite_get_packingMode(ScriptingRaise& raise, MonoObject* self)
{
    UInt32 settings = 0;
    return PackedSettings(self, raise, settings) && (settings & kSpritePackingMode) != 0 ? 1 : 0;
}

int Sprite_get_packingRotation(ScriptingRaise& raise, MonoObject* self)
{
    UInt32 settings = 0;
    if (!PackedSettings(self, raise, settings))
        return 0;
    // Masking before shifting drops the neighbouring bits, so what is left is the rotation field
    // as a small number: a field holding 2 comes out as 2 wherever in the word it sits.
    return static_cast<int>((settings & kSpritePackingRotationMask) >> kSpritePackingRotationShift);
}

void Sprite_Internal_GetTextureRectOffset(ScriptingRaise& raise, MonoObject* sprite, Vector2f* value)
{
    *value = Vector2f(0, 0);
    const Sprite* target = SelfSprite(sprite, raise);
    if (target == nullptr)
        return;
    // The offset is refused in the same case as the texture rect, since the two are only
    // meaningful together.
    if (IsTightPacked(*target))
    {
        RaiseVeltoException(raise, "Sprite is not rectangle-packed. TextureRectOffset is invalid.");
        return;
    }
    *value = target->GetRenderData().textureRectOffset;
}

void Sprite_get_border(ScriptingRaise& raise, MonoObject* self, Vector4f* value)
{
    *value = Vector4f(0, 0, 0, 0);
    if (const Sprite* sprite = SelfSprite(self, raise))
        *value = sprite->GetBorder();
}

MonoObject* SpriteRenderer_GetSprite_INTERNAL(ScriptingRaise& raise, MonoObject* self)
{
    const SpriteRenderer* renderer = ScriptingObjectToObjectOrThrow<SpriteRenderer>(self, raise);
    // The renderer holds a reference, so a sprite destroyed since it was assigned is found out
    // here, when it is resolved.
    return renderer != nullptr ? ObjectToScriptingObject(renderer->GetSprite().Resolve()) : nullptr;
}

void SpriteRenderer_SetSprite_INTERNAL(ScriptingRaise& raise, MonoObject* self, MonoObject* sprite)
{
    // Stored by instance ID: the renderer resolves (or misses) it itself.
    if (SpriteRenderer* renderer = ScriptingObjectToObjectOrThrow<SpriteRenderer>(self, raise))
        renderer->SetSprite(PPtr<Sprite>::FromInstanceID(GetInstanceIDFromScriptingWrapper(sprite)));
}

// A failed receiver leaves transparent black, not white or the last colour.
void SpriteRenderer_INTERNAL_get_color(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    *value = ColorRGBAf(0, 0, 0, 0);
    if (const SpriteRenderer* renderer = ScriptingObjectToObjectOrThrow<SpriteRenderer>(self, raise))
        *value = renderer->GetColor();
}

void SpriteRenderer_INTERNAL_set_color(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    // The colour is read through its pointer only when there is a renderer to take it.
    if (SpriteRenderer* renderer = ScriptingObjectToObjectOrThrow<SpriteRenderer>(self, raise))
        renderer->SetColor(*value);
}

// This and the next two calls share one shape: clear the vector, resolve the sprite, copy what the
// sprite works out. No packing test stands in the way here, unlike in the texture rect calls.
void DataUtility_GetInnerUV(ScriptingRaise& raise, MonoObject* sprite, Vector4f* value)
{
    *value = Vector4f(0, 0, 0, 0);
    if (const Sprite* target = SelfSprite(sprite, raise))
        *value = target->GetInnerUV();
}

void DataUtility_GetOuterUV(ScriptingRaise& raise, MonoObject* sprite, Vector4f* value)
{
    *value = Vector4f(0, 0, 0, 0);
    if (const Sprite* target = SelfSprite(sprite, raise))
        *value = target->GetOuterUV();
}

void DataUtility_GetPadding(ScriptingRaise& raise, MonoObject* sprite, Vector4f* value)
{
    *value = Vector4f(0, 0, 0, 0);
    if (const Sprite* target = SelfSprite(sprite, raise))
        *value = target->GetPadding();
}

void DataUtility_Internal_GetMinSize(ScriptingRaise& raise, MonoObject* sprite, Vector2f* value)
{
    *value = Vector2f(0, 0);
    if (const Sprite* target = SelfSprite(sprite, raise))
    {
        // The x and z borders add up across and y and w add up vertically, giving the least size
        // at which opposite borders don't overlap. A border of (4, 2, 6, 3) gives 10 by 5; a
        // sprite without borders gives 0 by 0.
        const Vector4f& border = target->GetBorder();
        *value = Vector2f(border.x + border.z, border.y + border.w);
    }
}
} // namespace

void RegisterSpriteInternalCalls(InternalCallRegistrar registrar)
{
// This macro takes the full function name and pastes nothing, because the names do not all follow
// from the script member by one prefix rule that could be applied safely by eye.
#define VELTO_SPRITE_ICALL(member, function) registrar("VeltoEngine.Sprite::" member, InternalCall<&function>())
    VELTO_SPRITE_ICALL("INTERNAL_CALL_Create", Sprite_INTERNAL_CALL_Create);
    VELTO_SPRITE_ICALL("get_bounds", Sprite_get_bounds);
    VELTO_SPRITE_ICALL("get_rect", Sprite_get_rect);
    VELTO_SPRITE_ICALL("get_texture", Sprite_get_texture);
    VELTO_SPRITE_ICALL("get_textureRect", Sprite_get_textureRect);
    VELTO_SPRITE_ICALL("get_packed", Sprite_get_packed);
    VELTO_SPRITE_ICALL("get_packingMode", Sprite_get_packingMode);
    VELTO_SPRITE_ICALL("get_packingRotation", Sprite_get_packingRotation);
    VELTO_SPRITE_ICALL("Internal_GetTextureRectOffset", Sprite_Internal_GetTextureRectOffset);
    VELTO_SPRITE_ICALL("get_border", Sprite_get_border);
#undef VELTO_SPRITE_ICALL
}

void RegisterSpriteRendererInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_SPRITE_RENDERER_ICALL(member, function) \
    registrar("VeltoEngine.SpriteRenderer::" member, InternalCall<&function>())
    VELTO_SPRITE_RENDERER_ICALL("GetSprite_INTERNAL", SpriteRenderer_GetSprite_INTERNAL);
    VELTO_SPRITE_RENDERER_ICALL("SetSprite_INTERNAL", SpriteRenderer_SetSprite_INTERNAL);
    VELTO_SPRITE_RENDERER_ICALL("INTERNAL_get_color", SpriteRenderer_INTERNAL_get_color);
    VELTO_SPRITE_RENDERER_ICALL("INTERNAL_set_color", SpriteRenderer_INTERNAL_set_color);
#undef VELTO_SPRITE_RENDERER_ICALL
}

void RegisterSpriteDataUtilityInternalCalls(InternalCallRegistrar registrar)
{
// The class sits in the Sprites namespace, and the prefix must spell that out for the runtime to
// match the managed declaration.
#define VELTO_DATA_UTILITY_ICALL(member, function) \
    registrar("VeltoEngine.Sprites.DataUtility::" member, InternalCall<&function>())
    VELTO_DATA_UTILITY_ICALL("GetInnerUV", DataUtility_GetInnerUV);
    VELTO_DATA_UTILITY_ICALL("GetOuterUV", DataUtility_GetOuterUV);
    VELTO_DATA_UTILITY_ICALL("GetPadding", DataUtility_GetPadding);
    VELTO_DATA_UTILITY_ICALL("Internal_GetMinSize", DataUtility_Internal_GetMinSize);
#undef VELTO_DATA_UTILITY_ICALL
}
