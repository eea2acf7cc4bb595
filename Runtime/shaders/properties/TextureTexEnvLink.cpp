#include "Runtime/shaders/properties/TextureTexEnvLink.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/textures/base/Texture.h"

#include <google/dense_hash_map>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tintora
{
namespace
{
using LinkMap = google::dense_hash_map<const Texture*, TextureTexEnvLink*>;

// Never destroyed: environments in static storage (the built-in ones) may
// let go of their links while the process exits. An open table: a link made
// and ended (a material whose texture changes every draw, as the GUI's does)
// takes no node from the heap.
LinkMap& Links()
{
    static LinkMap* links = [] {
        auto* made = new LinkMap();
        made->set_empty_key(nullptr);
        made->set_deleted_key(reinterpret_cast<const Texture*>(std::uintptr_t(1)));
        return made;
    }();
    return *links;
}

// The memory and environment lists of ended links, kept for the next ones.
constexpr size_t kSpareLinks = 16;

struct SpareLinks
{
    std::vector<void*> memory;
    std::vector<std::vector<TexEnv*>> envLists;
};

SpareLinks& Spares()
{
    static SpareLinks* spares = [] {
        auto* made = new SpareLinks();
        made->memory.reserve(kSpareLinks);
        made->envLists.reserve(kSpareLinks);
        return made;
    }();
    return *spares;
}
} // namespace

TextureTexEnvLink* TextureTexEnvLink::Of(Texture* texture)
{
    if (texture == nullptr)
        return nullptr;
    TextureTexEnvLink*& link = Links()[texture];
    if (link == nullptr)
    {
        SpareLinks& spares = Spares();
        if (spares.memory.empty())
            link = VELTO_NEW(TextureTexEnvLink, kMemShader)(*texture);
        else
        {
            link = new (spares.memory.back()) TextureTexEnvLink(*texture);
            spares.memory.pop_back();
        }
        if (!spares.envLists.empty())
        {
            link->m_Envs.swap(spares.envLists.back());
            spares.envLists.pop_back();
        }
    }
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
    End(link);
}

void TextureTexEnvLink::End(TextureTexEnvLink* link)
{
    SpareLinks& spares = Spares();
    if (spares.envLists.size() < kSpareLinks)
    {
        link->m_Envs.clear();
        spares.envLists.emplace_back();
        spares.envLists.back().swap(link->m_Envs);
    }
    if (spares.memory.size() < kSpareLinks)
    {
        link->~TextureTexEnvLink();
        spares.memory.push_back(link);
    }
    else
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
    End(this);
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
