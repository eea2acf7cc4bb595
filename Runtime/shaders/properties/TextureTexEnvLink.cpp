#include "Runtime/shaders/properties/TextureTexEnvLink.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/textures/base/Texture.h"

#include <algorithm>
#include <unordered_map>

namespace Tintora
{
namespace
{
// Never destroyed: environments in static storage (the built-in ones) may
// let go of their links while the process exits.
std::unordered_map<const Texture*, TextureTexEnvLink*>& Links()
{
    static auto* links = new std::unordered_map<const Texture*, TextureTexEnvLink*>();
    return *links;
}
} // namespace

TextureTexEnvLink* TextureTexEnvLink::Of(Texture* texture)
{
    if (texture == nullptr)
        return nullptr;
    TextureTexEnvLink*& link = Links()[texture];
    if (link == nullptr)
        link = VELTO_NEW(TextureTexEnvLink, kMemShader)(*texture);
    return link;
}

void TextureTexEnvLink::Forget(Texture* texture)
{
    auto found = Links().find(texture);
    if (found == Links().end())
        return;
    TextureTexEnvLink* link = found->second;
    Links().erase(found);
    // ForgetTexture does not call back, so the list stays whole while we walk it.
    for (TexEnv* env : link->m_Envs)
        env->ForgetTexture();
    link->m_Envs.clear();
    VELTO_DELETE(link, kMemShader);
}

int TextureTexEnvLink::GetLinkCount()
{
    return static_cast<int>(Links().size());
}

TextureTexEnvLink::TextureTexEnvLink(Texture& linked) : m_Texture(linked)
{
    m_Texture.AddTexEnvUser(this);
}

TextureTexEnvLink::~TextureTexEnvLink()
{
    if (texture != nullptr)
        m_Texture.RemoveTexEnvUser(this, userIndex);
}

TextureID TextureTexEnvLink::GetTextureID() const
{
    return m_Texture.GetTextureID();
}

int TextureTexEnvLink::GetDimension() const
{
    return m_Texture.GetDimension();
}

float TextureTexEnvLink::GetUVScaleX() const
{
    return m_Texture.GetUVScaleX();
}

float TextureTexEnvLink::GetUVScaleY() const
{
    return m_Texture.GetUVScaleY();
}

float TextureTexEnvLink::GetMipBias() const
{
    return m_Texture.GetMipMapBias();
}

float TextureTexEnvLink::GetTexelSizeX() const
{
    return m_Texture.GetTexelSizeX();
}

float TextureTexEnvLink::GetTexelSizeY() const
{
    return m_Texture.GetTexelSizeY();
}

int TextureTexEnvLink::GetDeviceWidth() const
{
    return m_Texture.GetGLWidth();
}

int TextureTexEnvLink::GetDeviceHeight() const
{
    return m_Texture.GetGLHeight();
}

int TextureTexEnvLink::AddTexEnvUser(TexEnv* env)
{
    m_Envs.push_back(env);
    return static_cast<int>(m_Envs.size()) - 1;
}

void TextureTexEnvLink::RemoveTexEnvUser(TexEnv* env, int)
{
    // Environments keep the index they were given, which later removals move
    // on; the list is short, so search for the environment itself.
    m_Envs.erase(std::remove(m_Envs.begin(), m_Envs.end(), env), m_Envs.end());
    if (!m_Envs.empty())
        return;
    Links().erase(&m_Texture);
    VELTO_DELETE(this, kMemShader);
}

void TextureTexEnvLink::OnMipBiasChanged(float bias)
{
    for (TexEnv* env : m_Envs)
        env->SetMipBias(bias);
}

void TextureTexEnvLink::OnUVScaleChanged(float x, float y)
{
    for (TexEnv* env : m_Envs)
        env->SetUVScale(x, y);
}

void SetGlobalTexture(const char* propertyName, Texture* texture)
{
    PropertySheet* global = GetGlobalProperties();
    if (global == nullptr || propertyName == nullptr)
        return;
    global->SetTextureWithScaleOffset(GetPropertyID(propertyName), TextureTexEnvLink::Of(texture), 1.0f, 1.0f, 0.0f,
                                      0.0f);
}
} // namespace Tintora
