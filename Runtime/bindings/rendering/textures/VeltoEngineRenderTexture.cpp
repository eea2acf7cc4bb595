// The internal calls of VeltoEngine.RenderTexture: creation and the
// description (each setter refused by the engine once the surfaces exist),
// the surfaces, the active target, the temporaries of the engine's pool and
// the global switch. The calls that take a target where null means the
// screen convert it without raising.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/player/VeltoEngineDisplay.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/gfxdevice/DepthBufferFormat.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <string>

namespace
{
// The common first step of the property calls below. On a bad receiver it records the exception
// and answers null; getters then return 0 or false and setters do nothing.
RenderTexture* SelfRenderTexture(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<RenderTexture>(self, raise);
}

/// Depth bits to the engine's depth format and back.
int DepthFormatOfBits(int bits)
{
    // Rounds up to a format that exists: 1 to 16 bits give the 16-bit format and anything higher
    // the 24-bit one, so 32 is accepted and becomes 24. Zero and negative values mean no depth
    // buffer.
    if (bits <= 0)
        return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// Not an exact inverse of DepthFormatOfBits: a depth set as 8 reads back as 16, and one set as 32
// as 24. Formats other than the two named read as 0.
int BitsOfDepthFormat(int format)
{
    switch (format)
    {
    case kDepthFormat16:
        return 16;
    case kDepthFormat24:
        return 24;
    default:
        return 0;
    }
}

bool IsPowerOfTwoOrZero(int value)
{
    // Subtracting 1 flips the lowest set bit and those below it, so the AND leaves zero when there
    // was just one bit: 64 & 63 is 0, while 96 & 95 is 64. Zero passes as well, because 0 & -1 is
    // 0.
    return (value & (value - 1)) == 0;
}

// Makes the object without asking for its surfaces. Size, format and depth are given by the
// setters below, and the surfaces are made by INTERNAL_CALL_Create or on demand by GetBuffer.
void RenderTexture_Internal_CreateRenderTexture(ScriptingRaise&, MonoObject* wrapper)
{
    RenderTexture* texture = ProduceObject<RenderTexture>();
    // Returns with the wrapper unbound and no exception recorded.
    if (texture == nullptr)
        return;
    texture->Reset();
    // Bound before the awake step, so the wrapper already leads to the texture when that runs.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *texture);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// The pool.

MonoObject* RenderTexture_GetTemporary(ScriptingRaise&, int width, int height, int depthBuffer, int format,
                                       int readWrite, int antiAliasing)
{
    // Without a pool the script receives null, not an exception. The depth is rounded by
    // DepthFormatOfBits before the pool sees it, so requests for 20 and for 24 bits ask for the
    // same kind of buffer.
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    // Scripts' temporaries may lose their contents when handed out again.
    RenderTexture* texture = pool->GetTempBuffer(width, height, DepthFormatOfBits(depthBuffer), format,
                                                 kTempBufferDiscardHint, readWrite, antiAliasing);
    // The script gets a wrapper for a texture the pool manages; ReleaseTemporary is the way to
    // hand it back.
    return ObjectToScriptingObject(texture);
}

// The argument is converted without raising, so releasing null is quietly ignored, as is a release
// when there is no pool.
void RenderTexture_ReleaseTemporary(ScriptingRaise&, MonoObject* temp)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderTexture* texture = ScriptingObjectToObject<RenderTexture>(temp);
    if (pool != nullptr && texture != nullptr)
        pool->ReleaseTempBuffer(texture);
}

// The description.

int RenderTexture_Internal_GetWidth(ScriptingRaise& raise, MonoObject* rt)
{
    const RenderTexture* texture = SelfRenderTexture(rt, raise);
    return texture != nullptr ? texture->GetDataWidth() : 0;
}

void RenderTexture_Internal_SetWidth(ScriptingRaise& raise, MonoObject* rt, int width)
{
    if (RenderTexture* texture = SelfRenderTexture(rt, raise))
        texture->SetWidth(width);
}

int RenderTexture_Internal_GetHeight(ScriptingRaise& raise, MonoObject* rt)
{
    const RenderTexture* texture = SelfRenderTexture(rt, raise);
    return texture != nullptr ? texture->GetDataHeight() : 0;
}

void RenderTexture_Internal_SetHeight(ScriptingRaise& raise, MonoObject* rt, int height)
{
    if (RenderTexture* texture = SelfRenderTexture(rt, raise))
        texture->SetHeight(height);
}

// Writes the flag that get_sRGB reads, although the two are registered under differently formed
// names.
void RenderTexture_Internal_SetSRGBReadWrite(ScriptingRaise& raise, MonoObject* rt, MonoBoolean sRGB)
{
    if (RenderTexture* texture = SelfRenderTexture(rt, raise))
        texture->SetSRGBReadWrite(ScriptingBoolToBool(sRGB));
}

int RenderTexture_get_depth(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    // Derived from the stored format and not from the bits the script once gave, so the value may
    // differ from the one that was set.
    return texture != nullptr ? BitsOfDepthFormat(texture->GetDepthFormat()) : 0;
}

void RenderTexture_set_depth(ScriptingRaise& raise, MonoObject* self, int bits)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetDepthFormat(DepthFormatOfBits(bits));
}

MonoBoolean RenderTexture_get_isPowerOfTwo(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    // Both sides must pass: 256x128 is true and 256x100 is false. A side of 0 counts as a power of
    // two. A bad receiver gives false together with the exception.
    return texture != nullptr && IsPowerOfTwoOrZero(texture->GetDataWidth()) &&
           IsPowerOfTwoOrZero(texture->GetDataHeight());
}

// Kept so that the managed property has a setter to call; a null receiver raises nothing here,
// unlike in the other setters.
void RenderTexture_set_isPowerOfTwo(ScriptingRaise&, MonoObject*, MonoBoolean)
{
    // The size decides; the receiver is not even looked at.
}

MonoBoolean RenderTexture_get_sRGB(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    return texture != nullptr && texture->GetSRGBReadWrite();
}

int RenderTexture_get_format(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    // A bad receiver also gives 0, but with the exception recorded.
    return texture != nullptr ? texture->GetColorFormat() : 0;
}

void RenderTexture_set_format(ScriptingRaise& raise, MonoObject* self, int format)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetColorFormat(format);
}

MonoBoolean RenderTexture_get_useMipMap(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    return texture != nullptr && texture->HasMipMap();
}

void RenderTexture_set_useMipMap(ScriptingRaise& raise, MonoObject* self, MonoBoolean mipmap)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetMipMap(ScriptingBoolToBool(mipmap));
}

MonoBoolean RenderTexture_get_generateMips(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    return texture != nullptr && texture->GetGenerateMips();
}

void RenderTexture_set_generateMips(ScriptingRaise& raise, MonoObject* self, MonoBoolean generate)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetGenerateMips(ScriptingBoolToBool(generate));
}

// This flag and isVolume are two views of one stored dimension, so at most one of them can be
// true.
MonoBoolean RenderTexture_get_isCubemap(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    return texture != nullptr && texture->GetDimension() == kTextureDimensionCube;
}

// Setting true replaces whatever dimension was there, volume included. Setting false selects 2D
// without looking at the current dimension, so clearing isCubemap on a volume texture makes it 2D
// as well.
void RenderTexture_set_isCubemap(ScriptingRaise& raise, MonoObject* self, MonoBoolean cube)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetDimension(ScriptingBoolToBool(cube) ? kTextureDimensionCube : kTextureDimension2D);
}

MonoBoolean RenderTexture_get_isVolume(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    return texture != nullptr && texture->GetDimension() == kTextureDimension3D;
}

// Shares the dimension with set_isCubemap: true turns a cube target into a volume, and false makes
// it 2D even if it was a cube. A script that sets both flags therefore ends with what the last
// call chose.
void RenderTexture_set_isVolume(ScriptingRaise& raise, MonoObject* self, MonoBoolean volume)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetDimension(ScriptingBoolToBool(volume) ? kTextureDimension3D : kTextureDimension2D);
}

int RenderTexture_get_volumeDepth(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    return texture != nullptr ? texture->GetVolumeDepth() : 0;
}

// Changes the depth alone. The texture becomes a volume through set_isVolume, not by being given a
// depth here.
void RenderTexture_set_volumeDepth(ScriptingRaise& raise, MonoObject* self, int depth)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetVolumeDepth(depth);
}

int RenderTexture_get_antiAliasing(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    // As with the other numeric getters, 0 is the answer for a receiver that failed the check.
    return texture != nullptr ? texture->GetAntiAliasing() : 0;
}

void RenderTexture_set_antiAliasing(ScriptingRaise& raise, MonoObject* self, int samples)
{
    // The sample count is passed on as given; no rounding takes place here, unlike with the depth
    // bits.
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetAntiAliasing(samples);
}

MonoBoolean RenderTexture_get_enableRandomWrite(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    return texture != nullptr && texture->GetEnableRandomWrite();
}

void RenderTexture_set_enableRandomWrite(ScriptingRaise& raise, MonoObject* self, MonoBoolean enable)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetEnableRandomWrite(ScriptingBoolToBool(enable));
}

// The surfaces.

MonoBoolean RenderTexture_INTERNAL_CALL_Create(ScriptingRaise& raise, MonoObject* self)
{
    RenderTexture* texture = SelfRenderTexture(self, raise);
    // False can mean two things: the engine could not create the surfaces, or the receiver was
    // bad. Only in the second case is an exception recorded here.
    return texture != nullptr && texture->Create();
}

// Gives up the surfaces while the object and its wrapper remain, so the same texture can be
// created again, by a call to Create or by GetBuffer.
void RenderTexture_INTERNAL_CALL_Release(ScriptingRaise& raise, MonoObject* self)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->Release();
}

MonoBoolean RenderTexture_INTERNAL_CALL_IsCreated(ScriptingRaise& raise, MonoObject* self)
{
    const RenderTexture* texture = SelfRenderTexture(self, raise);
    // Asks without creating anything, in contrast to GetBuffer, which makes missing surfaces.
    return texture != nullptr && texture->IsCreated();
}

// The form without flags; the overload below lets the script choose colour and depth separately.
void RenderTexture_INTERNAL_CALL_DiscardContents(ScriptingRaise& raise, MonoObject* self)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->DiscardContents();
}

void RenderTexture_DiscardContents(ScriptingRaise& raise, MonoObject* self, MonoBoolean discardColor,
                                   MonoBoolean discardDepth)
{
    // The two flags are independent, so colour can be discarded while depth is kept, or the
    // reverse.
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->DiscardContents(ScriptingBoolToBool(discardColor), ScriptingBoolToBool(discardDepth));
}

void RenderTexture_INTERNAL_CALL_MarkRestoreExpected(ScriptingRaise& raise, MonoObject* self)
{
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->MarkRestoreExpected();
}

/// The managed RenderBuffer names its texture by instance ID, which is how
/// the camera's target calls find the surfaces; the handle word only says
/// whether the surface exists (a device pointer does not fit it).
template <RenderSurfaceHandle (RenderTexture::*Surface)() const>
void GetBuffer(MonoObject* self, ScriptingRenderBuffer* buffer)
{
    *buffer = ScriptingRenderBuffer{0, 0};
    // Converted without raising: a null receiver leaves the zeroed buffer written above, with
    // instance ID 0 and no surface.
    RenderTexture* texture = ScriptingObjectToObject<RenderTexture>(self);
    if (texture == nullptr)
        return;
    // Surfaces are made on demand, so a script may ask for a buffer before anything was rendered.
    // The result of Create is not needed, because a failure shows in the surface word below.
    if (!texture->IsCreated())
        texture->Create();
    // The ID is filled in even when the surface is absent: a texture without a depth buffer can
    // still be named, with its surface word at 0.
    buffer->renderTextureInstanceID = texture->GetInstanceID();
    // Surface is the getter chosen by the template argument, called through a member pointer. Its
    // handle is reduced to 1 or 0.
    buffer->surface = (texture->*Surface)() != nullptr ? 1 : 0;
}

void RenderTexture_GetColorBuffer(ScriptingRaise&, MonoObject* self, ScriptingRenderBuffer* buffer)
{
    // The getter is fixed at compile time, so the colour and depth calls share the whole of
    // GetBuffer, including the creation on demand.
    GetBuffer<&RenderTexture::GetColorSurface>(self, buffer);
}

void RenderTexture_GetDepthBuffer(ScriptingRaise&, MonoObject* self, ScriptingRenderBuffer* buffer)
{
    GetBuffer<&RenderTexture::GetDepthSurface>(self, buffer);
}

void RenderTexture_SetGlobalShaderProperty(ScriptingRaise& raise, MonoObject* self, MonoString* propertyName)
{
    // The converted string is a temporary that lives until the end of this statement, so the
    // pointer holds for the length of the call and no longer. A callee that needs the name later
    // must keep its own copy.
    if (RenderTexture* texture = SelfRenderTexture(self, raise))
        texture->SetGlobalShaderProperty(ScriptingStringArgToStdString(propertyName).c_str());
}

// The active target and the global switch.

MonoObject* RenderTexture_get_active(ScriptingRaise&)
{
    // Takes no receiver, as the active target belongs to the class and not to one texture.
    return ObjectToScriptingObject(RenderTexture::GetActive());
}

void RenderTexture_set_active(ScriptingRaise&, MonoObject* target)
{
    // Null converts to null without an exception, which is how a script returns to drawing on the
    // screen.
    RenderTexture* texture = ScriptingObjectToObject<RenderTexture>(target);
    RenderTexture::SetActive(texture, 0, -1, 0);
    // Follows SetActive with the same pointer, null included, so both calls speak of the same
    // target.
    RenderTexture::MakeActive(texture);
}

MonoBoolean RenderTexture_get_enabled(ScriptingRaise&)
{
    // Two conditions: the device must be able to render to textures and the switch must be on.
    // After set_enabled(true) on a device without that ability this still reads false.
    return GetGraphicsCaps().hasRenderToTexture && RenderTexture::IsEnabled();
}

void RenderTexture_set_enabled(ScriptingRaise&, MonoBoolean enabled)
{
    // Changes the switch alone. The device's ability is left out here and is taken into account by
    // get_enabled.
    RenderTexture::SetEnabled(ScriptingBoolToBool(enabled));
}

void RenderTexture_Internal_GetTexelOffset(ScriptingRaise& raise, MonoObject* tex, Vector2f* offset)
{
    *offset = Vector2f(0.0f, 0.0f);
    // The device's existence is tested first, because GetGfxDevice is needed for the second
    // question. On either early return the offset stays (0, 0) and the receiver is not checked, so
    // a null one raises only on devices with the half-texel offset.
    if (!IsGfxDeviceCreated() || !GetGfxDevice().UsesHalfTexelOffset())
        return;
    // Half a texel in each direction: a texel size of 1/256 gives an offset of 1/512, about
    // 0.00195.
    if (const RenderTexture* texture = SelfRenderTexture(tex, raise))
        *offset = Vector2f(texture->GetTexelSizeX() * 0.5f, texture->GetTexelSizeY() * 0.5f);
}

MonoBoolean RenderTexture_SupportsStencil(ScriptingRaise&, MonoObject* rt)
{
    // Converted without raising, so a null target reaches the engine's static query as null and is
    // answered there.
    return RenderTexture::SupportsStencil(ScriptingObjectToObject<RenderTexture>(rt));
}
} // namespace

// Ties the functions above to the names the managed class declares. A function missing from this
// list cannot be reached from scripts, so a new call needs both its definition and its entry here.
void RegisterRenderTextureInternalCalls(InternalCallRegistrar registrar)
{
// The function is a template argument of InternalCall, so a separate entry point is built for each
// one and its signature is known at compile time. The name is joined from adjacent literals, so
// member must be a literal.
#define VELTO_RT_ICALL(member, function) registrar("VeltoEngine.RenderTexture::" member, InternalCall<&function>())
    VELTO_RT_ICALL("Internal_CreateRenderTexture", RenderTexture_Internal_CreateRenderTexture);
    VELTO_RT_ICALL("GetTemporary", RenderTexture_GetTemporary);
    VELTO_RT_ICALL("ReleaseTemporary", RenderTexture_ReleaseTemporary);
    VELTO_RT_ICALL("Internal_GetWidth", RenderTexture_Internal_GetWidth);
    VELTO_RT_ICALL("Internal_SetWidth", RenderTexture_Internal_SetWidth);
    VELTO_RT_ICALL("Internal_GetHeight", RenderTexture_Internal_GetHeight);
    VELTO_RT_ICALL("Internal_SetHeight", RenderTexture_Internal_SetHeight);
    VELTO_RT_ICALL("Internal_SetSRGBReadWrite", RenderTexture_Internal_SetSRGBReadWrite);
    VELTO_RT_ICALL("get_depth", RenderTexture_get_depth);
    VELTO_RT_ICALL("set_depth", RenderTexture_set_depth);
    VELTO_RT_ICALL("get_isPowerOfTwo", RenderTexture_get_isPowerOfTwo);
    VELTO_RT_ICALL("set_isPowerOfTwo", RenderTexture_set_isPowerOfTwo);
    VELTO_RT_ICALL("get_sRGB", RenderTexture_get_sRGB);
    VELTO_RT_ICALL("get_format", RenderTexture_get_format);
    VELTO_RT_ICALL("set_format", RenderTexture_set_format);
    VELTO_RT_ICALL("get_useMipMap", RenderTexture_get_useMipMap);
    VELTO_RT_ICALL("set_useMipMap", RenderTexture_set_useMipMap);
    VELTO_RT_ICALL("get_generateMips", RenderTexture_get_generateMips);
    VELTO_RT_ICALL("set_generateMips", RenderTexture_set_generateMips);
    VELTO_RT_ICALL("get_isCubemap", RenderTexture_get_isCubemap);
    VELTO_RT_ICALL("set_isCubemap", RenderTexture_set_isCubemap);
    VELTO_RT_ICALL("get_isVolume", RenderTexture_get_isVolume);
    VELTO_RT_ICALL("set_isVolume", RenderTexture_set_isVolume);
    VELTO_RT_ICALL("get_volumeDepth", RenderTexture_get_volumeDepth);
    VELTO_RT_ICALL("set_volumeDepth", RenderTexture_set_volumeDepth);
    VELTO_RT_ICALL("get_antiAliasing", RenderTexture_get_antiAliasing);
    VELTO_RT_ICALL("set_antiAliasing", RenderTexture_set_antiAliasing);
    VELTO_RT_ICALL("get_enableRandomWrite", RenderTexture_get_enableRandomWrite);
    VELTO_RT_ICALL("set_enableRandomWrite", RenderTexture_set_enableRandomWrite);
    VELTO_RT_ICALL("INTERNAL_CALL_Create", RenderTexture_INTERNAL_CALL_Create);
    VELTO_RT_ICALL("INTERNAL_CALL_Release", RenderTexture_INTERNAL_CALL_Release);
    VELTO_RT_ICALL("INTERNAL_CALL_IsCreated", RenderTexture_INTERNAL_CALL_IsCreated);
    // Two entries serve the managed overloads: this one takes no flags, the next one takes the
    // colour and depth flags.
    VELTO_RT_ICALL("INTERNAL_CALL_DiscardContents", RenderTexture_INTERNAL_CALL_DiscardContents);
    VELTO_RT_ICALL("DiscardContents", RenderTexture_DiscardContents);
    VELTO_RT_ICALL("INTERNAL_CALL_MarkRestoreExpected", RenderTexture_INTERNAL_CALL_MarkRestoreExpected);
    VELTO_RT_ICALL("GetColorBuffer", RenderTexture_GetColorBuffer);
    VELTO_RT_ICALL("GetDepthBuffer", RenderTexture_GetDepthBuffer);
    VELTO_RT_ICALL("SetGlobalShaderProperty", RenderTexture_SetGlobalShaderProperty);
    VELTO_RT_ICALL("get_active", RenderTexture_get_active);
    VELTO_RT_ICALL("set_active", RenderTexture_set_active);
    VELTO_RT_ICALL("get_enabled", RenderTexture_get_enabled);
    VELTO_RT_ICALL("set_enabled", RenderTexture_set_enabled);
    VELTO_RT_ICALL("Internal_GetTexelOffset", RenderTexture_Internal_GetTexelOffset);
    VELTO_RT_ICALL("SupportsStencil", RenderTexture_SupportsStencil);
#undef VELTO_RT_ICALL
}
