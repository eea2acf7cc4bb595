/*
 * Runs grab passes through the installed hooks. ApplyGrabPass takes or reuses a temporary texture,
 * grabs into it, publishes it and gives the global property a matrix for eye-linear texture
 * generation. The textures held during a camera render sit in one shared record, which
 * ReleaseGrabTextures hands back and ResetGrabTextures merely forgets.
 */
#include "Runtime/shaders/passes/GrabPass.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/tintora/ParserPass.h"

#include <utility>
#include <vector>

namespace Tintora
{
namespace
{
const GrabPassHooks* s_GrabHooks = nullptr;

struct GrabTextures
{
    GrabTextureHandle defaultTexture = nullptr;
    // Searched in order by property; an entry means that the name was already grabbed in this
    // render and its texture is still held.
    std::vector<std::pair<ShaderPropertyID, GrabTextureHandle>> named;
};

GrabTextures& Current()
{
    static GrabTextures textures;
    return textures;
}

// Reads s_GrabHooks without a test, so the caller has to check it first. A missing
// cameraRendersHDR hook counts as no HDR.
GrabTextureHandle TakeTemporary(int width, int height)
{
    // An HDR camera grabs into the device's HDR format (the render-texture
    // format "HDR" is a request, not a format of its own).
    const bool hdr = s_GrabHooks->cameraRendersHDR != nullptr && s_GrabHooks->cameraRendersHDR();
    const int format = hdr ? GetGfxDevice().GetDefaultHDRRTFormat() : kRTFormatDefault;
    return s_GrabHooks->getTemporary(width, height, format);
}

// Clip space to texture space, with y up on the OpenGL ES devices.
Matrix4x4f ClipToTexture()
{
    // Each axis becomes 0.5 * v + 0.5 * w, which after the divide by w takes -1..1 to 0..1: -1
    // gives 0, 0 gives 0.5 and 1 gives 1.
    Matrix4x4f t;
    t.SetIdentity();
    t.Get(0, 0) = 0.5f;
    t.Get(0, 3) = 0.5f;
    t.Get(1, 1) = 0.5f;
    t.Get(1, 3) = 0.5f;
    t.Get(2, 2) = 0.5f;
    t.Get(2, 3) = 0.5f;
    return t;
}
} // namespace

void SetGrabPassHooks(const GrabPassHooks* hooks)
{
    s_GrabHooks = hooks;
}

ShaderPropertyID GetDefaultGrabTextureID()
{
    return GetPropertyID("_GrabTexture");
}

RuntimePass* BuildGrabPass(const ParserGrabPass& parsed)
{
    RuntimePass* pass = VELTO_NEW(RuntimePass, kMemShader)(kPassGrab);
    pass->m_Name = parsed.name;
    pass->m_Tags = parsed.tags;
    // Only a named grab gets a property ID here; ApplyGrabPass takes kNoProperty as the sign of
    // the default grab.
    if (!parsed.textureName.empty())
        pass->m_GrabTexture = GetPropertyID(parsed.textureName);
    return pass;
}

void ApplyGrabPass(const RuntimePass& pass)
{
    if (s_GrabHooks == nullptr || !s_GrabHooks->hasCurrentCamera())
        return;
    int width = 0, height = 0;
    s_GrabHooks->grabSize(&width, &height);

    GrabTextures& textures = Current();
    const ShaderPropertyID property = pass.GetGrabTexture();
    GrabTextureHandle texture = nullptr;
    if (property == kNoProperty)
    {
        // The previous default texture goes back before a new one is taken, so no more than one is
        // held at a time. A failed take leaves null here, and the next default grab starts afresh.
        if (textures.defaultTexture != nullptr)
            s_GrabHooks->releaseTemporary(textures.defaultTexture);
        texture = textures.defaultTexture = TakeTemporary(width, height);
        if (texture != nullptr)
            s_GrabHooks->grab(texture);
    }
    else
    {
        bool grabbed = false;
        for (auto& entry : textures.named)
        {
            if (entry.first == property)
            {
                // The earlier copy is published again without a new grab, so a later pass of the
                // same name sees the picture the first one took.
                texture = entry.second;
                grabbed = true;
                break;
            }
        }
        if (!grabbed)
        {
            // A name whose texture could not be made is not entered, so the
            // next grab pass of this render tries again.
            texture = TakeTemporary(width, height);
            if (texture != nullptr)
            {
                textures.named.emplace_back(property, texture);
                s_GrabHooks->grab(texture);
            }
        }
    }
    // Without a texture nothing is published, and the global property keeps what it had.
    if (texture == nullptr)
        return;

    const ShaderPropertyID published = property == kNoProperty ? GetDefaultGrabTextureID() : property;
    s_GrabHooks->publish(texture, published);
    PropertySheet* global = GetGlobalProperties();
    TexEnv* env = global != nullptr ? global->FindTexEnv(published) : nullptr;
    if (env != nullptr)
    {
        // The projection applies first and the 0..1 mapping second, so eye-space positions become
        // texture coordinates on the grabbed picture.
        const Matrix4x4f matrix = ClipToTexture() * s_GrabHooks->projectionMatrix();
        env->SetMatrix(matrix.GetPtr());
        env->SetTexGenMode(kTexGenEyeLinear);
    }
}

void ReleaseGrabTextures()
{
    GrabTextures& textures = Current();
    // Without hooks nothing can be handed back, but the record is still cleared below so that no
    // old handle is used again.
    if (s_GrabHooks != nullptr && s_GrabHooks->releaseTemporary != nullptr)
    {
        if (textures.defaultTexture != nullptr)
            s_GrabHooks->releaseTemporary(textures.defaultTexture);
        for (auto& entry : textures.named)
            s_GrabHooks->releaseTemporary(entry.second);
    }
    ResetGrabTextures();
}

void ResetGrabTextures()
{
    GrabTextures& textures = Current();
    textures.defaultTexture = nullptr;
    textures.named.clear();
}
} // namespace Tintora
