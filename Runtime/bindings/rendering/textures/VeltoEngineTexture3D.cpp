// The internal calls of VeltoEngine.Texture3D and VeltoEngine.SparseTexture.
// Neither has a readable gate.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/textures/TextureBindingSupport.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/textures/volume/SparseTexture.h"
#include "Runtime/textures/volume/Texture3D.h"

namespace
{
// Turns the managed receiver into its engine texture. Null means the conversion failed, so each
// binding below tests for it before touching the texture.
Texture3D* Self3D(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Texture3D>(self, raise);
}

// The sparse counterpart of Self3D, under the same rule: no binding may use the result before
// testing it for null.
SparseTexture* SelfSparse(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<SparseTexture>(self, raise);
}

// Creation runs in a fixed order: produce, Reset, Init, bind the wrapper, awake. Init takes the
// script's sizes and format as they come, since nothing here checks them, and its false is the one
// refusal that raises.
void Texture3D_Internal_Create(ScriptingRaise& raise, MonoObject* wrapper, int width, int height, int depth,
                               int format, MonoBoolean mipmap)
{
    Texture3D* texture = ProduceObject<Texture3D>();
    if (texture == nullptr)
        return;
    texture->Reset();
    if (!texture->Init(width, height, depth, static_cast<TextureFormat>(format), ScriptingBoolToBool(mipmap)))
    {
        // Freed before the raise, which leaves the wrapper unbound.
        DestroyObjectAndFree(texture);
        RaiseVeltoException(raise, "Failed to create texture because of invalid parameters.");
        return;
    }
    // Bound only after Init has succeeded, so a failed creation leaves no wrapper pointing at a
    // freed texture. Without a wrapper the texture is still awakened.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *texture);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// The 0 for a failed receiver is only a filler and no real depth; get_format does the same.
int Texture3D_get_depth(ScriptingRaise& raise, MonoObject* self)
{
    const Texture3D* texture = Self3D(self, raise);
    return texture != nullptr ? texture->GetDepth() : 0;
}

int Texture3D_get_format(ScriptingRaise& raise, MonoObject* self)
{
    const Texture3D* texture = Self3D(self, raise);
    // The enum goes out as its plain integer, the inverse of the cast in
    // Texture3D_Internal_Create.
    return texture != nullptr ? static_cast<int>(texture->GetFormat()) : 0;
}

// Reads one whole mip level into a new managed array, which the texture fills in place. With sizes
// that halve per level, a 16 x 8 x 4 texture at level 1 gives 8 * 4 * 2 = 64 colours. The first
// factor is widened to 64 bits, so the whole product is computed in 64 bits.
MonoArray* Texture3D_GetPixels(ScriptingRaise& raise, MonoObject* self, int miplevel)
{
    const Texture3D* texture = Self3D(self, raise);
    if (texture == nullptr)
        return nullptr;
    // The level's own voxel count: the texture already holds that many.
    const std::int64_t count = static_cast<std::int64_t>(MipLevelSize(texture->GetDataWidth(), miplevel)) *
                               MipLevelSize(texture->GetDataHeight(), miplevel) *
                               MipLevelSize(texture->GetDepth(), miplevel);
    MonoArray* array = NewColorArray(count);
    // When no array could be made there is nowhere to write, and null goes back to the script.
    if (array != nullptr)
        texture->GetPixels(static_cast<ColorRGBAf*>(GetScriptingArrayElementAddress(array, 0, sizeof(ColorRGBAf))),
                           static_cast<int>(count), miplevel);
    return array;
}

// Writes to one mip level. The array's length is handed on without being compared with the level's
// voxel count, so that judgement belongs to Texture3D::SetPixels.
void Texture3D_SetPixels(ScriptingRaise& raise, MonoObject* self, MonoArray* colors, int miplevel)
{
    Texture3D* texture = Self3D(self, raise);
    if (texture == nullptr)
        return;
    UInt32 count = 0;
    // This call also sets count, so it has to come before count is read. Note that SetPixels takes
    // the count first, while GetPixels takes the pointer first.
    const ColorRGBAf* first = GetScriptingArrayValues<ColorRGBAf>(colors, count);
    texture->SetPixels(static_cast<int>(count), first, miplevel);
}

void Texture3D_Apply(ScriptingRaise& raise, MonoObject* self, MonoBoolean updateMipmaps)
{
    if (Texture3D* texture = Self3D(self, raise))
        texture->Apply(ScriptingBoolToBool(updateMipmaps));
}

// Sparse textures.

void SparseTexture_Internal_Create(ScriptingRaise& raise, MonoObject* wrapper, int width, int height, int format,
                                   int mipCount, MonoBoolean linear)
{
    // Follows the same path as Texture3D_Internal_Create, with a mip count and a linear flag in
    // place of the depth and the mipmap flag.
    SparseTexture* texture = ProduceObject<SparseTexture>();
    if (texture == nullptr)
        return;
    texture->Reset();
    if (!texture->Create(width, height, static_cast<TextureFormat>(format), mipCount, ScriptingBoolToBool(linear)))
    {
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        DestroyObjectAndFree(texture);
        RaiseVeltoException(raise, "Failed to create sparse texture because of invalid parameters.");
        return;
    }
    // Reached only when Create has succeeded, so a refused sparse texture is never bound to the
    // wrapper.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *texture);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

int SparseTexture_get_tileWidth(ScriptingRaise& raise, MonoObject* self)
{
    const SparseTexture* texture = SelfSparse(self, raise);
    return texture != nullptr ? texture->GetTileWidth() : 0;
}

int SparseTexture_get_tileHeight(ScriptingRaise& raise, MonoObject* self)
{
    const SparseTexture* texture = SelfSparse(self, raise);
    return texture != nullptr ? texture->GetTileHeight() : 0;
}

MonoBoolean SparseTexture_get_isCreated(ScriptingRaise& raise, MonoObject* self)
{
    const SparseTexture* texture = SelfSparse(self, raise);
    // The null test comes first and cuts the expression short, so a failed receiver reads as not
    // created.
    return texture != nullptr && texture->IsCreated();
}

// Passes the colours with their number, not their size in bytes: a 4 x 4 block of ColorRGBA32
// arrives as count 16.
void SparseTexture_UpdateTile(ScriptingRaise& raise, MonoObject* self, int tileX, int tileY, int miplevel,
                              MonoArray* data)
{
    SparseTexture* texture = SelfSparse(self, raise);
    if (texture == nullptr)
        return;
    UInt32 count = 0;
    const ColorRGBA32* first = GetScriptingArrayValues<ColorRGBA32>(data, count);
    texture->UpdateTile(tileX, tileY, miplevel, first, static_cast<int>(count));
}

// Here the elements are single bytes, so count is a byte count: the 16 colours of a 4 x 4 RGBA32
// block would be 64.
void SparseTexture_UpdateTileRaw(ScriptingRaise& raise, MonoObject* self, int tileX, int tileY, int miplevel,
                                 MonoArray* data)
{
    SparseTexture* texture = SelfSparse(self, raise);
    if (texture == nullptr)
        return;
    UInt32 count = 0;
    const UInt8* first = GetScriptingArrayValues<UInt8>(data, count);
    texture->UpdateTileRaw(tileX, tileY, miplevel, first, static_cast<int>(count));
}

// Unloading has no engine call of its own: it is a raw update with null data and a zero size.
// SparseTexture::UpdateTileRaw must go on treating that pair as an unload.
void SparseTexture_UnloadTile(ScriptingRaise& raise, MonoObject* self, int tileX, int tileY, int miplevel)
{
    if (SparseTexture* texture = SelfSparse(self, raise))
        texture->UpdateTileRaw(tileX, tileY, miplevel, nullptr, 0);
}
} // namespace

// Mono finds an internal call by its full name, so each string must match the managed class and
// method exactly.
void RegisterTexture3DInternalCalls(InternalCallRegistrar registrar)
{
// Adjacent string literals are joined, so member must be a literal: "get_depth" becomes
// "VeltoEngine.Texture3D::get_depth". The variadic tail lets an expression with commas through.
#define VELTO_TEXTURE3D_ICALL(member, ...) registrar("VeltoEngine.Texture3D::" member, __VA_ARGS__)
    VELTO_TEXTURE3D_ICALL("get_depth", InternalCall<&Texture3D_get_depth>());
    VELTO_TEXTURE3D_ICALL("GetPixels", InternalCall<&Texture3D_GetPixels>());
    VELTO_TEXTURE3D_ICALL("SetPixels", InternalCall<&Texture3D_SetPixels>());
    VELTO_TEXTURE3D_ICALL("Apply", InternalCall<&Texture3D_Apply>());
    VELTO_TEXTURE3D_ICALL("get_format", InternalCall<&Texture3D_get_format>());
    VELTO_TEXTURE3D_ICALL("Internal_Create", InternalCall<&Texture3D_Internal_Create>());
#undef VELTO_TEXTURE3D_ICALL
}

void RegisterSparseTextureInternalCalls(InternalCallRegistrar registrar)
{
// The same joining for the other class; the macro is undefined again after the list so that it
// stays local to it.
#define VELTO_SPARSE_ICALL(member, ...) registrar("VeltoEngine.SparseTexture::" member, __VA_ARGS__)
    VELTO_SPARSE_ICALL("get_tileWidth", InternalCall<&SparseTexture_get_tileWidth>());
    VELTO_SPARSE_ICALL("get_tileHeight", InternalCall<&SparseTexture_get_tileHeight>());
    VELTO_SPARSE_ICALL("get_isCreated", InternalCall<&SparseTexture_get_isCreated>());
    VELTO_SPARSE_ICALL("Internal_Create", InternalCall<&SparseTexture_Internal_Create>());
    VELTO_SPARSE_ICALL("UpdateTile", InternalCall<&SparseTexture_UpdateTile>());
    VELTO_SPARSE_ICALL("UpdateTileRaw", InternalCall<&SparseTexture_UpdateTileRaw>());
    VELTO_SPARSE_ICALL("UnloadTile", InternalCall<&SparseTexture_UnloadTile>());
#undef VELTO_SPARSE_ICALL
}
