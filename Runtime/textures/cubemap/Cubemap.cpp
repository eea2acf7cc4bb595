/*
 * Keeps six square images in one Texture2D pixel buffer and hands them to the device as a single
 * cube texture. InitTexture fixes the frame count at six, and RebuildMipMap and UploadTexture both
 * find a face by stepping m_CompleteImageSize bytes. Both work from the CPU pixels, so mipmaps
 * must be rebuilt before the upload that should carry them.
 */
#include "Runtime/textures/cubemap/Cubemap.h"

#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/image/formats/MipChain.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/textures/base/TextureIdMap.h"

IMPLEMENT_CLASS(Cubemap)
IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(6)
{
}

Cubemap::~Cubemap() = default;

// The requested image count is ignored. Both checks run before the base class is called, so a
// refused size leaves the existing pixels alone.
bool Cubemap::InitTexture(int width, int height, TextureFormat format, int flags, int, intptr_t nativeTexture)
{
    if (!::IsPowerOfTwo(static_cast<std::uint32_t>(width)) || !::IsPowerOfTwo(static_cast<std::uint32_t>(height)))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, 6, nativeTexture);
}

void Cubemap::UploadTexture(bool forceNew)
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6)
    {
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
        // The device reads six faces: fewer frames are not uploaded.
        if (m_ImageCount != 6)
            return;
    }
    if (!IsGfxDeviceCreated())
        return;
    EnsureTextureID(m_TexID);
    GetGfxDevice().UploadTextureCube(m_TexID, m_TexData, m_CompleteImageSize * 6, m_CompleteImageSize, GetGLWidth(),
                                     m_TextureFormat, GetMipmapCount(),
                                     (forceNew || !m_TextureUploaded) ? 1u : 0u, GetUploadColorSpace());
    TextureIdMap::Insert(m_TexID, this);
    // Every upload forces clamping, whatever was set before, because wrapping would blend opposite
    // borders of a face.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    Texture::ApplySettings();
    m_TextureUploaded = true;
    // Must follow the upload, which reads these pixels.
    if (!m_IsReadable)
        DropPixels();
}

void Cubemap::RebuildMipMap()
{
    if (m_TexData == nullptr || !m_MipMap)
        return;
    if (TextureFormatIsCompressed(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != 6)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Each face has its own chain, so levels never mix faces. If a chain took 84 bytes, face 2
    // would start at byte 168.
    for (int face = 0; face < 6; ++face)
        BuildMipChain(m_TexData + static_cast<size_t>(face) * static_cast<size_t>(m_CompleteImageSize), m_Width,
                      m_Width, 1, m_TextureFormat);
}
