// The internal calls of VeltoEngine.Texture2D (all but the screen read-back,
// which the immediate-drawing bindings carry): creation, the pixel calls
// behind the readable gate, Apply, resizing, PNG/JPEG loading and encoding,
// raw data and atlas packing.
//
// Every block size a script passes is checked against the texture before an
// array is made: a block larger than the whole texture can never be inside
// it, and its product could overflow or ask for gigabytes.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/textures/TextureBindingSupport.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The lookup without the readable gate, for calls that do not need the pixels in memory or leave
// that question to the texture. Calls that touch pixels directly use ReadableTexture2D instead.
Texture2D* SelfTexture2D(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Texture2D>(self, raise);
}

const char* const kCreateFailed = "Failed to create texture because of invalid parameters.";

// Builds the native texture behind a script's constructor. The steps depend on their order:
// initialise, set the colour space, bind the wrapper, then awaken. A failure in InitTexture stops
// before binding, so a script never holds a wrapper to a texture that was not set up.
void Texture2D_Internal_Create(ScriptingRaise& raise, MonoObject* wrapper, int width, int height, int format,
                               MonoBoolean mipmap, MonoBoolean linear, intptr_t nativeTex)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    if (texture == nullptr)
        return;
    texture->Reset();
    if (!texture->InitTexture(width, height, static_cast<TextureFormat>(format),
                              ScriptingBoolToBool(mipmap) ? kTextureCreateMipmaps : 0, 1, nativeTex))
    {
        // The half-made texture goes first: the raise leaves the wrapper unbound.
        DestroyObjectAndFree(texture);
        RaiseVeltoException(raise, "%s", kCreateFailed);
        return;
    }
    // The flag is inverted on the way in: linear true stores 0, linear false stores 1.
    texture->SetStoredColorSpace(ScriptingBoolToBool(linear) ? 0 : 1);
    // Binding waits until initialisation has succeeded. Without a wrapper the texture is still
    // completed and awakened.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *texture);
    // Awakening comes last, so that it sees the final size, colour space and wrapper.
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

int Texture2D_get_mipmapCount(ScriptingRaise& raise, MonoObject* self)
{
    const Texture2D* texture = SelfTexture2D(self, raise);
    return texture != nullptr ? texture->CountMipmaps() : 0;
}

void Texture2D_UpdateExternalTexture(ScriptingRaise& raise, MonoObject* self, intptr_t nativeTex)
{
    // The lookup sits in the initialiser, so a bad wrapper is reported even when there is no
    // device. The texture keeps its own ID; only the native handle registered under that ID
    // changes.
    if (const Texture2D* texture = SelfTexture2D(self, raise); texture != nullptr && IsGfxDeviceCreated())
        GetGfxDevice().RegisterNativeTexture(texture->GetTextureID(), nativeTex);
}

int Texture2D_get_format(ScriptingRaise& raise, MonoObject* self)
{
    const Texture2D* texture = SelfTexture2D(self, raise);
    return texture != nullptr ? static_cast<int>(texture->GetTextureFormat()) : 0;
}

// Single pixels.

void Texture2D_INTERNAL_CALL_SetPixel(ScriptingRaise& raise, MonoObject* self, int x, int y, const ColorRGBAf* color)
{
    // Single-pixel calls work on mip 0. The coordinates are not checked here but passed on to the
    // texture as they are.
    if (Texture2D* texture = ReadableTexture2D(self, raise))
        texture->SetPixel(0, x, y, *color);
}

// Opaque white is stored first and stays as the answer when the gate refuses the texture, so the
// caller never reads an unset colour.
void Texture2D_GetPixel(ScriptingRaise& raise, MonoObject* self, int x, int y, ColorRGBAf* value)
{
    *value = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    if (const Texture2D* texture = ReadableTexture2D(self, raise))
        *value = texture->GetPixel(0, x, y);
}

void Texture2D_GetPixelBilinear(ScriptingRaise& raise, MonoObject* self, float u, float v, ColorRGBAf* value)
{
    *value = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    if (const Texture2D* texture = ReadableTexture2D(self, raise))
        *value = texture->GetPixelBilinear(0, u, v);
}

// Blocks and whole mips.

void Texture2D_SetPixels(ScriptingRaise& raise, MonoObject* self, int x, int y, int blockWidth, int blockHeight,
                         MonoArray* colors, int miplevel)
{
    Texture2D* texture = ReadableTexture2D(self, raise);
    if (texture == nullptr)
        return;
    UInt32 count = 0;
    // This call fills count as well as returning the pointer, so it has to be a statement of its
    // own. Inside the argument list below, count could be read before it was set, because C++ does
    // not fix the order in which arguments are evaluated.
    const ColorRGBAf* first = GetScriptingArrayValues<ColorRGBAf>(colors, count);
    texture->SetPixels(x, y, blockWidth, blockHeight, static_cast<int>(count), first, miplevel, 0);
}

// Returns a new colour array holding one block. The block size is validated before anything is
// allocated; the position and the mip level are left to the texture's own GetPixels.
MonoArray* Texture2D_GetPixels(ScriptingRaise& raise, MonoObject* self, int x, int y, int blockWidth,
                               int blockHeight, int miplevel)
{
    const Texture2D* texture = ReadableTexture2D(self, raise);
    if (texture == nullptr)
        return nullptr;
    // One factor is widened before multiplying. A block of 65536 x 65536 gives 4294967296 here, a
    // product that does not fit in a 32-bit int.
    const std::int64_t count = static_cast<std::int64_t>(blockWidth) * blockHeight;
    // The signs are tested separately because two negative sizes give a positive product: -4 x -4
    // is 16 and could pass the area test alone. That area test compares pixel counts, not the
    // block's shape or place.
    if (blockWidth < 0 || blockHeight < 0 ||
        count > MaxPixelBlock(texture->GetDataWidth(), texture->GetDataHeight()))
    {
        ErrorString(FormatString("GetPixels: a block of %d x %d pixels does not fit texture '%s' of %d x %d",
                                 blockWidth, blockHeight, texture->GetName(), texture->GetDataWidth(),
                                 texture->GetDataHeight()));
        // A refused block gives an empty array, so the script can still read its length.
        // GetPixels32 answers a bad mip level with null instead.
        return NewColorArray(0);
    }
    MonoArray* array = NewColorArray(count);
    // An empty array has no element 0 whose address could be taken, so a zero-sized block skips
    // the copy and returns the array as it is.
    if (array != nullptr && count != 0)
        texture->GetPixels(x, y, blockWidth, blockHeight, static_cast<int>(count),
                           static_cast<ColorRGBAf*>(GetScriptingArrayElementAddress(array, 0, sizeof(ColorRGBAf))),
                           miplevel, 0);
    return array;
}

void Texture2D_SetPixels32(ScriptingRaise& raise, MonoObject* self, MonoArray* colors, int miplevel)
{
    Texture2D* texture = ReadableTexture2D(self, raise);
    if (texture == nullptr)
        return;
    const int mipCount = texture->CountMipmaps();
    // Levels count from zero, so the last valid one is mipCount - 1: a texture with three mips
    // accepts 0, 1 and 2.
    if (miplevel < 0 || miplevel >= mipCount)
    {
        ErrorString(FormatString("SetPixels32 failed: invalid miplevel, must be between 0 and %d", mipCount));
        return;
    }
    UInt32 count = 0;
    const ColorRGBA32* first = GetScriptingArrayValues<ColorRGBA32>(colors, count);
    // Unlike SetPixels, this call takes the level first, then the pointer and the count.
    texture->SetPixels32(miplevel, first, static_cast<int>(count));
}

MonoArray* Texture2D_GetPixels32(ScriptingRaise& raise, MonoObject* self, int miplevel)
{
    const Texture2D* texture = ReadableTexture2D(self, raise);
    if (texture == nullptr)
        return nullptr;
    const int mipCount = texture->CountMipmaps();
    // The level is checked before it is used to work out the array size below.
    if (miplevel < 0 || miplevel >= mipCount)
    {
        ErrorString(FormatString("GetPixels32 failed: invalid miplevel, must be between 0 and %d", mipCount));
        return nullptr;
    }
    // The array needs the script class of its elements, which comes from this table; without the
    // table the call ends in null.
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    if (common == nullptr)
        return nullptr;
    // Both sides are converted before multiplying, so the product is formed in size_t and not in
    // int. A mip of 64 x 32 pixels gives 2048 elements.
    const std::size_t count = static_cast<std::size_t>(MipLevelSize(texture->GetDataWidth(), miplevel)) *
                              static_cast<std::size_t>(MipLevelSize(texture->GetDataHeight(), miplevel));
    MonoArray* array = CreateScriptingValueArray(common->color32, nullptr, count, sizeof(ColorRGBA32));
    // GetPixels32 is given no element count, so it relies on the array having been sized for
    // exactly this mip. Change the size calculation and this call together.
    if (array != nullptr)
        texture->GetPixels32(miplevel,
                             static_cast<ColorRGBA32*>(GetScriptingArrayElementAddress(array, 0, sizeof(ColorRGBA32))));
    return array;
}

// Upload, resizing and compression.

void Texture2D_Apply(ScriptingRaise& raise, MonoObject* self, MonoBoolean updateMipmaps,
                     MonoBoolean makeNoLongerReadable)
{
    // Both flags arrive as script booleans and are converted before the call. The gate comes
    // first, so a texture it refuses is not applied at all.
    if (Texture2D* texture = ReadableTexture2D(self, raise))
        texture->Apply(ScriptingBoolToBool(updateMipmaps), ScriptingBoolToBool(makeNoLongerReadable));
}

MonoBoolean Texture2D_Resize(ScriptingRaise& raise, MonoObject* self, int width, int height, int format,
                             MonoBoolean hasMipMap)
{
    // No readable gate here, unlike the width-and-height form below. A failed lookup
    // short-circuits to false, the same answer as a resize that fails.
    Texture2D* texture = SelfTexture2D(self, raise);
    return texture != nullptr &&
           texture->Resize(width, height, static_cast<TextureFormat>(format), ScriptingBoolToBool(hasMipMap));
}

MonoBoolean Texture2D_Internal_ResizeWH(ScriptingRaise& raise, MonoObject* self, int width, int height)
{
    Texture2D* texture = ReadableTexture2D(self, raise);
    // The format and the mip setting are read from the texture as arguments, so they are taken
    // before Resize begins to change it. Only the size differs afterwards.
    return texture != nullptr && texture->Resize(width, height, texture->GetTextureFormat(), texture->HasMipMap());
}

void Texture2D_INTERNAL_CALL_Compress(ScriptingRaise& raise, MonoObject* self, MonoBoolean highQuality)
{
    if (Texture2D* texture = SelfTexture2D(self, raise))
        texture->Compress(ScriptingBoolToBool(highQuality));
}

// Image files and raw data.

MonoBoolean Texture2D_LoadImage(ScriptingRaise& raise, MonoObject* self, MonoArray* data)
{
    Texture2D* texture = SelfTexture2D(self, raise);
    if (texture == nullptr)
        return false;
    const std::size_t length = GetScriptingArraySize(data);
    // The decoders may log, which may run scripts: they get a copy, not the array.
    std::vector<UInt8> bytes(length);
    // An empty array has no element to point at, and an empty vector may give a null data pointer,
    // which memcpy must not receive even for zero bytes.
    if (length != 0)
        std::memcpy(bytes.data(), GetScriptingArrayElementAddress(data, 0, 1), length);
    return LoadImageForScript(*texture, bytes.data(), bytes.size());
}

// Overwrites the texture's raw image memory from a script's byte array. The input is checked in
// full first, so a refused call leaves the old contents untouched.
void Texture2D_LoadRawTextureData(ScriptingRaise& raise, MonoObject* self, MonoArray* data)
{
    Texture2D* texture = ReadableTexture2D(self, raise);
    if (texture == nullptr)
        return;
    const std::size_t size = static_cast<std::size_t>(texture->GetCompleteImageSize());
    const std::size_t length = GetScriptingArraySize(data);
    // The array may be longer than needed but not shorter. If the image takes 1024 bytes, an array
    // of 1500 supplies its first 1024 and the rest is ignored, while one of 1000 raises. A texture
    // without raw memory takes the same exit.
    if (length < size || texture->GetRawImageData() == nullptr)
    {
        RaiseVeltoException(raise, "LoadRawTextureData: not enough data provided (will result in overread).");
        return;
    }
    // This is a plain memory copy with no pixel conversion, so the bytes must already be in the
    // texture's own format and layout. No upload is made here.
    if (size != 0)
        std::memcpy(texture->GetRawImageData(), GetScriptingArrayElementAddress(data, 0, 1), size);
}

/// The gate, then the receiver again without raising (a null result for
/// none); the encoder's bytes as a new byte array, null when it failed.
template <class Encoder>
MonoArray* Encode(ScriptingRaise& raise, MonoObject* self, Encoder encode)
{
    if (ReadableTexture2D(self, raise) == nullptr)
        return nullptr;
    Texture2D* texture = ScriptingObjectToObject<Texture2D>(self);
    if (texture == nullptr)
        return nullptr;
    // The encoder writes into a temporary buffer that ends with this call, so the bytes have to
    // reach the managed array before the function returns.
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    if (!encode(*texture, bytes))
        return nullptr;
    return CreateScriptingByteArray(bytes.data(), bytes.size());
}

MonoArray* Texture2D_EncodeToPNG(ScriptingRaise& raise, MonoObject* self)
{
    // The lambda adapts the member function to the shape Encode expects, which keeps the gate and
    // the array handling in one place for both formats.
    return Encode(raise, self, [](Texture2D& texture, dynamic_array<UInt8>& bytes) { return texture.EncodeToPNG(bytes); });
}

MonoArray* Texture2D_EncodeToJPG(ScriptingRaise& raise, MonoObject* self, int quality)
{
    // Out-of-range quality is pulled to the nearest bound and not reported: 150 becomes 100 and -5
    // becomes 0.
    const int clamped = std::clamp(quality, 0, 100);
    return Encode(raise, self, [clamped](Texture2D& texture, dynamic_array<UInt8>& bytes) {
        return texture.EncodeToJPG(bytes, clamped);
    });
}

// Atlases.

MonoArray* Texture2D_PackTextures(ScriptingRaise& raise, MonoObject* self, MonoArray* textures, int padding,
                                  int maximumAtlasSize, MonoBoolean makeNoLongerReadable)
{
    // The receiver is the atlas being written. It is not held to the readable gate, while each
    // input is checked in the loop below.
    Texture2D* atlas = SelfTexture2D(self, raise);
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    if (atlas == nullptr || common == nullptr)
        return nullptr;
    const std::size_t count = GetScriptingArraySize(textures);
    // Slots match the script's array by index and are never compacted, so the rectangle at index i
    // belongs to the texture at index i.
    std::vector<Texture2D*> inputs(count, nullptr);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The lookup that does not raise is used here, so one missing element becomes an empty
        // slot instead of ending the whole call.
        Texture2D* input = ScriptingObjectToObject<Texture2D>(GetScriptingArrayObjectElement(textures, i));
        if (input != nullptr && !input->IsReadable())
        {
            ErrorString("Texture atlas needs textures to have Readable flag set!");
            // An unreadable input is logged and then treated like a missing one. With three
            // textures and the second unreadable, the packer gets first, null, third, and the
            // result still has three rectangles.
            input = nullptr;
        }
        inputs[i] = input;
    }
    // The result array is made before packing, so a failed allocation returns while the atlas is
    // still unchanged.
    MonoArray* rects = CreateScriptingValueArray(common->rect, nullptr, count, sizeof(Rectf));
    if (rects == nullptr)
        return nullptr;
    // The packer writes to native memory, and the managed array is filled only after it has
    // succeeded.
    std::vector<Rectf> placed(count);
    const bool packed = Texture2D::PackTexturesIntoAtlas(*atlas, maximumAtlasSize, static_cast<int>(count),
                                                         inputs.data(), placed.data(), padding, true,
                                                         ScriptingBoolToBool(makeNoLongerReadable));
    if (!packed)
        return nullptr;
    // The rectangles are copied as raw bytes, so the script's rect class must have the same layout
    // as Rectf. With no inputs there is no element 0 to address, and the empty array is returned
    // as it is.
    if (count != 0)
        std::memcpy(GetScriptingArrayElementAddress(rects, 0, sizeof(Rectf)), placed.data(), count * sizeof(Rectf));
    return rects;
}
} // namespace

void RegisterTexture2DInternalCalls(InternalCallRegistrar registrar)
{
// The registered names carry no parameter list, so two native functions cannot share one name and
// be told apart by their arguments.
#define VELTO_TEXTURE2D_ICALL(member, ...) registrar("VeltoEngine.Texture2D::" member, __VA_ARGS__)
    VELTO_TEXTURE2D_ICALL("get_mipmapCount", InternalCall<&Texture2D_get_mipmapCount>());
    VELTO_TEXTURE2D_ICALL("Internal_Create", InternalCall<&Texture2D_Internal_Create>());
    VELTO_TEXTURE2D_ICALL("UpdateExternalTexture", InternalCall<&Texture2D_UpdateExternalTexture>());
    VELTO_TEXTURE2D_ICALL("get_format", InternalCall<&Texture2D_get_format>());
    // The INTERNAL_CALL_ prefix is part of the registered name and must be kept, even though
    // GetPixel below is registered without one.
    VELTO_TEXTURE2D_ICALL("INTERNAL_CALL_SetPixel", InternalCall<&Texture2D_INTERNAL_CALL_SetPixel>());
    VELTO_TEXTURE2D_ICALL("GetPixel", InternalCall<&Texture2D_GetPixel>());
    VELTO_TEXTURE2D_ICALL("GetPixelBilinear", InternalCall<&Texture2D_GetPixelBilinear>());
    VELTO_TEXTURE2D_ICALL("SetPixels", InternalCall<&Texture2D_SetPixels>());
    VELTO_TEXTURE2D_ICALL("SetPixels32", InternalCall<&Texture2D_SetPixels32>());
    VELTO_TEXTURE2D_ICALL("LoadImage", InternalCall<&Texture2D_LoadImage>());
    VELTO_TEXTURE2D_ICALL("LoadRawTextureData", InternalCall<&Texture2D_LoadRawTextureData>());
    VELTO_TEXTURE2D_ICALL("GetPixels", InternalCall<&Texture2D_GetPixels>());
    VELTO_TEXTURE2D_ICALL("GetPixels32", InternalCall<&Texture2D_GetPixels32>());
    VELTO_TEXTURE2D_ICALL("Apply", InternalCall<&Texture2D_Apply>());
    VELTO_TEXTURE2D_ICALL("Resize", InternalCall<&Texture2D_Resize>());
    // The width-and-height form has its own name beside Resize, since the two take different
    // arguments and apply different gates.
    VELTO_TEXTURE2D_ICALL("Internal_ResizeWH", InternalCall<&Texture2D_Internal_ResizeWH>());
    VELTO_TEXTURE2D_ICALL("INTERNAL_CALL_Compress", InternalCall<&Texture2D_INTERNAL_CALL_Compress>());
    VELTO_TEXTURE2D_ICALL("PackTextures", InternalCall<&Texture2D_PackTextures>());
    VELTO_TEXTURE2D_ICALL("EncodeToPNG", InternalCall<&Texture2D_EncodeToPNG>());
    VELTO_TEXTURE2D_ICALL("EncodeToJPG", InternalCall<&Texture2D_EncodeToJPG>());
#undef VELTO_TEXTURE2D_ICALL
}
