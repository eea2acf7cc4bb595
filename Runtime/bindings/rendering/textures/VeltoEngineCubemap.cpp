// The internal calls of VeltoEngine.Cubemap: a Texture2D of six faces, the
// face passed to the engine as the image index. The pixel calls pass the
// readable gate.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/textures/TextureBindingSupport.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/textures/cubemap/Cubemap.h"

namespace
{
// get_format and SmoothEdges use this check directly; the pixel calls and Apply go through
// ReadableCubemap.
Cubemap* SelfCubemap(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Cubemap>(self, raise);
}

/// The readable cubemap receiver, or null with the exception recorded.
Cubemap* ReadableCubemap(MonoObject* self, ScriptingRaise& raise)
{
    // The class is checked first because the shared gate accepts any Texture2D. The downcast below
    // is valid only after this check has passed.
    if (SelfCubemap(self, raise) == nullptr)
        return nullptr;
    return static_cast<Cubemap*>(ReadableTexture2D(self, raise));
}

// The order matters: the texture is reset, given its storage, bound to the wrapper and then
// awakened. If no object can be produced, the wrapper stays unbound and no exception is recorded
// here.
void Cubemap_Internal_Create(ScriptingRaise& raise, MonoObject* wrapper, int size, int format, MonoBoolean mipmap)
{
    Cubemap* cubemap = ProduceObject<Cubemap>();
    if (cubemap == nullptr)
        return;
    cubemap->Reset();
    // One size serves as width and height, since faces are square, and the last argument asks for
    // six images, one per face.
    if (!cubemap->InitTexture(size, size, static_cast<TextureFormat>(format),
                              ScriptingBoolToBool(mipmap) ? kTextureCreateMipmaps : 0, 6))
    {
        // Freed before the raise, which leaves the wrapper unbound.
        DestroyObjectAndFree(cubemap);
        RaiseVeltoException(raise, "Failed to create texture because of invalid parameters.");
        return;
    }
    // Bound only after InitTexture has accepted the size and format, and before the awake step, so
    // the wrapper already leads to the cubemap when that runs.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *cubemap);
    cubemap->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void Cubemap_INTERNAL_CALL_SetPixel(ScriptingRaise& raise, MonoObject* self, int face, int x, int y,
                                    const ColorRGBAf* color)
{
    // When the gate refuses, the exception is recorded and no pixel is written.
    if (Cubemap* cubemap = ReadableCubemap(self, raise))
        cubemap->SetPixel(face, x, y, *color);
}

void Cubemap_GetPixel(ScriptingRaise& raise, MonoObject* self, int face, int x, int y, ColorRGBAf* value)
{
    *value = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // The white stored above stays as the result when the gate refuses, so the script's output is
    // defined on that path too.
    if (const Cubemap* cubemap = ReadableCubemap(self, raise))
        *value = cubemap->GetPixel(face, x, y);
}

MonoArray* Cubemap_GetPixels(ScriptingRaise& raise, MonoObject* self, int face, int miplevel)
{
    const Cubemap* cubemap = ReadableCubemap(self, raise);
    if (cubemap == nullptr)
        return nullptr;
    // The face's own size: the texture already holds that many pixels.
    const int side = MipLevelSize(cubemap->GetDataWidth(), miplevel);
    // A face of 64 at level 2 has a side of 16, hence 256 colours. The product is taken in 64
    // bits.
    const std::int64_t count = static_cast<std::int64_t>(side) * side;
    MonoArray* array = NewColorArray(count);
    // The engine writes straight into the managed array's storage, without a buffer in between.
    // Without an array nothing is read and null is returned.
    if (array != nullptr)
        cubemap->GetPixels(0, 0, side, side, static_cast<int>(count),
                           static_cast<ColorRGBAf*>(GetScriptingArrayElementAddress(array, 0, sizeof(ColorRGBAf))),
                           miplevel, face);
    return array;
}

void Cubemap_SetPixels(ScriptingRaise& raise, MonoObject* self, MonoArray* colors, int face, int miplevel)
{
    Cubemap* cubemap = ReadableCubemap(self, raise);
    if (cubemap == nullptr)
        return;
    const int side = MipLevelSize(cubemap->GetDataWidth(), miplevel);
    UInt32 count = 0;
    // The count handed on is the length of the script's own array, not side * side, so the engine
    // receives both the block's size and what was really supplied.
    const ColorRGBAf* first = GetScriptingArrayValues<ColorRGBAf>(colors, count);
    cubemap->SetPixels(0, 0, side, side, static_cast<int>(count), first, miplevel, face);
}

void Cubemap_Apply(ScriptingRaise& raise, MonoObject* self, MonoBoolean updateMipmaps,
                   MonoBoolean makeNoLongerReadable)
{
    Cubemap* cubemap = ReadableCubemap(self, raise);
    if (cubemap == nullptr)
        return;
    // The gate was passed above, so this call still applies the pixels; the next call that goes
    // through ReadableCubemap gets the exception. Both flags are set before the apply, which
    // therefore runs with them in place.
    if (ScriptingBoolToBool(makeNoLongerReadable))
    {
        cubemap->SetIsReadable(false);
        cubemap->SetIsUnreloadable(true);
    }
    if (ScriptingBoolToBool(updateMipmaps))
        cubemap->ApplyAndRebuildMips();
    else
        cubemap->ApplyWithoutMips();
}

int Cubemap_get_format(ScriptingRaise& raise, MonoObject* self)
{
    const Cubemap* cubemap = SelfCubemap(self, raise);
    // The 0 for a bad receiver comes with a recorded exception, so it is not an answer about a
    // real format.
    return cubemap != nullptr ? static_cast<int>(cubemap->GetTextureFormat()) : 0;
}

void Cubemap_SmoothEdges(ScriptingRaise& raise, MonoObject* self, int smoothRegionWidthInPixels)
{
    if (Cubemap* cubemap = SelfCubemap(self, raise))
        cubemap->SmoothEdges(smoothRegionWidthInPixels);
}
} // namespace

void RegisterCubemapInternalCalls(InternalCallRegistrar registrar)
{
// The class prefix and the member are joined as adjacent string literals, so member has to be a
// literal. The resulting name must match the managed declaration exactly for the call to be found.
#define VELTO_CUBEMAP_ICALL(member, ...) registrar("VeltoEngine.Cubemap::" member, __VA_ARGS__)
    VELTO_CUBEMAP_ICALL("INTERNAL_CALL_SetPixel", InternalCall<&Cubemap_INTERNAL_CALL_SetPixel>());
    VELTO_CUBEMAP_ICALL("GetPixel", InternalCall<&Cubemap_GetPixel>());
    VELTO_CUBEMAP_ICALL("GetPixels", InternalCall<&Cubemap_GetPixels>());
    VELTO_CUBEMAP_ICALL("SetPixels", InternalCall<&Cubemap_SetPixels>());
    VELTO_CUBEMAP_ICALL("Apply", InternalCall<&Cubemap_Apply>());
    VELTO_CUBEMAP_ICALL("get_format", InternalCall<&Cubemap_get_format>());
    VELTO_CUBEMAP_ICALL("Internal_Create", InternalCall<&Cubemap_Internal_Create>());
    VELTO_CUBEMAP_ICALL("SmoothEdges", InternalCall<&Cubemap_SmoothEdges>());
#undef VELTO_CUBEMAP_ICALL
}
