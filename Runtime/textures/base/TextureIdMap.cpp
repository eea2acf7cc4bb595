/*
 * Looks up textures by the integer inside their device ID, in one map that the functions share.
 */
#include "Runtime/textures/base/TextureIdMap.h"

#include <map>

namespace
{
std::map<int32_t, Texture*>& Entries()
{
    static std::map<int32_t, Texture*> entries;
    return entries;
}
} // namespace

void TextureIdMap::Insert(TextureID id, Texture* texture)
{
    // The map stores the bare pointer and does not own the texture.
    Entries().emplace(id.m_ID, texture);
}

void TextureIdMap::Remove(TextureID id)
{
    Entries().erase(id.m_ID);
}

Texture* TextureIdMap::Find(TextureID id)
{
    auto found = Entries().find(id.m_ID);
    return found != Entries().end() ? found->second : nullptr;
}

int TextureIdMap::Count()
{
    return static_cast<int>(Entries().size());
}
