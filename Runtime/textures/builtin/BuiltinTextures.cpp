/*
 * Generates small constant and lookup textures in code and keeps them for the life of the graphics
 * device. InitBuiltinTextures fills one shared state object, then calls
 * BindBuiltinTexturesToDevice, which writes the textures into the device's built-in environments.
 * The state holds references and IDs rather than pointers, so the getters and the binding look
 * objects up again at every call. ReleaseBuiltinTextures destroys the objects and resets the
 * state, after which Init can build them again.
 */
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include "Runtime/core/math/Vector4f.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/cubemap/Cubemap.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/volume/Texture3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
constexpr int kBuiltinHideFlags = 13;

struct BuiltinState
{
    // References only: dropping one destroys nothing, so ReleaseBuiltinTextures has to go through
    // each of them.
    PPtr<Texture2D> white, black, red, gray, flatNormal, randomRotation, greyscaleRamp, haloFalloff, attenuation;
    PPtr<Texture3D> ditherMask;
    // Indexed by the kTextureDimension constants. Slots that Init does not fill keep a default
    // TextureID, among them the 3D one on a device without 3D textures.
    TextureID idsByDimension[6];
    // Objects only reachable through their IDs: the per-dimension defaults.
    std::vector<int> hidden;
    bool initialised = false;
};

// The function-local static is built on first use, so a caller does not depend on the order in
// which globals are initialised.
BuiltinState& State()
{
    static BuiltinState state;
    return state;
}

// The rotation texture's own generator, seeded with 0, so it is the same every run.
struct Xorshift128
{
    // At least one word must be non-zero: from an all-zero state the generator would yield nothing
    // but zeros.
    uint32_t x = 0, y = 1, z = 1812433254u, w = 0x714ACB3Fu;
    float NextFloat()
    {
        // t has to be taken before x is overwritten, and w is updated last because z takes its old
        // value.
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        // Scales the low 23 bits, which a float holds exactly, to 0..1 with both ends reachable.
        // The first call leaves 0x4AC516 in those bits, which gives about 0.584.
        return static_cast<float>(w & 0x7FFFFF) * 1.1920930e-7f;
    }
};

using Fill = TextureFillCallback;

// Writes four bytes per pixel, so it fits only formats of four bytes; with Alpha8 it would run
// into the following pixels.
Fill Solid(UInt8 r, UInt8 g, UInt8 b, UInt8 a)
{
    // Captured by value because the returned callback outlives the parameters.
    return [=](UInt8* pixel, int, int, int, int) {
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
        pixel[3] = a;
    };
}

UInt8 UnitToByte(float value)
{
    // Adding 0.5 makes the cast round to nearest: 0.5 becomes 128, and 1.0 becomes 255.5, which
    // truncates to 255 and cannot overflow.
    return static_cast<UInt8>(std::min(std::max(value, 0.0f), 1.0f) * 255.0f + 0.5f);
}

// Clamping keeps filtering at one end of a lookup texture from blending in the opposite end.
void Clamp(Texture2D* texture)
{
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->ApplySettings();
}

// Fills the CPU voxels only. The caller sets any further settings and then calls UploadTexture
// itself.
Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, TextureFormat format,
                                  const std::function<void(UInt8*, int, int, int)>& fill)
{
    Texture3D* texture = ProduceObject<Texture3D>(0, kMemBaseObject);
    texture->SetHideFlags(kBuiltinHideFlags);
    texture->Init(width, height, depth, format, false);
    const int step = TextureFormatBytesPerPixel(format);
    // The pointer advances once per voxel and is never recomputed, so x must stay the innermost
    // loop and z the outermost to match the coordinates given to fill.
    UInt8* voxel = texture->GetVoxelData();
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, voxel += step)
                fill(voxel, x, y, z);
    return texture;
}

// The callback is not told the face, so all six faces get the same image. The size must be a power
// of two, or Cubemap::InitTexture refuses it.
Cubemap* CreateBuiltinCubemap(int size, TextureFormat format, const Fill& fill)
{
    Cubemap* cube = ProduceObject<Cubemap>(0, kMemBaseObject);
    cube->SetHideFlags(kBuiltinHideFlags);
    cube->InitTexture(size, size, format, 0, 6);
    const int step = TextureFormatBytesPerPixel(format);
    // One pointer runs through all six faces. That works because the cube is created without
    // mipmaps; otherwise each face's smaller levels would lie between it and the next face.
    UInt8* pixel = cube->GetRawImageData();
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x, pixel += step)
                fill(pixel, x, y, size, size);
    cube->ApplyWithoutMips();
    return cube;
}

Texture3D* CreateDitherMaskTexture()
{
    // The slice number at which each texel of the 4x4 pattern switches. Slices in the lower half
    // reach 7 at most, so the entries of 9 never switch on there.
    static const int kOrder[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    Texture3D* texture = CreateBuiltinTexture3D(4, 4, 16, TextureFormat::Alpha8, [](UInt8* voxel, int x, int y, int z) {
        const int j = y * 4 + x;
        const bool lowHalf = z < 8;
        // The upper half mirrors the lower one and is inverted, so slices z and 15 - z are exact
        // complements. Slice 3 has the three texels of order 0, 1 and 2 set; slice 12 has those
        // three clear and the other 13 set. Slice 0 is all 0 and slice 15 all 255.
        const int slice = lowHalf ? z : 15 - z;
        const bool on = kOrder[j] < slice;
        *voxel = (lowHalf ? on : !on) ? 255 : 0;
    });
    // Point filtering keeps each sample at 0 or 255; blending neighbours would give values in
    // between.
    texture->GetSettings().m_FilterMode = kTexFilterPoint;
    texture->GetSettings().m_Aniso = 0;
    texture->UploadTexture(false);
    return texture;
}

void BindEnvironment(int index, Texture* texture, const char* texelSizeName)
{
    // The optional hook runs before the null check, so it is told about cleared slots as well.
    if (GetTextureServices().builtinTextureBound != nullptr)
        GetTextureServices().builtinTextureBound(index, texture);
    GfxDevice& device = GetGfxDevice();
    TexEnvData& environment = device.GetBuiltinParamValues().GetWritableTexEnvParam(index);
    if (texture == nullptr)
    {
        // Resetting the whole entry keeps the slot from still naming a texture that no longer
        // exists.
        environment = TexEnvData();
        environment.textureID = TextureID();
        return;
    }
    environment.textureID = texture->GetTextureID();
    environment.SetFlags(texture->GetDimension(), 0, true);
    int vector = 0;
    // A name without a built-in vector is no error: the texture stays bound and only the size
    // vector is skipped.
    if (BuiltinShaderParamNames::FindVector(texelSizeName, &vector))
    {
        const float width = static_cast<float>(texture->GetGLWidth());
        const float height = static_cast<float>(texture->GetGLHeight());
        // A 256x2 texture gives (0.00390625, 0.5, 256, 2).
        device.GetBuiltinParamValues().SetVectorParam(vector, Vector4f(1.0f / width, 1.0f / height, width, height));
    }
}

// The cast checks no type, so it relies on the reference having been assigned a T. A failed lookup
// passes through as null, and callers have to expect that.
template <class T>
T* Resolve(const PPtr<T>& reference)
{
    return static_cast<T*>(Object::FindObjectByInstanceID(reference.GetInstanceID()));
}
} // namespace

Texture2D* CreateTextureFromCallback(int width, int height, TextureFormat format, const TextureFillCallback& fill,
                                     bool mipmaps)
{
    Texture2D* texture = ProduceObject<Texture2D>(0, kMemBaseObject);
    texture->SetHideFlags(kBuiltinHideFlags);
    // The fill below writes only the first level. With mipmaps the smaller levels are undefined by
    // it and come from ApplyAndRebuildMips, so the fill must come first.
    texture->InitTexture(width, height, format, mipmaps ? kTextureCreateMipmaps : 0, 1);
    texture->GetSettings().m_Aniso = 0;
    FillTextureFromCallback(*texture, fill);
    if (mipmaps)
        texture->ApplyAndRebuildMips();
    else
        texture->ApplyWithoutMips();
    return texture;
}

void FillTextureFromCallback(Texture2D& texture, const TextureFillCallback& fill)
{
    // 16-bit formats step in 2-byte units, the others by their pixel size.
    const int step = TextureFormatBytesPerPixel(texture.GetTextureFormat());
    // The size of the stored data, not the size asked for at creation, bounds the walk and is what
    // the callback receives.
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    UInt8* pixel = texture.GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += step)
            fill(pixel, x, y, width, height);
}

// Falls as 1 / (1 + 25x): 1 at x = 0 and 1/17 at 0.64. Expects x of 0 or more, since the
// denominator reaches zero at -0.04.
float LightAttenuationCurve(float x)
{
    if (x > 1.0f)
        return 0.0f;
    const float value = 1.0f / (1.0f + 25.0f * x);
    // The plain curve would still be 1/26 at x = 1 and end in a visible step. From 0.64 on a
    // linear factor takes it to zero: at 0.82 the factor is 0.5, giving about 0.023.
    return x < 0.64f ? value : value * (1.0f - (x - 0.64f) / 0.36f);
}

void InitBuiltinTextures()
{
    BuiltinState& state = State();
    // Without a device the flag stays false, so a later call can still do the work.
    if (state.initialised || !IsGfxDeviceCreated())
        return;
    state.initialised = true;
    const GraphicsCaps& caps = GetGraphicsCaps();

    // 127 is the closest byte below the middle, so x and y unpack to nearly 0 and z to 1. Alpha
    // repeats red, so a shader that reads x from either channel gets the same value.
    state.flatNormal = CreateTextureFromCallback(4, 4, TextureFormat::RGBA32, Solid(127, 127, 255, 127), false);
    state.white = CreateTextureFromCallback(4, 4, TextureFormat::RGBA32, Solid(255, 255, 255, 255), false);
    state.black = CreateTextureFromCallback(4, 4, TextureFormat::RGBA32, Solid(0, 0, 0, 0), false);
    Xorshift128 random;
    // The generator is captured by reference so that each pixel draws the next number. The result
    // therefore depends on the row-by-row order of the fill.
    state.randomRotation = CreateTextureFromCallback(16, 16, TextureFormat::RGBA32,
                                                  [&](UInt8* pixel, int, int, int, int) {
                                                      const float angle = 6.2831855f * random.NextFloat();
                                                      const float c = std::cos(angle), s = std::sin(angle);
                                                      // The four channels hold the rotation matrix (c, -s,
                                                      // s, c), moved from -1..1 to 0..1. An angle of 0
                                                      // gives the bytes 255, 128, 128, 255.
                                                      pixel[0] = UnitToByte(c * 0.5f + 0.5f);
                                                      pixel[1] = UnitToByte(-s * 0.5f + 0.5f);
                                                      pixel[2] = UnitToByte(s * 0.5f + 0.5f);
                                                      pixel[3] = UnitToByte(c * 0.5f + 0.5f);
                                                  },
                                                  false);
    state.red = CreateTextureFromCallback(4, 4, TextureFormat::RGBA32, Solid(255, 0, 0, 0), true);
    state.gray = CreateTextureFromCallback(4, 4, TextureFormat::RGBA32, Solid(127, 127, 127, 127), false);
    Texture2D* ramp = CreateTextureFromCallback(256, 2, TextureFormat::RGBA32,
                                             [](UInt8* pixel, int x, int, int, int) {
                                                 // The width of 256 makes x itself the byte value,
                                                 // from 0 at the left to 255 at the right. A wider
                                                 // ramp would wrap, as memset keeps only the low
                                                 // byte.
                                                 std::memset(pixel, x, 4);
                                             },
                                             false);
    Clamp(ramp);
    state.greyscaleRamp = ramp;
    Texture2D* halo = CreateTextureFromCallback(64, 64, TextureFormat::Alpha8,
                                             [](UInt8* pixel, int x, int y, int width, int height) {
                                                 // The centre is texel (32, 32), so dx runs from -1
                                                 // to 31/32.
                                                 const int cx = width / 2, cy = height / 2;
                                                 const float dx = static_cast<float>(x - cx) / cx;
                                                 const float dy = static_cast<float>(y - cy) / cy;
                                                 // This is the squared distance, which needs no
                                                 // square root, capped at 1 so that the corners
                                                 // become 0 and not negative. Texel (48, 32) has d =
                                                 // 0.25 and stores 191.
                                                 const float d = std::min(dx * dx + dy * dy, 1.0f);
                                                 *pixel = static_cast<UInt8>(std::floor((1.0f - d) * 255.0f + 0.5f));
                                             },
                                             false);
    Clamp(halo);
    state.haloFalloff = halo;
    // Neither device lists AlphaLum16 among its formats, so the curve is 8-bit.
    Texture2D* attenuation = CreateTextureFromCallback(1024, 1, TextureFormat::Alpha8,
                                                    [](UInt8* pixel, int x, int, int, int) {
                                                        // x / 1024 stays below 1. Texel 512 samples the
                                                        // curve at 0.5, about 0.074, and stores 19.
                                                        const float curve = LightAttenuationCurve(x / 1024.0f);
                                                        *pixel = static_cast<UInt8>(std::floor(curve * 255.0f + 0.5f));
                                                    },
                                                    false);
    Clamp(attenuation);
    state.attenuation = attenuation;

    Texture2D* default2D = CreateTextureFromCallback(16, 16, TextureFormat::RGBA32, Solid(128, 128, 128, 128), false);
    // No reference in the state names this object, so its ID must be recorded here for
    // ReleaseBuiltinTextures to find it.
    state.hidden.push_back(default2D->GetInstanceID());
    state.idsByDimension[kTextureDimension2D] = default2D->GetTextureID();
    if (caps.has3DTexture)
    {
        Texture3D* default3D = CreateBuiltinTexture3D(1, 1, 1, TextureFormat::RGBA32,
                                                      [](UInt8* voxel, int, int, int) { std::memset(voxel, 128, 4); });
        // CreateBuiltinTexture3D does not upload, so this has to happen before the texture is of
        // use to the device.
        default3D->UploadTexture(false);
        state.hidden.push_back(default3D->GetInstanceID());
        state.idsByDimension[kTextureDimension3D] = default3D->GetTextureID();
    }
    Cubemap* defaultCube = CreateBuiltinCubemap(1, TextureFormat::RGBA32, Solid(128, 128, 128, 128));
    Clamp(defaultCube);
    state.hidden.push_back(defaultCube->GetInstanceID());
    state.idsByDimension[kTextureDimensionCube] = defaultCube->GetTextureID();
    if (caps.has3DTexture)
        state.ditherMask = CreateDitherMaskTexture();
    // Shares the 2D default, so it must follow the assignment of that slot.
    state.idsByDimension[kTextureDimensionAny] = state.idsByDimension[kTextureDimension2D];
    // Comes last because binding resolves the references assigned above; one still empty would
    // clear its slot.
    BindBuiltinTexturesToDevice();
}

// Can be repeated at any time with a device present, since it creates nothing and looks each
// texture up afresh.
void BindBuiltinTexturesToDevice()
{
    if (!IsGfxDeviceCreated())
        return;
    BuiltinState& state = State();
    // The position in this table is the environment index, so the order is fixed by the device's
    // numbering. Several slots share one texture but have their own size vector. Entries left out
    // at the end would be null and clear their slots.
    const struct
    {
        Texture* texture;
        const char* texelSize;
    } bindings[kBuiltinTexEnvCount] = {
        {Resolve(state.white), "white_TexelSize"},
        {Resolve(state.black), "black_TexelSize"},
        {Resolve(state.red), "red_TexelSize"},
        {Resolve(state.gray), "gray_TexelSize"},
        {Resolve(state.gray), "grey_TexelSize"},
        {Resolve(state.greyscaleRamp), "grayscaleRamp_TexelSize"},
        {Resolve(state.greyscaleRamp), "greyscaleRamp_TexelSize"},
        {Resolve(state.flatNormal), "bump_TexelSize"},
        {Resolve(state.black), "lightmap_TexelSize"},
        {Resolve(state.black), "velto_Lightmap_TexelSize"},
        {Resolve(state.black), "velto_LightmapInd_TexelSize"},
        {Resolve(state.black), "velto_LightmapThird_TexelSize"},
        {Resolve(state.ditherMask), "_DitherMaskLOD_TexelSize"},
        {Resolve(state.randomRotation), "velto_RandomRotation16_TexelSize"},
    };
    for (int i = 0; i < kBuiltinTexEnvCount; ++i)
        BindEnvironment(i, bindings[i].texture, bindings[i].texelSize);
}

void ReleaseBuiltinTextures()
{
    BuiltinState& state = State();
    std::vector<int> ids = state.hidden;
    for (int id : {state.white.GetInstanceID(), state.black.GetInstanceID(), state.red.GetInstanceID(),
                   state.gray.GetInstanceID(), state.flatNormal.GetInstanceID(), state.randomRotation.GetInstanceID(),
                   state.greyscaleRamp.GetInstanceID(), state.haloFalloff.GetInstanceID(),
                   state.attenuation.GetInstanceID(), state.ditherMask.GetInstanceID()})
        ids.push_back(id);
    // The lookup skips IDs whose object is already gone or was never created, such as the dither
    // mask without 3D support.
    for (int id : ids)
        if (Object* object = Object::FindObjectByInstanceID(id))
            DestroyObjectAndFree(object);
    // Also clears the initialised flag and the per-dimension IDs, which would otherwise name
    // destroyed textures.
    state = BuiltinState();
}

Texture2D* GetBuiltinWhiteTexture() { return Resolve(State().white); }
Texture2D* GetBuiltinBlackTexture() { return Resolve(State().black); }
Texture2D* GetBuiltinRedTexture() { return Resolve(State().red); }
Texture2D* GetBuiltinGrayTexture() { return Resolve(State().gray); }
Texture2D* GetBuiltinFlatNormalTexture() { return Resolve(State().flatNormal); }
Texture2D* GetBuiltinRandomRotationTexture() { return Resolve(State().randomRotation); }
Texture2D* GetBuiltinGreyscaleRampTexture() { return Resolve(State().greyscaleRamp); }
Texture2D* GetBuiltinAttenuationTexture() { return Resolve(State().attenuation); }
Texture2D* GetBuiltinHaloFalloffTexture() { return Resolve(State().haloFalloff); }
Texture3D* GetBuiltinDitherMaskTexture() { return Resolve(State().ditherMask); }

TextureID GetBuiltinTextureIDForDimension(int dimension)
{
    // The range check keeps the index inside the six entries; other values get a default ID.
    return dimension >= 0 && dimension < 6 ? State().idsByDimension[dimension] : TextureID();
}

TextureID GetBuiltinBlackTextureID()
{
    Texture2D* black = GetBuiltinBlackTexture();
    // Black may be missing before Init or after Release, hence the check before asking for its ID.
    return black != nullptr ? black->GetTextureID() : TextureID();
}
