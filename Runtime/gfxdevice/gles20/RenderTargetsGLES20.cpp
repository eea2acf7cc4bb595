/*
 * Decides which GL framebuffer drawing goes to, and makes and frees the textures and render
 * buffers behind render surfaces. SetRenderTargets only records a pending key;
 * ApplyPendingRenderTargets later looks the key up in a cache of framebuffers, building one on a
 * miss, then binds it and sends the viewport and scissor. Binds go through a filter that remembers
 * what GL was last sent, so code that changes the binding elsewhere must call
 * ForgetSentTargetState. Resolves, screenshots and readbacks apply the pending target first,
 * borrow the binding and put it back. Destroying a surface removes each cached framebuffer that
 * uses it before the record is freed.
 */
#include "Runtime/gfxdevice/gles20/RenderTargetsGLES20.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/TextureFormatsGLES20.h"
#include "Runtime/image/formats/ImageReference.h"

#include <algorithm>
#include <vector>

namespace
{
// A colour surface of one of these formats only fills the slot: CreateColorSurface gives it no
// storage, and GetFramebuffer does not attach its texture as colour.
bool IsDepthFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

/// ES 2 textures take their pixel format as the internal format too.
struct ColorFormatGLES
{
    GLenum format;
    GLenum type;

    GLint Internal() const { return static_cast<GLint>(format); }
};

/// sRGB storage needs the extension, whose unsized format serves as both
/// internal and pixel format; without it the texture is a plain one, as the
/// capabilities said.
ColorFormatGLES GetColorFormat(int format, bool srgb)
{
    // Taken from the capabilities because the half-float type has one value in the ES 2 extension
    // and another in ES 3.
    const GLenum half = static_cast<GLenum>(GetGraphicsCaps().gles.halfFloatType);
    switch (format)
    {
    case kRTFormatARGB32:
        if (srgb && GetGraphicsCaps().gles.hasSRGB)
            return {static_cast<GLenum>(GL_SRGB_ALPHA_EXT), GL_UNSIGNED_BYTE};
        return {GL_RGBA, GL_UNSIGNED_BYTE};
    case kRTFormatARGBHalf: return {GL_RGBA, half};
    case kRTFormatRGB565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kRTFormatARGB4444: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case kRTFormatARGB1555: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case kRTFormatARGBFloat: return {GL_RGBA, GL_FLOAT};
    case kRTFormatRGFloat: return {GL_RG_EXT, GL_FLOAT};
    case kRTFormatRGHalf: return {GL_RG_EXT, half};
    case kRTFormatRFloat: return {GL_RED_EXT, GL_FLOAT};
    case kRTFormatRHalf: return {GL_RED_EXT, half};
    case kRTFormatR8: return {GL_RED_EXT, GL_UNSIGNED_BYTE};
    default: return {0, 0};
    }
}

/// The render buffers ES 2 has for colour.
GLenum GetColorRenderbufferFormat(int format)
{
    if (format == kRTFormatARGB32)
        return GL_RGBA8_OES;
    if (format == kRTFormatRGB565)
        return GL_RGB565_OES;
    return 0;
}

// Works on the render buffer bound at the time, so the caller binds it first. Without multisample
// support, or with fewer than 2 samples, the storage is single-sampled.
void RenderbufferStorage(int samples, GLenum format, int width, int height)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (samples >= 2 && GetGraphicsCaps().gles.hasMultisample && entries.glRenderbufferStorageMultisample != nullptr)
        entries.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

const char* FramebufferStatusName(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "UNSUPPORTED";
    default: return "unknown error";
    }
}
} // namespace

// Gives 0 for a null surface or one without a texture, which callers take to mean that there is no
// texture to attach or resolve into.
GLuint RenderTargetsGLES20::GetTextureName(const RenderSurfaceGLES20* surface)
{
    if (surface == nullptr || !surface->textureID.IsValid())
        return 0;
    return static_cast<GLuint>(GetTextureNameTable().Get(surface->textureID));
}

// Acts on the 2D texture bound at the time. ES 2 samples a texture whose size is not a power of
// two as black unless it is clamped to the edge and its filter uses no mipmaps.
void RenderTargetsGLES20::SetClampedFilter(GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint RenderTargetsGLES20::CurrentFramebuffer() const
{
    // What the filter knows it sent is what GL holds: no query then.
    if (m_SentFramebufferKnown)
        return m_SentFramebuffer;
    // Reached after separate read and draw binds or ForgetSentTargetState. The answer is not
    // remembered, so each call queries GL again until the next GL_FRAMEBUFFER bind.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

void RenderTargetsGLES20::ReportIncompleteFramebuffer(GLenum status)
{
    ++m_IncompleteFramebuffers;
    ErrorString(FormatString("Framebuffer is not complete: %s", FramebufferStatusName(status)));
}

// Tells whether a cached framebuffer involves the surface. Null is refused first, as it would
// otherwise match a key's empty colour slots.
bool RenderTargetKeyGLES20::Uses(const RenderSurfaceGLES20* surface) const
{
    if (surface == nullptr)
        return false;
    return depth == surface || std::find(colors, colors + 4, surface) != colors + 4;
}

// Makes no GL call; the real default framebuffer is looked up later. The backBuffer mark keeps
// DestroySurface from deleting these records, which are members. The default key points at them,
// so their addresses stand for the back buffer for as long as this object lives.
RenderTargetsGLES20::RenderTargetsGLES20(GfxDeviceGLES20& device) : m_Device(device)
{
    for (RenderSurfaceGLES20* empty : {&m_EmptyColor, &m_EmptyDepth, &m_BackBufferColor, &m_BackBufferDepth})
    {
        empty->samples = 1;
        empty->backBuffer = true;
    }
    m_EmptyDepth.colorSurface = false;
    m_BackBufferDepth.colorSurface = false;
    m_DefaultKey.colors[0] = &m_BackBufferColor;
    m_DefaultKey.depth = &m_BackBufferDepth;
    m_DefaultKey.colorCount = 1;
    m_Pending = m_DefaultKey;
}

// Must run before another framebuffer is bound, since it takes whichever one is bound as the
// default. That need not be 0: on some platforms the view's framebuffer has a name of its own.
void RenderTargetsGLES20::EnsureDefaultFramebufferKnown()
{
    if (m_DefaultKnown)
        return;
    m_DefaultKnown = true;
    m_DefaultFramebuffer = CurrentFramebuffer();
    GLint bits[4] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
    auto is = [&bits](int r, int g, int b, int a) { return bits[0] == r && bits[1] == g && bits[2] == b && bits[3] == a; };
    // Only exact bit counts select a 16-bit format; the rest count as ARGB32, so 8, 8, 8, 0 does
    // too. Likewise a depth of 0 or 16 bits is matched exactly and another count, such as 32, is
    // recorded as 24.
    m_BackBufferFormat = is(4, 4, 4, 4) ? kRTFormatARGB4444
                         : is(5, 6, 5, 0) ? kRTFormatRGB565
                         : is(5, 5, 5, 1) ? kRTFormatARGB1555
                                          : kRTFormatARGB32;
    m_BackBufferColor.format = m_BackBufferFormat;
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    m_BackBufferDepthFormat = depthBits == 0 ? kDepthFormatNone : depthBits == 16 ? kDepthFormat16 : kDepthFormat24;
    // Seeds the cache, so GetFramebuffer finds the default key there and does not generate a new
    // framebuffer for it.
    m_Framebuffers[m_DefaultKey] = m_DefaultFramebuffer;
}

// Answers for the pending target, which may not be bound yet. The back buffer always counts as
// having colour; another surface needs a colour format and a texture or render buffer.
bool RenderTargetsGLES20::ActiveColorSurfaceHasColor() const
{
    const RenderSurfaceGLES20* color = m_Pending.colors[0];
    if (color == nullptr)
        return false;
    if (color->backBuffer)
        return true;
    return !IsDepthFormat(color->format) && (GetTextureName(color) != 0 || color->renderbufferName != 0);
}

bool RenderTargetsGLES20::ActiveColorSurfaceIsMultisampled() const
{
    return m_Pending.colors[0] != nullptr && m_Pending.colors[0]->samples > 1;
}

// The rectangle is kept even while a target is waiting, and is sent once that target is applied.
// Sent earlier it would reach GL while the old framebuffer is still bound.
void RenderTargetsGLES20::StoreViewportRect(const int rect[4])
{
    std::copy(rect, rect + 4, m_Viewport);
    if (m_IsApplied)
        SendViewport();
}

void RenderTargetsGLES20::StoreScissorRect(const int rect[4])
{
    std::copy(rect, rect + 4, m_Scissor);
    if (m_IsApplied)
        SendScissor();
}

void RenderTargetsGLES20::SendViewport()
{
    SendRectIfChanged(&glViewport, m_Viewport, m_SentViewport, m_SentViewportKnown);
}

void RenderTargetsGLES20::SendScissor()
{
    SendRectIfChanged(&glScissor, m_Scissor, m_SentScissor, m_SentScissorKnown);
}

void RenderTargetsGLES20::SendRectIfChanged(void (*send)(GLint, GLint, GLsizei, GLsizei), const int rect[4],
                                            int sent[4], bool& known)
{
    // An unknown state always sends. With 0, 0, 640, 480 sent and known, the same rectangle again
    // makes no GL call.
    if (known && std::equal(rect, rect + 4, sent))
        return;
    send(rect[0], rect[1], rect[2], rect[3]);
    std::copy(rect, rect + 4, sent);
    known = true;
}

void RenderTargetsGLES20::BindFramebuffer(GLenum target, GLuint framebuffer)
{
    // GL_FRAMEBUFFER sets the read and the draw binding together, so one remembered name describes
    // both. A bind to just one of them makes that name unreliable, and it is dropped.
    if (target == GL_FRAMEBUFFER)
    {
        if (m_SentFramebufferKnown && m_SentFramebuffer == framebuffer)
            return;
        m_SentFramebuffer = framebuffer;
        m_SentFramebufferKnown = true;
    }
    else
        m_SentFramebufferKnown = false;
    ContentsChanged();
    glBindFramebuffer(target, framebuffer);
}

// After this the next bind, viewport and scissor reach GL even when their values are unchanged.
void RenderTargetsGLES20::ForgetSentTargetState()
{
    ContentsChanged();
    m_SentFramebufferKnown = false;
    m_SentViewportKnown = false;
    m_SentScissorKnown = false;
}

// Records the target without binding it, and returns false when it is already the pending one.
// Several changes between draws therefore cost one framebuffer bind, made when the last of them is
// applied.
bool RenderTargetsGLES20::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           int mipLevel, int face)
{
    RenderTargetKeyGLES20 key;
    count = std::clamp(count, 0, 4);
    for (int i = 0; i < count; ++i)
        key.colors[i] = static_cast<RenderSurfaceGLES20*>(colors[i]);
    key.depth = static_cast<RenderSurfaceGLES20*>(depth);
    key.colorCount = count;
    key.mipLevel = mipLevel;
    key.face = face;
    if (key == m_Pending)
        return false;
    ++m_Device.GetFrameStats().stateChanges[GfxDeviceStats::kRenderTargetChangeCounter];
    // Both calls need the old state: the default framebuffer is read from the current binding, and
    // the discards act on the bound target and do nothing once m_IsApplied is false.
    EnsureDefaultFramebufferKnown();
    CarryOutPendingDiscards();
    m_Pending = key;
    m_IsApplied = false;
    return true;
}

// Tells the driver at once that attachments of the bound framebuffer need not be kept. Without the
// extension it does nothing, so the contents simply stay.
void RenderTargetsGLES20::Discard(const RenderSurfaceGLES20* color, bool colorToo, bool depthToo)
{
    const GLESExtensionFunctions& functions = GetGLESExtensionFunctions();
    if (!GetGraphicsCaps().gles.hasDiscardFramebuffer || functions.glDiscardFramebuffer == nullptr)
        return;
    // The extension names the attachments of framebuffer 0 differently from those of a generated
    // one. The back buffer may be either, so the binding is checked as well as the surface.
    const bool defaultNames = color != nullptr && color->backBuffer && CurrentFramebuffer() == 0;
    GLenum attachments[3];
    int n = 0;
    if (colorToo)
        attachments[n++] = defaultNames ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (depthToo)
    {
        attachments[n++] = defaultNames ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        attachments[n++] = defaultNames ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    if (n > 0)
        functions.glDiscardFramebuffer(GL_FRAMEBUFFER, n, attachments);
    ContentsChanged();
}

void RenderTargetsGLES20::SetDrawBuffers(int count, const GLenum* buffers)
{
    const GLESExtensionFunctions& functions = GetGLESExtensionFunctions();
    if (GetGraphicsCaps().gles.hasDrawBuffers && functions.glDrawBuffers != nullptr)
        functions.glDrawBuffers(count, buffers);
}

// Carries out what DiscardContents put off, for the first colour surface and the depth surface of
// the applied target. The flags are cleared even where the extension is missing, so that a request
// does not linger into a later use.
void RenderTargetsGLES20::CarryOutPendingDiscards()
{
    if (!m_IsApplied)
        return;
    RenderSurfaceGLES20* color = m_Applied.colors[0];
    RenderSurfaceGLES20* depth = m_Applied.depth;
    const bool colorToo = color != nullptr && color->discardPending;
    const bool depthToo = depth != nullptr && depth->discardPending;
    Discard(color, colorToo, depthToo);
    if (color != nullptr)
        color->discardPending = false;
    if (depth != nullptr)
        depth->discardPending = false;
}

// On a hit this binds nothing; on a miss the new framebuffer is left bound. Callers therefore bind
// the result themselves, and read the current binding beforehand if they mean to restore it.
GLuint RenderTargetsGLES20::GetFramebuffer(const RenderTargetKeyGLES20& key)
{
    auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
        return found->second;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESExtensionFunctions& functions = GetGLESExtensionFunctions();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    for (int i = 0; i < key.colorCount; ++i)
    {
        const RenderSurfaceGLES20* color = key.colors[i];
        if (color == nullptr)
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        const GLuint texture = GetTextureName(color);
        // A render buffer wins over a texture. A surface with neither attaches name 0, which
        // leaves the slot empty, and its draw buffer stays GL_NONE.
        if (color->renderbufferName != 0 || texture == 0 || IsDepthFormat(color->format))
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderbufferName);
            drawBuffers[i] = color->renderbufferName != 0 ? attachment : GL_NONE;
            continue;
        }
        drawBuffers[i] = attachment;
        // The six face targets have consecutive values, so the face is added to the first. The
        // clamp keeps the sum among them: face 7 becomes 5, negative Z.
        if (color->dimension == kTextureDimensionCube)
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment,
                                   GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(std::clamp(key.face, 0, 5)),
                                   texture, key.mipLevel);
        else if (color->samples >= 2 && caps.gles.hasMultisampleRenderToTexture &&
                 functions.glFramebufferTexture2DMultisample != nullptr)
            functions.glFramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                                        key.mipLevel, color->samples);
        else
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, key.mipLevel);
    }
    if (key.colorCount > 0)
        SetDrawBuffers(key.colorCount, drawBuffers);
    if (const RenderSurfaceGLES20* depth = key.depth)
    {
        // As for colour, a render buffer goes before a texture. The depth texture is attached at
        // level 0 whatever mip level the key asks for colour.
        const GLuint texture = depth->renderbufferName == 0 ? GetTextureName(depth) : 0;
        if (texture != 0)
        {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            // The stencil attachment is set in either case: to the same texture or render buffer
            // when depth and stencil share one buffer, otherwise to 0.
            const bool stencil = depth->packed && caps.gles.hasDepthStencilTexture;
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stencil ? texture : 0, 0);
        }
        else
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbufferName);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      depth->packed ? depth->renderbufferName : 0);
        }
    }
    // Checked once, here: a framebuffer the driver refuses draws nothing.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ReportIncompleteFramebuffer(status);
    // Kept even when incomplete, so a refused combination is reported once and not at each bind.
    m_Framebuffers[key] = framebuffer;
    return framebuffer;
}

// The clear runs after the target is bound and m_IsApplied is set, so asking for the pending
// target again during it returns at once.
void RenderTargetsGLES20::ApplyPendingRenderTargets()
{
    if (const uint32_t clear = ApplyPendingRenderTargetsTakingClear())
        m_Device.Clear(clear, kClearOnBindColor, 1.0f, 0);
}

// Binds the pending target and returns the clear it still owes as a mask, 0 for none. A caller
// that takes the mask must carry out that clear, because the surfaces' flags are already reset
// here.
uint32_t RenderTargetsGLES20::ApplyPendingRenderTargetsTakingClear()
{
    if (m_IsApplied)
        return 0;
    // Copied before m_Applied is overwritten; the mipmap step at the end needs the target being
    // left.
    const RenderTargetKeyGLES20 previous = m_Applied;
    m_Applied = m_Pending;
    m_IsApplied = true;
    // The default framebuffer has to be in the cache before GetFramebuffer, or the default key
    // would get a newly generated one.
    EnsureDefaultFramebufferKnown();
    BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(m_Applied));
    SendViewport();
    SendScissor();
    AfterTargetsBound();
    ContentsChanged();

    RenderSurfaceGLES20* color = m_Pending.colors[0];
    RenderSurfaceGLES20* depth = m_Pending.depth;
    uint32_t clear = 0;
    if (GetGraphicsCaps().gles.clearOnBind)
    {
        if (color != nullptr && color->clearOnBind)
            clear |= kGfxClearColor;
        if (depth != nullptr && depth->clearOnBind)
            clear |= kGfxClearDepth | kGfxClearStencil;
    }
    // The flags go for each colour slot and also where the capability is off, so a request lasts
    // for one bind only. Just the first slot decides whether colour is cleared.
    for (int i = 0; i < m_Pending.colorCount; ++i)
    {
        if (m_Pending.colors[i] != nullptr)
            m_Pending.colors[i]->clearOnBind = false;
    }
    if (depth != nullptr)
        depth->clearOnBind = false;

    // Automatic mipmaps come when a render texture stops being the target
    // (the new target's clear cannot touch its texture).
    const RenderSurfaceGLES20* last = previous.colors[0];
    // Both flags are needed, 0x82 together, and the target must really have changed. The pointer
    // is still good here because DestroySurface takes a surface out of m_Applied before freeing
    // it.
    if (last != nullptr && !(previous == m_Applied) && (last->flags & kSurfaceCreateMipmap) &&
        (last->flags & kSurfaceCreateAutoGenMips) && GetTextureName(last) != 0)
    {
        const int dimension = last->dimension == kTextureDimensionCube ? kTextureDimensionCube : kTextureDimension2D;
        m_Device.BindTextureToEdit(last->textureID, dimension);
        glGenerateMipmap(dimension == kTextureDimensionCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    }
    return clear;
}

// Answers true only when the rectangle surely covers the whole target; an unapplied target,
// another mip level or an unknown size gives false. For a surface of 1024 by 768, the rectangle
// -2, 0, 1026, 768 covers it, as -2 + 1026 = 1024, while a height of 767 does not.
bool RenderTargetsGLES20::CoversAppliedTargets(const int rect[4]) const
{
    const RenderSurfaceGLES20* surface = m_Applied.colors[0] != nullptr ? m_Applied.colors[0] : m_Applied.depth;
    if (!m_IsApplied || surface == nullptr || m_Applied.mipLevel != 0 || surface->width <= 0 || surface->height <= 0)
        return false;
    return rect[0] <= 0 && rect[1] <= 0 && rect[0] + rect[2] >= surface->width && rect[1] + rect[3] >= surface->height;
}

// The clear flags are looked at only while a target is being applied, so m_IsApplied is reset even
// when the back buffer is already the target.
void RenderTargetsGLES20::MarkBackBufferForFrame()
{
    m_BackBufferColor.clearOnBind = true;
    m_BackBufferDepth.clearOnBind = true;
    if (!(m_Pending == m_DefaultKey))
    {
        m_Pending = m_DefaultKey;
        m_IsApplied = false;
    }
    else if (m_IsApplied)
        m_IsApplied = false;
}

// Acts at once on the bound framebuffer, hence the check: with another target applied, that
// target's depth would be discarded.
void RenderTargetsGLES20::DiscardBackBufferDepth()
{
    if (m_IsApplied && m_Applied.colors[0] == &m_BackBufferColor)
        Discard(&m_BackBufferColor, false, true);
}

// Drops a surface's contents in two ways. If it is in the pending target, the discard waits until
// the target changes or is resolved; and where the capability asks for it, the next bind clears
// the surface.
void RenderTargetsGLES20::DiscardContents(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    const bool active = surface->colorSurface ? m_Pending.colors[0] == surface : m_Pending.depth == surface;
    if (GetGraphicsCaps().gles.hasDiscardFramebuffer && active)
        surface->discardPending = true;
    surface->clearOnBind = GetGraphicsCaps().gles.clearOnBind;
}

// Forgets the cached framebuffers without deleting them in GL. Registered ones go too, and the
// default framebuffer is looked up anew from whatever is bound at the next use.
void RenderTargetsGLES20::ClearFramebufferCache()
{
    m_Framebuffers.clear();
    m_DefaultKnown = false;
    m_IsApplied = false;
    ForgetSentTargetState();
}

// Makes a texture-backed surface for a valid texture ID and a render buffer otherwise. Returns
// null for an unsupported format; the range is checked first because the format indexes the
// capability table. DestroySurface frees the result.
RenderSurfaceGLES20* RenderTargetsGLES20::CreateColorSurface(TextureID texture, int width, int height, int samples,
                                                             int dimension, int format, uint32_t flags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || format < 0 || format >= kRTFormatCount || !caps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES20* surface = NewSurface(texture, width, height, samples, flags, true, format);
    surface->dimension = dimension;
    // The GL name must exist before a framebuffer is built, as GetFramebuffer attaches nothing for
    // a texture without one.
    if (texture.IsValid())
        m_Device.EnsureTextureName(texture);
    if (IsDepthFormat(format))
        return surface;

    const ColorFormatGLES gl = GetColorFormat(format, (flags & kSurfaceCreateSRGB) != 0);
    if (!texture.IsValid())
    {
        glGenRenderbuffers(1, &surface->renderbufferName);
        glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbufferName);
        RenderbufferStorage(surface->samples, GetColorRenderbufferFormat(format), width, height);
        return surface;
    }
    DefineColorTexture(*surface, gl.Internal(), gl.format, gl.type);
    return surface;
}

RenderSurfaceGLES20* RenderTargetsGLES20::NewSurface(TextureID texture, int width, int height, int samples,
                                                     uint32_t flags, bool colorSurface, int format)
{
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    // The inner maximum keeps the upper bound from falling below 1, which std::clamp does not
    // allow. With a limit of 4, a request for 8 gives 4; with a limit of 0, it gives 1.
    surface->samples = std::clamp(samples, 1, std::max(GetGraphicsCaps().gles.maxSamples, 1));
    surface->flags = flags;
    surface->colorSurface = colorSurface;
    surface->format = format;
    return surface;
}

// Allocates the storage with null data, so the contents are undefined until something is drawn or
// cleared. A cube needs its six faces alike in size and format before it can be used.
void RenderTargetsGLES20::DefineColorTexture(const RenderSurfaceGLES20& surface, GLint internalFormat, GLenum format,
                                             GLenum type)
{
    const TextureID texture = surface.textureID;
    const bool cube = surface.dimension == kTextureDimensionCube;
    m_Device.ForgetUploadedLevels(texture);
    m_Device.BindTextureToEdit(texture, cube ? 4 : 2);
    if (cube)
    {
        for (int face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, internalFormat, surface.width,
                         surface.height, 0, format, type, nullptr);
    }
    else
    {
        SetClampedFilter(GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, surface.width, surface.height, 0, format, type, nullptr);
    }
    // Gives the texture its lower levels now, so that they exist before one is attached or
    // sampled.
    if (surface.flags & kSurfaceCreateMipmap)
        glGenerateMipmap(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
}

void RenderTargetsGLES20::DefineDepthTexture(const RenderSurfaceGLES20& surface, GLint internalFormat, GLenum format,
                                             GLenum type)
{
    m_Device.ForgetUploadedLevels(surface.textureID);
    m_Device.BindTextureToEdit(surface.textureID, kTextureDimension2D);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, surface.width, surface.height, 0, format, type, nullptr);
    SetClampedFilter(GL_LINEAR);
    // With the compare mode on, a shadow sampler returns the result of the test and not the depth:
    // it passes where the reference is at most the stored value.
    if (surface.flags & kSurfaceCreateShadowmap)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
    }
    m_Device.BindTextureToEdit(TextureID(), kTextureDimension2D);
}

// Picks the nearest format the device has, then makes a depth texture if an ID is given and a
// render buffer if not. A request for 24 bits becomes packed 24 + 8, plain 24 or, with neither
// available, 16 bits.
RenderSurfaceGLES20* RenderTargetsGLES20::CreateDepthSurface(TextureID texture, int width, int height, int samples,
                                                             int depthFormat, uint32_t flags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture)
        return nullptr;
    RenderSurfaceGLES20* surface = NewSurface(texture, width, height, samples, flags, false, depthFormat);

    GLenum renderbufferFormat = GL_DEPTH_COMPONENT16;
    GLenum textureFormat = GL_DEPTH_COMPONENT;
    GLenum textureType = GL_UNSIGNED_SHORT;
    // The packed format is tried first because it is the one that brings a stencil; the packed
    // flag later tells GetFramebuffer to attach it.
    if (depthFormat == kDepthFormat24 && caps.gles.hasPackedDepthStencil)
    {
        renderbufferFormat = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        textureType = GL_UNSIGNED_INT_24_8_OES;
        surface->packed = true;
    }
    else if (depthFormat == kDepthFormat24 && caps.gles.hasDepth24)
    {
        renderbufferFormat = GL_DEPTH_COMPONENT24_OES;
        textureType = GL_UNSIGNED_INT;
    }
    else if (caps.gles.hasNonlinearDepth)
        renderbufferFormat = GL_DEPTH_COMPONENT16_NONLINEAR_NV;

    // The name is made here as for colour surfaces: one made later would be
    // attached as a depth texture without storage.
    if (texture.IsValid())
        m_Device.EnsureTextureName(texture);
    const GLuint name = texture.IsValid() ? static_cast<GLuint>(GetTextureNameTable().Get(texture)) : 0;
    if (name != 0)
    {
        DefineDepthTexture(*surface, static_cast<GLint>(textureFormat), textureFormat, textureType);
        return surface;
    }
    // Without depth the surface has no storage, and GetFramebuffer attaches render buffer 0 for
    // it.
    if (depthFormat == kDepthFormatNone)
        return surface;
    glGenRenderbuffers(1, &surface->renderbufferName);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbufferName);
    RenderbufferStorage(surface->samples, renderbufferFormat, width, height);
    return surface;
}

// Binds the back buffer at once and leaves m_Pending alone. It skips the clear and mipmap steps of
// a normal apply, so clearOnBind flags stay set for the next one.
void RenderTargetsGLES20::BindDefaultFramebuffer()
{
    m_Applied = m_DefaultKey;
    m_IsApplied = true;
    BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(m_DefaultKey));
    SendViewport();
    SendScissor();
}

// Frees a surface in an order that leaves nothing pointing at it: its texture, the framebuffers
// that use it, the pending and applied keys, its render buffer and last the record. Null and the
// back buffer's records are ignored.
void RenderTargetsGLES20::DestroySurface(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    if (surface->textureID.IsValid())
        m_Device.DeleteTexture(surface->textureID);
    const GLuint previous = CurrentFramebuffer();
    bool deletedBound = false;
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();)
    {
        if (!entry->first.Uses(surface))
        {
            ++entry;
            continue;
        }
        GLuint framebuffer = entry->second;
        BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        for (int i = 0; i < entry->first.colorCount; ++i)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_RENDERBUFFER,
                                      0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // Once the framebuffer bound at the start is deleted, its name must not be bound again, so
        // later rounds bind 0. With 5 bound and both 7 and 5 in use, deleting 7 goes back to 5,
        // and deleting 5 goes to 0.
        deletedBound = deletedBound || framebuffer == previous;
        BindFramebuffer(GL_FRAMEBUFFER, deletedBound ? 0 : previous);
        glDeleteFramebuffers(1, &framebuffer);
        // A deleted bound framebuffer leaves 0 bound; the name may come back.
        ForgetSentTargetState();
        entry = m_Framebuffers.erase(entry);
    }
    // A destroyed pending target falls back to the back buffer for good, with a warning. If only
    // the applied key used the surface, the pending target is kept.
    if (m_Pending.Uses(surface))
    {
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        m_Pending = m_DefaultKey;
        BindDefaultFramebuffer();
    }
    else if (m_IsApplied && m_Applied.Uses(surface))
        BindDefaultFramebuffer();
    else if (m_Applied.Uses(surface))
    {
        // Another target waits for the next draw; until then the default
        // framebuffer stands in for the one that went, which must not be
        // made again for a surface about to be freed.
        m_Applied = m_DefaultKey;
        BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(m_DefaultKey));
    }
    else if (deletedBound)
        BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(m_Applied));
    if (surface->renderbufferName != 0)
        glDeleteRenderbuffers(1, &surface->renderbufferName);
    delete surface;
}

// Puts a framebuffer made elsewhere into the cache for this pair. Null becomes an empty record,
// the same one the resolve keys use for depth, so a framebuffer registered with colour alone is
// found by them.
void RenderTargetsGLES20::RegisterFramebuffer(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth,
                                              GLuint framebuffer)
{
    RenderTargetKeyGLES20 key;
    key.colors[0] = color != nullptr ? color : &m_EmptyColor;
    key.depth = depth != nullptr ? depth : &m_EmptyDepth;
    key.colorCount = 1;
    m_Framebuffers[key] = framebuffer;
}

// Makes the shell's surfaces the back buffer and selects it as the pending target, to be bound
// and, where the capability asks, cleared at the next apply. The framebuffer is the one registered
// for the pair, or else the name in the colour record.
void RenderTargetsGLES20::SetBackBufferSurfaces(const RenderSurfaceGLES20& color, const RenderSurfaceGLES20& depth)
{
    RenderTargetKeyGLES20 shellKey;
    shellKey.colors[0] = const_cast<RenderSurfaceGLES20*>(&color);
    shellKey.depth = const_cast<RenderSurfaceGLES20*>(&depth);
    shellKey.colorCount = 1;
    auto found = m_Framebuffers.find(shellKey);
    const GLuint framebuffer = found != m_Framebuffers.end() ? found->second : color.framebufferName;
    // The records are copied into the members, so the default key and other keys holding those
    // addresses stay valid. The copy also overwrites the marks set in the constructor, which are
    // therefore set again.
    m_BackBufferColor = color;
    m_BackBufferDepth = depth;
    m_BackBufferColor.backBuffer = m_BackBufferDepth.backBuffer = true;
    m_BackBufferColor.colorSurface = true;
    m_BackBufferDepth.colorSurface = false;
    m_Framebuffers[m_DefaultKey] = framebuffer;
    m_DefaultFramebuffer = framebuffer;
    m_DefaultKnown = true;
    m_BackBufferFormat = color.format;
    m_BackBufferColor.clearOnBind = m_BackBufferDepth.clearOnBind = true;
    m_Pending = m_DefaultKey;
    m_IsApplied = false;
}

// Removes only the cache entries that name the surface. The GL framebuffers and the record itself
// are left to their owner.
void RenderTargetsGLES20::ForgetExternalSurface(RenderSurfaceGLES20* surface)
{
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();)
    {
        if (entry->first.Uses(surface))
            entry = m_Framebuffers.erase(entry);
        else
            ++entry;
    }
}

bool RenderTargetsGLES20::CanResolve() const
{
    return GetGLESExtensionFunctions().glResolveMultisampleFramebuffer != nullptr;
}

// Resolves the framebuffer bound on entry into the destination, or into the back buffer for null,
// and binds the source again at the end. Where discards are supported the source's colour is given
// up afterwards, so it cannot be relied on any more.
void RenderTargetsGLES20::ResolveInto(RenderSurfaceGLES20* destination)
{
    const GLESExtensionFunctions& functions = GetGLESExtensionFunctions();
    if (!CanResolve())
        return;
    // Done while the source is still bound for both reading and drawing; the colour resolve has no
    // use for the depth.
    if (m_Applied.depth != nullptr && m_Applied.depth->discardPending)
    {
        Discard(m_Applied.colors[0], false, true);
        m_Applied.depth->discardPending = false;
    }
    RenderTargetKeyGLES20 key;
    key.colors[0] = destination != nullptr ? destination : &m_BackBufferColor;
    key.depth = &m_EmptyDepth;
    key.colorCount = 1;
    // Read before GetFramebuffer, which leaves a newly made framebuffer bound.
    const GLuint source = CurrentFramebuffer();
    const GLuint target = GetFramebuffer(key);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, target);
    BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, source);
    const GLenum color = GL_COLOR_ATTACHMENT0;
    functions.glResolveMultisampleFramebuffer();
    if (GetGraphicsCaps().gles.hasDiscardFramebuffer && functions.glDiscardFramebuffer != nullptr)
        functions.glDiscardFramebuffer(GL_READ_FRAMEBUFFER_APPLE, 1, &color);
    // Joins the read and draw bindings again and makes the remembered name reliable.
    BindFramebuffer(GL_FRAMEBUFFER, source);
    if (m_Applied.colors[0] != nullptr)
        m_Applied.colors[0]->discardPending = false;
}

// Resolves one surface into another, whatever the current target is. The source must be a render
// buffer and the destination a texture; anything else gives a warning and changes nothing.
void RenderTargetsGLES20::ResolveColorSurface(RenderSurfaceGLES20* source, RenderSurfaceGLES20* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    if (GetTextureName(destination) == 0 || source->renderbufferName == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // Applied first, so that the framebuffer saved and restored is the one the pending key stands
    // for.
    ApplyPendingRenderTargets();
    const GLuint saved = CurrentFramebuffer();
    RenderTargetKeyGLES20 key;
    key.colors[0] = source;
    key.depth = &m_EmptyDepth;
    key.colorCount = 1;
    // ResolveInto takes its source from the binding, so the source surface is bound through a key
    // of its own.
    BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(key));
    ResolveInto(destination);
    BindFramebuffer(GL_FRAMEBUFFER, saved);
}

// GL cannot read pixels from a multisampled framebuffer, so this resolves it into a single-sampled
// texture and leaves that bound for reading. Null means there is no temporary and the binding is
// as before. The caller saves the binding first and passes the result to DestroyTemporary.
RenderSurfaceGLES20* RenderTargetsGLES20::ResolveIntoTemporary()
{
    RenderSurfaceGLES20* color = m_Pending.colors[0];
    if (color == nullptr || color->samples < 2 || !CanResolve())
        return nullptr;
    RenderSurfaceGLES20* temporary = CreateColorSurface(m_Device.AllocTextureID(), color->width, color->height, 1,
                                                        kTextureDimension2D, color->format, 0);
    if (temporary == nullptr)
        return nullptr;
    ResolveInto(temporary);
    RenderTargetKeyGLES20 key;
    key.colors[0] = temporary;
    key.depth = &m_EmptyDepth;
    key.colorCount = 1;
    BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(key));
    return temporary;
}

// DestroySurface may set m_IsApplied; restoring it keeps a target that was still waiting from
// being taken as applied.
void RenderTargetsGLES20::DestroyTemporary(RenderSurfaceGLES20* temporary)
{
    if (temporary == nullptr)
        return;
    const bool applied = m_IsApplied;
    DestroySurface(temporary);
    m_IsApplied = applied;
}

// Prepares the bound target for glReadPixels. The state lives in two members, so reads cannot be
// nested and each needs its EndRead.
bool RenderTargetsGLES20::BeginRead(int, int, int, int)
{
    m_ReadSaved = CurrentFramebuffer();
    m_ReadTemporary = ResolveIntoTemporary();
    return true;
}

void RenderTargetsGLES20::EndRead()
{
    // The saved framebuffer is bound before the temporary goes, so DestroySurface sees it as the
    // current one and returns to it after deleting the temporary's.
    BindFramebuffer(GL_FRAMEBUFFER, m_ReadSaved);
    DestroyTemporary(m_ReadTemporary);
    m_ReadTemporary = nullptr;
}

// Fills the buffer with width * height * 4 bytes, the bottom row first as GL reads it.
bool RenderTargetsGLES20::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    ApplyPendingRenderTargets();
    if (!BeginRead(left, bottom, width, height))
        return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    EndRead();
    return true;
}

// Reads a rectangle of the target into the image at destX, destY, by the cheapest route its format
// and rows allow. Unsupported formats and rectangles that do not fit the image return false before
// GL is touched.
bool RenderTargetsGLES20::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                        int destY)
{
    const TextureFormat format = image.GetFormat();
    int bytesPerPixel = 0;
    switch (format)
    {
    case TextureFormat::Alpha8: bytesPerPixel = 1; break;
    case TextureFormat::RGB24: bytesPerPixel = 3; break;
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32: bytesPerPixel = 4; break;
    case TextureFormat::RGB565: bytesPerPixel = 2; break;
    default: return false;
    }
    if (image.IsEmpty() || width <= 0 || height <= 0 || destX < 0 || destY < 0 || destX + width > image.GetWidth() ||
        destY + height > image.GetHeight())
    {
        ErrorString("Reading pixels outside the image: nothing read");
        return false;
    }
    ApplyPendingRenderTargets();
    if (!BeginRead(left, bottom, width, height))
        return false;
    // Rows are written without padding. At the default alignment of 4, an RGB24 row of 3 pixels
    // would take 12 bytes and not 9.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t* destination = image.GetRowPtr(destY) + static_cast<size_t>(destX) * bytesPerPixel;
    // True only if the rows to write follow each other without a gap: for 100 RGBA pixels the
    // image must be 100 wide with rows of 400 bytes.
    const bool wholeRows = width == image.GetWidth() && image.GetRowBytes() == width * bytesPerPixel;
    // RGBA bytes are what every ES context reads: straight into the image
    // when its rows take them, with the row length on ES 3 for a narrower rect.
    const bool rowLength = HasPackRowLength() && image.GetRowBytes() % 4 == 0;
    if (format == TextureFormat::RGBA32 && (wholeRows || rowLength))
    {
        // GL counts the row length in pixels, which is why the row bytes must divide by 4: rows of
        // 1040 bytes give 260. It is set back to 0 afterwards, or later reads would use it too.
        if (!wholeRows)
            glPixelStorei(GL_PACK_ROW_LENGTH, image.GetRowBytes() / 4);
        glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, destination);
        if (!wholeRows)
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    else
    {
        GLint readFormat = 0;
        GLint readType = 0;
        // The extra format a driver can read depends on the framebuffer bound, so it is asked for
        // after BeginRead. It is used when it matches the image's own format; otherwise the pixels
        // are read as RGBA and converted.
        glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
        glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
        const TextureFormatGLES20& entry = GetTextureFormatGLES20(format);
        if (readFormat == entry.linearFormat && readType == entry.type && wholeRows)
            glReadPixels(left, bottom, width, height, static_cast<GLenum>(readFormat), static_cast<GLenum>(readType),
                         destination);
        else
            ReadbackConverted(image, left, bottom, width, height, destX, destY);
    }
    EndRead();
    return true;
}

void RenderTargetsGLES20::ReadbackConverted(ImageReference& image, int left, int bottom, int width, int height,
                                            int destX, int destY)
{
    // A few rows at a time through a buffer kept between reads: it stays in
    // the cache while the blitter converts it into the image.
    constexpr size_t kStagingBytes = 128 * 1024;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // A width of 1024 takes 4096 bytes a row, so 32 rows are read at a time, and a height of 70
    // goes as 32, 32 and 6. A row larger than the buffer size still gives 1. ReadbackImage has
    // refused zero sizes, which would break the division and the clamp.
    const int rowsPerRead = static_cast<int>(std::clamp<size_t>(kStagingBytes / rowBytes, 1, height));
    if (m_ReadbackStaging.size() < rowBytes * rowsPerRead)
        m_ReadbackStaging.resize(rowBytes * rowsPerRead);
    for (int row = 0; row < height; row += rowsPerRead)
    {
        const int rows = std::min(rowsPerRead, height - row);
        glReadPixels(left, bottom + row, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, m_ReadbackStaging.data());
        ImageReference source(width, rows, static_cast<int>(rowBytes), TextureFormat::RGBA32,
                              m_ReadbackStaging.data());
        image.BlitImageAt(destX, destY + row, source);
    }
}

// Copies a rectangle of the current target into the corner of the colour surface's texture. The
// back buffer is refused as a destination.
void RenderTargetsGLES20::GrabIntoRenderTexture(RenderSurfaceGLES20* color, int x, int y, int width, int height)
{
    if (color == nullptr || color->backBuffer)
        return;
    ApplyPendingRenderTargets();
    const GLuint saved = CurrentFramebuffer();
    RenderSurfaceGLES20* temporary = nullptr;
    const RenderSurfaceGLES20* pending = m_Pending.colors[0];
    if (pending != nullptr && pending->samples >= 2 && CanResolve())
    {
        // A grab of the whole multisampled target resolves straight into the destination. For a
        // part of it, the resolve goes to a temporary, whose framebuffer stays bound as the source
        // of the copy below.
        if (x == 0 && y == 0 && width == pending->width && height == pending->height)
        {
            ResolveInto(color);
            BindFramebuffer(GL_FRAMEBUFFER, saved);
            return;
        }
        temporary = ResolveIntoTemporary();
    }
    m_Device.BindTextureToEdit(color->textureID, kTextureDimension2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    // Restored before the temporary is destroyed, for the same reason as in EndRead.
    BindFramebuffer(GL_FRAMEBUFFER, saved);
    DestroyTemporary(temporary);
}
