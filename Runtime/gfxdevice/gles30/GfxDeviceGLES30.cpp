/*
 * Brings up the ES 3 device and moves texture pixels, immediate vertices and mesh buffers into GL.
 * The 2D and cube uploads bind the texture, set byte alignment and walk the mip chain through
 * UploadLevel, which picks one of four paths by format; sub-rectangle uploads make the same
 * choice, while 3D textures take native formats alone. m_UploadedLevels remembers how 2D levels
 * were last defined so that a matching upload can reuse the storage, and a path that defines a
 * level without it must drop the entry. After a lost context, ReloadResources forgets old names
 * before it rebuilds buffers.
 */
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles/TextureLevelDecode.h"
#include "Runtime/gfxdevice/gles20/StreamingBufferRingGLES20.h"
#include "Runtime/gfxdevice/gles20/TextureFormatsGLES20.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/gles30/DynamicVBOGLES30.h"
#include "Runtime/gfxdevice/gles30/RenderTargetsGLES30.h"
#include "Runtime/gfxdevice/gles30/TextureFormatsGLES30.h"
#include "Runtime/gfxdevice/gles30/VBOGLES30.h"
#include "Runtime/image/formats/ImageReference.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
constexpr float kKeepBias = std::numeric_limits<float>::infinity();

// Colour spaces 1 and 2 ask for sRGB. An entry whose sRGB format is 0 has no such variant and
// falls back to its linear format.
GLenum InternalFormat(const TextureFormatGLES30& entry, int colorSpace)
{
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    return srgb && entry.srgbInternalFormat != 0 ? entry.srgbInternalFormat : entry.internalFormat;
}
} // namespace

GfxDevice* CreateGfxDeviceGLES30()
{
    // The capability record is filled before the device is constructed, so constructors that read
    // it find the ES 3 values.
    InitGLES30DeviceCaps(GetGraphicsCaps());
    return new GfxDeviceGLES30();
}

// The factory handed to the base class makes the render targets the ES 3 kind, which is what the
// static_cast in ResolveDepthIntoTexture relies on.
GfxDeviceGLES30::GfxDeviceGLES30()
    : GfxDeviceGLES20(kGfxRendererOpenGLES30,
                      [](GfxDeviceGLES20& device) -> std::unique_ptr<RenderTargetsGLES20> {
                          return std::make_unique<RenderTargetsGLES30>(device);
                      })
{
    // Set in the body, once m_Blocks exists. The pointer aims at a member of this class, so it
    // must not be followed in the base destructor, when m_Blocks is already gone.
    m_ConstantBuffers = &m_Blocks;
}

VBO* GfxDeviceGLES30::CreateVBO()
{
    VBO* vbo = new GLES3VBO(*this);
    // ReloadResources finds meshes through this list; a VBO left out of it would keep dead buffer
    // names after a context loss.
    GetWritableVBOList().PushBack(*vbo);
    return vbo;
}

DynamicVBO& GfxDeviceGLES30::GetDynamicVBO()
{
    if (m_DynamicVBO3 == nullptr)
        m_DynamicVBO3 = std::make_unique<DynamicGLES3VBO>(*this);
    return *m_DynamicVBO3;
}

void GfxDeviceGLES30::RegisterConstantBuffer(int nameID, int size)
{
    m_Blocks.Register(nameID, size);
}

// Gives the caller either a client pointer with buffer 0, or a buffer name with a null base, so
// that attribute offsets count from the start of that buffer. A batch of 2047 bytes takes the
// first way, one of 2048 the second.
bool GfxDeviceGLES30::StageImmediateVertices(const void* vertices, size_t bytes, GLuint& buffer, const uint8_t*& base)
{
    if (bytes < 2048)
    {
        // Nothing is copied here, so the caller's vertices must stay alive until the draw call has
        // read them.
        buffer = 0;
        base = static_cast<const uint8_t*>(vertices);
        return true;
    }
    // As many and as large as the ES 2 device's ring for large chunks: a
    // whole batch of position and colour fits one buffer.
    if (m_ImmediateRing == nullptr)
        m_ImmediateRing = std::make_unique<StreamingBufferRingGLES20>(GL_ARRAY_BUFFER, 32, 32768);
    // The name is asked for after the write, so that it is the buffer holding this batch.
    m_ImmediateRing->Write(vertices, bytes);
    buffer = m_ImmediateRing->GetCurrentBuffer();
    base = nullptr;
    return true;
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    static_cast<RenderTargetsGLES30&>(*m_Targets)
        .ResolveDepthIntoTexture(static_cast<RenderSurfaceGLES20*>(color), static_cast<RenderSurfaceGLES20*>(depth));
}

void GfxDeviceGLES30::EndFrame()
{
    GfxDeviceGLES20::EndFrame();
    DataBufferPoolGLES30::Get().EndFrame();
}

void GfxDeviceGLES30::ReloadResources()
{
    // Names bound in the lost context may be given out again in this one.
    GLESBufferBindings::Invalidate();
    // The pool is emptied before the meshes restore their buffers: the other way round, the
    // buffers they had just been given would be deleted again.
    DataBufferPoolGLES30::Get().DeleteAll();
    for (VBO* vbo = GetVBOList().GetFirst(); vbo != nullptr; vbo = vbo->GetNextInList())
        vbo->RestoreBuffers();
    // The uniform buffers' names died with the context; programs register theirs again.
    m_Blocks.ForgetAll();
    if (m_ImmediateRing != nullptr)
        m_ImmediateRing->Recreate();
    GfxDeviceGLES20::ReloadResources();
}

// Reuses a level's storage when its size and formats match the last upload. Sending a 256x256
// level twice defines it once and then overwrites it; a 128x128 upload after that defines it anew.
void GfxDeviceGLES30::DefineOrReplaceLevel(TextureID texture, GLenum target, int level,
                                           const UploadedLevelsGLES::Level& wanted, const uint8_t* pixels)
{
    // Cube faces arrive with an invalid texture ID. They are redefined on each upload and leave no
    // record.
    if (!texture.IsValid() || target != GL_TEXTURE_2D)
    {
        glTexImage2D(target, level, wanted.internalFormat, wanted.width, wanted.height, 0, wanted.format, wanted.type,
                     pixels);
        return;
    }
    const GLuint name = static_cast<GLuint>(GetTextureNameTable().Get(texture));
    // The GL name is part of the lookup, so a record made for an earlier name of the same texture
    // does not count as storage of the present one.
    if (m_UploadedLevels.Holds(texture, name, level, wanted))
        glTexSubImage2D(target, level, 0, 0, wanted.width, wanted.height, wanted.format, wanted.type, pixels);
    else
    {
        glTexImage2D(target, level, wanted.internalFormat, wanted.width, wanted.height, 0, wanted.format, wanted.type,
                     pixels);
        m_UploadedLevels.Record(texture, name, level, wanted);
    }
}

int GfxDeviceGLES30::UploadLevel(GLenum target, int level, TextureFormat format, int colorSpace, int width,
                                 int height, const uint8_t* pixels, TextureID texture)
{
    // Without pixels no storage is defined either, and the -1 makes the calling loop stop.
    if (pixels == nullptr)
        return -1;
    const UploadPathGLES30 path = ChooseUploadPathGLES30(format);
    const TextureFormatGLES30& entry = GetTextureFormatGLES30(format);
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    switch (path)
    {
    case kUploadCompressed:
    {
        // This path defines the level without recording it. A stale entry would let a later upload
        // write into storage of another format with glTexSubImage2D.
        m_UploadedLevels.Forget(texture);
        const int size = GetCompressedImageSizeGLES(format, width, height);
        glCompressedTexImage2D(target, level, InternalFormat(entry, colorSpace), width, height, 0, size, pixels);
        return size;
    }
    case kUploadDecoded:
    {
        m_UploadedLevels.Forget(texture);
        std::vector<uint8_t> decoded;
        int rowPixels = 0;
        // The entry has been forgotten by now, so a failed decode only costs the next upload a
        // full definition.
        if (!DecodeTextureLevel(format, width, height, pixels, decoded, rowPixels))
            return -1;
        // The decoder's rows are whole blocks wide.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        // The row length makes GL step over the padding. With blocks four pixels wide, a level 6
        // pixels wide decodes to rows of 8, and GL skips the last two of each row.
        glTexImage2D(target, level, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     decoded.data());
        // Pixel store state is global: a row length left behind would skew the uploads that
        // follow.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return static_cast<int>(decoded.size());
    }
    case kUploadConverted:
    {
        const TextureFormat to = entry.convertTo;
        // From here on the GL formats come from the entry of the converted format, since those are
        // the bytes being sent.
        const TextureFormatGLES30& target30 = GetTextureFormatGLES30(to);
        std::vector<uint8_t> converted(static_cast<size_t>(GetImageSize(width, height, to)));
        // The cast is there for ImageReference, which takes a pointer to non-const bytes; this
        // image is only the source of the blit.
        ImageReference from(width, height, GetRowSize(width, format), format, const_cast<uint8_t*>(pixels));
        ImageReference into(width, height, GetRowSize(width, to), to, converted.data());
        into.BlitImage(from, kBlitNoScale);
        DefineOrReplaceLevel(texture, target, level,
                             {static_cast<GLint>(InternalFormat(target30, colorSpace)), target30.format, target30.type,
                              width, height},
                             converted.data());
        return static_cast<int>(converted.size());
    }
    case kUploadNative:
        DefineOrReplaceLevel(texture, target, level,
                             {static_cast<GLint>(InternalFormat(entry, colorSpace)), entry.format, entry.type, width,
                              height},
                             pixels);
        return GetImageSize(width, height, format);
    default:
        ErrorString(FormatString("Format not supported: %u!", static_cast<unsigned>(format)));
        return -1;
    }
}

// Drops the largest skipMipLevels levels and uploads the rest from GL level 0. With 256x256 pixels
// and a skip of 2, the 64x64 level becomes level 0.
void GfxDeviceGLES30::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int, int width,
                                      int height, TextureFormat format, int mipCount, uint32_t, int skipMipLevels,
                                      int, int colorSpace)
{
    if (dimension != kTextureDimension2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension));
        return;
    }
    EnsureTextureName(texture);
    BindTextureToEdit(texture, kTextureDimension2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // At least one level survives: 3 mips with a skip of 5 give 2. A mipCount of 0 gives a skip of
    // 0.
    const int skip = std::clamp(skipMipLevels, 0, std::max(mipCount - 1, 0));
    const uint8_t* source = data;
    for (int level = 0; level < skip; ++level)
    {
        // Steps by the size in the source format. UploadLevel's return value would be wrong here,
        // as decoded or converted levels differ in size from the data.
        if (source != nullptr)
            source += GetImageSize(width, height, format);
        // Each side stops at 1 on its own, so 8x2 goes on as 4x1, 2x1 and 1x1.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    mipCount -= skip;
    int total = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const int sent = UploadLevel(GL_TEXTURE_2D, level, format, colorSpace, width, height, source, texture);
        // Leaves before the maximum level and the allocation record are touched, so both still
        // describe the previous upload.
        if (sent < 0)
            return;
        total += sent;
        if (source != nullptr)
            source += GetImageSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    // GL expects a chain down to 1x1 by default. Without this limit, a texture with fewer levels
    // would be incomplete under mipmapped filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    // The old record goes first, so a repeated upload replaces the texture's size instead of
    // registering the same key twice.
    UnregisterAllocationRecord(TextureAllocationKey(texture));
    RegisterAllocationRecord(TextureAllocationKey(texture), total, nullptr, __FILE__, __LINE__);
}

// Writes into storage that an earlier upload defined. No level changes size or format, so
// m_UploadedLevels stays valid and is not touched.
void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int, int mipLevel, int x, int y,
                                             int width, int height, TextureFormat format, int)
{
    if (GetTextureNameTable().Get(texture) == 0 || data == nullptr)
        return;
    BindTextureToEdit(texture, kTextureDimension2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const TextureFormatGLES30& entry = GetTextureFormatGLES30(format);
    // Takes the same path as UploadLevel for this format, so that the region's bytes suit the way
    // the whole level was stored.
    switch (ChooseUploadPathGLES30(format))
    {
    case kUploadCompressed:
        glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, entry.internalFormat,
                                  GetCompressedImageSizeGLES(format, width, height), data);
        break;
    case kUploadDecoded:
    {
        std::vector<uint8_t> decoded;
        int rowPixels = 0;
        if (!DecodeTextureLevel(format, width, height, data, decoded, rowPixels))
            return;
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, decoded.data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        break;
    }
    case kUploadConverted:
    {
        const TextureFormat to = entry.convertTo;
        const TextureFormatGLES30& target = GetTextureFormatGLES30(to);
        std::vector<uint8_t> converted(static_cast<size_t>(GetImageSize(width, height, to)));
        ImageReference from(width, height, GetRowSize(width, format), format, const_cast<uint8_t*>(data));
        ImageReference into(width, height, GetRowSize(width, to), to, converted.data());
        into.BlitImage(from, kBlitNoScale);
        glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, target.format, target.type, converted.data());
        break;
    }
    case kUploadNative:
        glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, entry.format, entry.type, data);
        break;
    default:
        break;
    }
}

// Face data lies faceDataSize bytes apart, each face with its full mip chain. The texture is not
// passed on to UploadLevel, so every level is defined afresh.
void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int, int faceDataSize, int size,
                                        TextureFormat format, int mipCount, uint32_t, int colorSpace)
{
    EnsureTextureName(texture);
    BindTextureToEdit(texture, kTextureDimensionCube);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int total = 0;
    for (int face = 0; face < 6; ++face)
    {
        // The cast widens the product, so that large faces do not overflow int.
        const uint8_t* source = data != nullptr ? data + static_cast<size_t>(face) * faceDataSize : nullptr;
        int side = size;
        for (int level = 0; level < mipCount; ++level)
        {
            // The six face targets are consecutive GL enums starting at positive X.
            const int sent = UploadLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), level, format,
                                         colorSpace, side, side, source);
            if (sent < 0)
                return;
            // All six faces count: each is stored.
            total += sent;
            if (source != nullptr)
                source += GetImageSize(side, side, format);
            side = std::max(side / 2, 1);
        }
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    UnregisterAllocationRecord(TextureAllocationKey(texture));
    RegisterAllocationRecord(TextureAllocationKey(texture), total, nullptr, __FILE__, __LINE__);
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int, int width, int height, int depth,
                                      TextureFormat format, int mipCount, uint32_t)
{
    const TextureFormatGLES30& entry = GetTextureFormatGLES30(format);
    // Tested before a name is made, so a refused format leaves the texture as it was.
    if (entry.kind != kFormatKindNative)
    {
        ErrorString(FormatString("3D textures of format %d are not supported", static_cast<int>(format)));
        return;
    }
    const GLuint name = EnsureTextureName(texture);
    // m_ActiveUnit mirrors GL's active unit and has to change with it, or later binds would land
    // on the wrong unit.
    if (m_ActiveUnit != 0)
    {
        glActiveTexture(GL_TEXTURE0);
        m_ActiveUnit = 0;
    }
    glBindTexture(GL_TEXTURE_3D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* source = data;
    int total = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        // Null data still defines the level, with undefined contents, unlike the 2D path, which
        // sends nothing.
        glTexImage3D(GL_TEXTURE_3D, level, static_cast<GLint>(entry.internalFormat), width, height, depth, 0,
                     entry.format, entry.type, source);
        // One slice times the depth, which halves too: at 4 bytes a pixel, 16x16x4 takes 4096
        // bytes and the next level, 8x8x2, takes 512.
        const int size = GetImageSize(width, height, format) * depth;
        total += size;
        if (source != nullptr)
            source += size;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        depth = std::max(depth / 2, 1);
    }
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    glBindTexture(GL_TEXTURE_3D, 0);
    UnregisterAllocationRecord(TextureAllocationKey(texture));
    RegisterAllocationRecord(TextureAllocationKey(texture), total, nullptr, __FILE__, __LINE__);
}
