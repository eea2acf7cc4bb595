/*
 * Gives colour and depth surfaces their ES 3 storage, and carries out discards, resolves, reads
 * and grabs on framebuffers. The copying methods share one pattern: apply pending targets, note
 * the bound framebuffer, bind source and destination to the separate read and draw points, blit,
 * then restore. Multisampled sources are resolved into single-sampled framebuffers cached in
 * m_Temporaries. A discard of a surface that is not bound waits as a flag until AfterTargetsBound.
 * BeginRead and EndRead are a pair joined by m_ReadSaved and m_ChangedReadBuffer, which
 * GrabIntoRenderTexture uses as well.
 */
#include "Runtime/gfxdevice/gles30/RenderTargetsGLES30.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"

#include <algorithm>

namespace
{
/// A colour surface without storage of its own (a depth-only target).
constexpr uint32_t kSurfaceCreateNoColor = 0x40;

// The three format arguments of a texture definition; the first also serves as render buffer
// storage. All zeros mean there is no colour format.
struct SizedFormatGLES30
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

/// ES 3 renders into half and full floats only through their sized formats
/// (with GL_EXT_color_buffer_float): an unsized RGBA of half floats makes a
/// texture the framebuffer calls an incomplete attachment. Every format is
/// sized, so that its render buffers have a storage format too.
SizedFormatGLES30 GetSizedColorFormat(int format, bool srgb)
{
    switch (format)
    {
    // The only case that heeds the sRGB flag; the others give the same storage with or without it.
    case kRTFormatARGB32: return {srgb ? GLenum(GL_SRGB8_ALPHA8) : GLenum(GL_RGBA8), GL_RGBA, GL_UNSIGNED_BYTE};
    case kRTFormatDefault: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case kRTFormatARGBHalf: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case kRTFormatRGB565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kRTFormatARGB4444: return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case kRTFormatARGB1555: return {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case kRTFormatARGB2101010: return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case kRTFormatDefaultHDR: return {GL_R11F_G11F_B10F, GL_RGB, GL_HALF_FLOAT};
    case kRTFormatARGBFloat: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case kRTFormatRGHalf: return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
    case kRTFormatRGFloat: return {GL_RG32F, GL_RG, GL_FLOAT};
    case kRTFormatRHalf: return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case kRTFormatRFloat: return {GL_R32F, GL_RED, GL_FLOAT};
    case kRTFormatR8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case kRTFormatARGBInt: return {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT};
    case kRTFormatRGInt: return {GL_RG32I, GL_RG_INTEGER, GL_INT};
    case kRTFormatRInt: return {GL_R32I, GL_RED_INTEGER, GL_INT};
    // Depth formats end up here, which is why CreateColorSurface returns before asking for them.
    default: return {0, 0, 0};
    }
}

/// Integer colour cannot be multisampled on ES 3.0.
bool IsIntegerFormat(int format)
{
    return format == kRTFormatARGBInt || format == kRTFormatRGInt || format == kRTFormatRInt;
}

bool IsDepthFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

/// The colour formats a read of RGBA bytes gives without loss.
bool IsScreenshotFormat(GLenum internalFormat)
{
    // Float, half-float and integer formats fall to the default, and BeginRead refuses them.
    switch (internalFormat)
    {
    case GL_RGB565:
    case GL_RGB8:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_R8:
    case GL_RG8:
    case GL_SRGB8:
    case GL_SRGB8_ALPHA8: return true;
    default: return false;
    }
}

void RenderbufferStorage(int samples, GLenum internalFormat, int width, int height)
{
    // Sample counts of 0 and 1 both mean ordinary storage.
    if (samples >= 2)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
}

void BlitColor(int width, int height)
{
    // Source and destination rectangles are the same because ES 3 rejects a multisampled blit that
    // moves or scales.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
} // namespace

RenderTargetsGLES30::RenderTargetsGLES30(GfxDeviceGLES20& device) : RenderTargetsGLES20(device)
{
}

// Needs the context current. After a context loss ClearFramebufferCache has emptied the map, so no
// dead names are deleted here.
RenderTargetsGLES30::~RenderTargetsGLES30()
{
    for (auto& [key, temporary] : m_Temporaries)
    {
        glDeleteFramebuffers(1, &temporary.framebuffer);
        glDeleteRenderbuffers(1, &temporary.renderbuffer);
    }
}

RenderSurfaceGLES20* RenderTargetsGLES30::CreateColorSurface(TextureID texture, int width, int height, int samples,
                                                             int dimension, int format, uint32_t flags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The range test comes before the table lookup, so a format outside the enum never indexes the
    // table.
    if (!caps.hasRenderToTexture || format < 0 || format >= kRTFormatCount || !caps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES20* surface = NewSurface(texture, width, height, samples, flags, true, format);
    surface->dimension = dimension;
    if (texture.IsValid())
        m_Device.EnsureTextureName(texture);
    // Neither case gets colour storage. A surface without colour still goes on to a render buffer
    // when it has two or more samples.
    if (IsDepthFormat(format) || (!texture.IsValid() && (flags & kSurfaceCreateNoColor) && surface->samples < 2))
        return surface;

    const SizedFormatGLES30 gl = GetSizedColorFormat(format, (flags & kSurfaceCreateSRGB) != 0);
    surface->internalFormat = gl.internalFormat;
    // Has to precede the storage choice: an integer texture asked for with 4 samples drops to 1
    // and so keeps texture storage instead of a render buffer.
    if (IsIntegerFormat(format))
        surface->samples = 1;
    // A multisampled texture needs the extension that renders into it; other
    // multisampled colour lives in a render buffer resolved by a blit.
    const bool textureStorage =
        texture.IsValid() && (surface->samples < 2 || caps.gles.hasMultisampleRenderToTexture);
    // Without the extension, a 4-sample colour surface gets its render buffer here even when it
    // has a texture.
    if (!textureStorage)
    {
        glGenRenderbuffers(1, &surface->renderbufferName);
        glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbufferName);
        RenderbufferStorage(surface->samples, gl.internalFormat, width, height);
        return surface;
    }
    DefineColorTexture(*surface, static_cast<GLint>(gl.internalFormat), gl.format, gl.type);
    return surface;
}

RenderSurfaceGLES20* RenderTargetsGLES30::CreateDepthSurface(TextureID texture, int width, int height, int samples,
                                                             int depthFormat, uint32_t flags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture)
        return nullptr;
    RenderSurfaceGLES20* surface = NewSurface(texture, width, height, samples, flags, false, depthFormat);

    // Shadow maps keep depth alone at the bits asked for; other depth
    // buffers always have a stencil beside.
    GLenum internalFormat = GL_DEPTH_COMPONENT16;
    GLenum textureFormat = GL_DEPTH_COMPONENT;
    GLenum textureType = GL_UNSIGNED_SHORT;
    const bool shadowMap = (flags & kSurfaceCreateShadowmap) != 0;
    // A shadow map asked for at 24 bits gets DEPTH_COMPONENT24, and at any other depth format
    // stays at 16. Without the shadow flag the result is DEPTH24_STENCIL8 whatever depth was asked
    // for.
    if (shadowMap && depthFormat == kDepthFormat24)
    {
        internalFormat = GL_DEPTH_COMPONENT24;
        textureType = GL_UNSIGNED_INT;
    }
    else if (!shadowMap)
    {
        internalFormat = GL_DEPTH24_STENCIL8;
        textureFormat = GL_DEPTH_STENCIL;
        textureType = GL_UNSIGNED_INT_24_8;
        surface->packed = true;
    }
    // The name is made here as for colour surfaces: one made later would be
    // attached as a depth texture without storage.
    if (texture.IsValid())
        m_Device.EnsureTextureName(texture);
    // A surface with a texture name gets texture storage even if no depth was asked for; the test
    // for kDepthFormatNone below concerns render buffers alone.
    if (GetTextureName(surface) != 0)
    {
        surface->internalFormat = internalFormat;
        DefineDepthTexture(*surface, static_cast<GLint>(internalFormat), textureFormat, textureType);
        return surface;
    }
    // Returns before internalFormat is set; the discard methods use that field to tell whether
    // there is depth storage.
    if (depthFormat == kDepthFormatNone)
        return surface;
    surface->internalFormat = internalFormat;
    glGenRenderbuffers(1, &surface->renderbufferName);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbufferName);
    RenderbufferStorage(surface->samples, internalFormat, width, height);
    return surface;
}

void RenderTargetsGLES30::Discard(const RenderSurfaceGLES20* color, bool colorToo, bool depthToo)
{
    // The default framebuffer takes GL_COLOR, GL_DEPTH and GL_STENCIL, while framebuffer objects
    // take attachment names; the wrong kind is a GL error. A back buffer drawn through a nonzero
    // framebuffer counts as an object.
    const bool defaultNames = color != nullptr && color->backBuffer && CurrentFramebuffer() == 0;
    GLenum attachments[3];
    int n = 0;
    if (colorToo)
        attachments[n++] = defaultNames ? GL_COLOR : GL_COLOR_ATTACHMENT0;
    if (depthToo)
    {
        attachments[n++] = defaultNames ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        attachments[n++] = defaultNames ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    }
    if (n > 0)
    {
        glInvalidateFramebuffer(GL_FRAMEBUFFER, n, attachments);
        ContentsChanged();
    }
}

void RenderTargetsGLES30::SetDrawBuffers(int count, const GLenum* buffers)
{
    glDrawBuffers(count, buffers);
}

// Invalidates the surface at once if it is attached to the applied targets, and otherwise leaves a
// flag for AfterTargetsBound.
void RenderTargetsGLES30::DiscardContents(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    surface->clearOnBind = GetGraphicsCaps().gles.clearOnBind;
    // Bound now: thrown away at once; otherwise at its next binding.
    if (m_IsApplied && (m_Applied.colors[0] == nullptr || !m_Applied.colors[0]->backBuffer))
    {
        // Room for four colours and one combined depth-stencil entry.
        GLenum attachments[5];
        int n = 0;
        for (int i = 0; i < m_Applied.colorCount; ++i)
            if (m_Applied.colors[i] == surface)
                attachments[n++] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        if (m_Applied.depth == surface && surface->internalFormat != 0)
            attachments[n++] = GL_DEPTH_STENCIL_ATTACHMENT;
        // Nothing matched means the surface is not attached now, so control falls through to the
        // pending flag.
        if (n > 0)
        {
            glInvalidateFramebuffer(GL_FRAMEBUFFER, n, attachments);
            ContentsChanged();
            return;
        }
    }
    surface->discardPending = true;
}

// Carries out the discards left by DiscardContents, now that the surfaces are attached and before
// anything is drawn into them.
void RenderTargetsGLES30::AfterTargetsBound()
{
    const bool defaultNames = CurrentFramebuffer() == 0;
    // Four colours, then depth and stencil as separate entries.
    GLenum attachments[6];
    int n = 0;
    for (int i = 0; i < m_Applied.colorCount; ++i)
    {
        RenderSurfaceGLES20* color = m_Applied.colors[i];
        if (color == nullptr || !color->discardPending)
            continue;
        // Cleared so that the discard happens once; left set, the next binding would throw away
        // what had been rendered since.
        color->discardPending = false;
        attachments[n++] = defaultNames ? GL_COLOR : GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    }
    if (RenderSurfaceGLES20* depth = m_Applied.depth; depth != nullptr && depth->discardPending)
    {
        depth->discardPending = false;
        // The back buffer is let through whatever its internalFormat says; other depth surfaces
        // need a format, which marks real storage.
        if (depth->internalFormat != 0 || depth->backBuffer)
        {
            attachments[n++] = defaultNames ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
            attachments[n++] = defaultNames ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        }
    }
    if (n > 0)
    {
        glInvalidateFramebuffer(GL_FRAMEBUFFER, n, attachments);
        ContentsChanged();
    }
}

// Deleting the names here could destroy objects in the new context that were given the same
// numbers.
void RenderTargetsGLES30::ClearFramebufferCache()
{
    // The context that held them is gone: the names are forgotten.
    m_Temporaries.clear();
    RenderTargetsGLES20::ClearFramebufferCache();
}

// Looks up a framebuffer with this surface as its single colour, whatever else is applied;
// m_EmptyDepth fills the depth place in the key.
GLuint RenderTargetsGLES30::GetColorFramebuffer(RenderSurfaceGLES20* color)
{
    RenderTargetKeyGLES20 key;
    key.colors[0] = color;
    key.depth = &m_EmptyDepth;
    key.colorCount = 1;
    return GetFramebuffer(key);
}

// Keeps one single-sampled framebuffer for each format and size. The first request builds it, and
// later ones return the stored name without touching bindings.
GLuint RenderTargetsGLES30::GetTemporaryFramebuffer(GLenum internalFormat, int width, int height)
{
    Temporary& temporary = m_Temporaries[{internalFormat, width, height}];
    if (temporary.framebuffer != 0)
        return temporary.framebuffer;
    // Building binds the new framebuffer to both the read and draw points, so the caller's is
    // noted here and put back at the end.
    const GLuint previous = CurrentFramebuffer();
    glGenRenderbuffers(1, &temporary.renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, temporary.renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    glGenFramebuffers(1, &temporary.framebuffer);
    BindFramebuffer(GL_FRAMEBUFFER, temporary.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, temporary.renderbuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ReportIncompleteFramebuffer(status);
    BindFramebuffer(GL_FRAMEBUFFER, previous);
    return temporary.framebuffer;
}

// Returns the first colour present and its slot: with slot 0 empty and slot 1 filled, slot becomes
// 1. Null stands for the back buffer as well as for targets without colour.
const RenderSurfaceGLES20* RenderTargetsGLES30::GetAppliedColorSource(int& slot) const
{
    slot = 0;
    if (m_Applied.colors[0] != nullptr && m_Applied.colors[0]->backBuffer)
        return nullptr;
    for (int i = 0; i < m_Applied.colorCount; ++i)
        if (m_Applied.colors[i] != nullptr)
        {
            slot = i;
            return m_Applied.colors[i];
        }
    return nullptr;
}

// These queries describe the framebuffer bound at the moment, so the back buffer has to be bound
// when this is called.
bool RenderTargetsGLES30::IsBackBufferMultisampled() const
{
    GLint sampleBuffers = 0;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers > 0)
        return true;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples > 1;
}

// Matches the bound framebuffer's channel bits to a sized format, because a resolve needs a
// temporary of the same format. 5, 6, 5, 0 gives GL_RGB565; 10, 10, 10, 2 matches nothing and
// gives 0.
GLenum RenderTargetsGLES30::GetBackBufferInternalFormat() const
{
    GLint bits[4] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
    auto is = [&bits](int r, int g, int b, int a) { return bits[0] == r && bits[1] == g && bits[2] == b && bits[3] == a; };
    return is(4, 4, 4, 4)   ? GL_RGBA4
           : is(5, 5, 5, 1) ? GL_RGB5_A1
           : is(5, 6, 5, 0) ? GL_RGB565
           : is(8, 8, 8, 0) ? GL_RGB8
           : is(8, 8, 8, 8) ? GL_RGBA8
                            : 0;
}

GLenum RenderTargetsGLES30::ReadBufferOf(GLuint framebuffer, int slot) const
{
    // The default framebuffer has no colour attachments, so GL_BACK is the name to read from
    // there.
    return framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(slot);
}

// Leaves the temporary bound for both reading and drawing; the caller has to rebind its own
// framebuffer, as EndRead does.
void RenderTargetsGLES30::ResolveIntoTemporary(GLuint source, GLenum readBuffer, GLenum internalFormat, int width,
                                               int height)
{
    // Fetched before the source is bound, since building a temporary changes both bindings.
    const GLuint temporary = GetTemporaryFramebuffer(internalFormat, width, height);
    BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glReadBuffer(readBuffer);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, temporary);
    // The scissor test clips blits as well, so the device applies its scissor state before the
    // copy.
    m_Device.ApplyScissorTest();
    BlitColor(width, height);
    BindFramebuffer(GL_READ_FRAMEBUFFER, temporary);
    // The read buffer belongs to the source framebuffer and outlives the rebinding, so a change
    // from attachment 0 is noted for EndRead to undo.
    if (source != 0 && readBuffer != GL_COLOR_ATTACHMENT0)
        m_ChangedReadBuffer = readBuffer;
}

// Sets up the read framebuffer so that pixels can be read with the caller's own coordinates. On
// success EndRead must follow; a refusal returns before any binding has changed.
bool RenderTargetsGLES30::BeginRead(int left, int bottom, int width, int height)
{
    m_ReadSaved = CurrentFramebuffer();
    m_ChangedReadBuffer = 0;
    int slot = 0;
    if (m_Applied.colors[0] == nullptr || !m_Applied.colors[0]->backBuffer)
    {
        const RenderSurfaceGLES20* source = GetAppliedColorSource(slot);
        if (source == nullptr || !IsScreenshotFormat(source->internalFormat))
        {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        const GLenum readBuffer = ReadBufferOf(m_ReadSaved, slot);
        // Single-sampled colour can be read where it is, once the read buffer points at its slot.
        if (source->samples < 2)
        {
            glReadBuffer(readBuffer);
            m_ChangedReadBuffer = readBuffer != GL_COLOR_ATTACHMENT0 ? readBuffer : 0;
            return true;
        }
        // Resolves the whole surface from its origin, so the caller's rectangle still applies to
        // the copy.
        ResolveIntoTemporary(m_ReadSaved, readBuffer, source->internalFormat, source->width, source->height);
        return true;
    }
    if (!IsBackBufferMultisampled())
        return true;
    // The copy reaches from the origin to the far corner of the rectangle: left 10 and width 100
    // make it 110 wide, and reading at 10 still fits.
    ResolveIntoTemporary(m_ReadSaved, ReadBufferOf(m_ReadSaved, 0), GetBackBufferInternalFormat(), left + width,
                         bottom + height);
    return true;
}

void RenderTargetsGLES30::EndRead()
{
    // Rebinding comes first, because glReadBuffer acts on the framebuffer bound for reading, and
    // it is the saved one whose read buffer was changed.
    BindFramebuffer(GL_FRAMEBUFFER, m_ReadSaved);
    if (m_ChangedReadBuffer != 0)
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    m_ChangedReadBuffer = 0;
}

void RenderTargetsGLES30::ResolveColorSurface(RenderSurfaceGLES20* source, RenderSurfaceGLES20* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    if (source->internalFormat == 0 || destination->internalFormat == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // Pending targets are applied first, so the framebuffer saved next is the one to go back to,
    // not one about to be replaced.
    ApplyPendingRenderTargets();
    const GLuint saved = CurrentFramebuffer();
    // Both framebuffers are looked up before either is bound to its point, so a lookup that has to
    // build one cannot disturb the pair.
    const GLuint target = GetColorFramebuffer(destination);
    BindFramebuffer(GL_READ_FRAMEBUFFER, GetColorFramebuffer(source));
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    m_Device.ApplyScissorTest();
    BlitColor(source->width, source->height);
    BindFramebuffer(GL_FRAMEBUFFER, saved);
}

void RenderTargetsGLES30::ResolveDepthIntoTexture(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth)
{
    if (depth == nullptr || depth->colorSurface)
    {
        WarningString("RenderTexture: Resolving depth into a surface without depth.");
        return;
    }
    ApplyPendingRenderTargets();
    const GLuint source = CurrentFramebuffer();
    RenderTargetKeyGLES20 key;
    // A depth surface may come without colour; m_EmptyColor then fills the first colour place of
    // the key.
    key.colors[0] = color != nullptr ? color : &m_EmptyColor;
    key.depth = depth;
    key.colorCount = 1;
    const GLuint target = GetFramebuffer(key);
    // Bound to both points for a moment because glReadBuffer changes the framebuffer bound for
    // reading. The source takes over the read point straight after.
    BindFramebuffer(GL_FRAMEBUFFER, target);
    glReadBuffer(GL_NONE);
    BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    m_Device.ApplyScissorTest();
    // Copies depth and no stencil, over the destination's size. GL accepts only GL_NEAREST for
    // depth.
    glBlitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    BindFramebuffer(GL_FRAMEBUFFER, source);
}

void RenderTargetsGLES30::GrabIntoRenderTexture(RenderSurfaceGLES20* color, int x, int y, int width, int height)
{
    if (color == nullptr || color->backBuffer)
        return;
    if (color->samples >= 2)
    {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    ApplyPendingRenderTargets();
    const GLuint current = CurrentFramebuffer();
    int slot = 0;
    const RenderSurfaceGLES20* source = GetAppliedColorSource(slot);
    // Without a source surface the question goes to the bound framebuffer itself.
    const bool multisampled = source != nullptr ? source->samples > 1 : IsBackBufferMultisampled();
    // A single-sampled back buffer can be copied straight into a 2D texture, offset included, with
    // no second framebuffer or matching formats for a blit.
    if (source == nullptr && !multisampled && GetTextureName(color) != 0 && color->dimension == kTextureDimension2D)
    {
        m_Device.BindTextureToEdit(color->textureID, kTextureDimension2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    const GLuint destination = GetColorFramebuffer(color);
    // The back buffer's size is not looked up: the copy only has to reach the far corner, so x 16
    // and width 64 need 80 pixels.
    const int sourceWidth = source != nullptr ? source->width : x + width;
    const int sourceHeight = source != nullptr ? source->height : y + height;
    const GLenum sourceFormat = source != nullptr ? source->internalFormat : GetBackBufferInternalFormat();
    const GLenum readBuffer = ReadBufferOf(current, slot);
    // Cleared because EndRead below acts on it, and a value left from an earlier read would reset
    // the wrong read buffer.
    m_ChangedReadBuffer = 0;
    // A blit from a multisampled source keeps its rectangle and format: an
    // offset or another format goes through a resolved copy first.
    if (sourceFormat != color->internalFormat || x != 0 || y != 0)
        ResolveIntoTemporary(current, readBuffer, sourceFormat, sourceWidth, sourceHeight);
    else
    {
        BindFramebuffer(GL_READ_FRAMEBUFFER, current);
        glReadBuffer(readBuffer);
        m_ChangedReadBuffer = current != 0 && readBuffer != GL_COLOR_ATTACHMENT0 ? readBuffer : 0;
    }
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    m_Device.ApplyScissorTest();
    // The read point now holds either the source itself, with x and y both 0, or its resolved
    // copy, where an offset is allowed.
    glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // EndRead restores from m_ReadSaved, so the framebuffer is stored there to share its rebinding
    // and read buffer reset.
    m_ReadSaved = current;
    EndRead();
}
