/*
 * Numbers tag texts through a map from text to ID and a vector from ID back to text, both guarded
 * by one lock. The lock and the tables are function-local statics, made at first use.
 */
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/WordUtility.h"

#include <map>
#include <vector>

namespace Tintora
{
namespace
{
// StrICmp's order, on views, so a lookup copies nothing.
struct CaseInsensitiveLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return StrICmp(a, b) < 0; }
};

// texts[id] points at the key whose value is id, so both hold the same number of entries. Map
// nodes do not move on insertion, which keeps the pointers good.
struct TagRegistry
{
    std::map<std::string, int, CaseInsensitiveLess> ids;
    // ID -> the registered text, for the reverse lookup.
    std::vector<const std::string*> texts;
};

Mutex& RegistryLock()
{
    static Mutex lock;
    return lock;
}

TagRegistry& Registry()
{
    static TagRegistry registry;
    return registry;
}
} // namespace

int GetShaderTagID(std::string_view text)
{
    Mutex::AutoLock lock(RegistryLock());
    TagRegistry& registry = Registry();
    auto found = registry.ids.find(text);
    if (found != registry.ids.end())
        return found->second;
    const int id = static_cast<int>(registry.texts.size());
    auto entered = registry.ids.emplace(std::string(text), id).first;
    registry.texts.push_back(&entered->first);
    return id;
}

std::string GetShaderTagName(int id)
{
    Mutex::AutoLock lock(RegistryLock());
    const TagRegistry& registry = Registry();
    if (id < 0 || id >= static_cast<int>(registry.texts.size()))
        return "<unknown tag>";
    // Copied while the lock is held, so the result outlives a later clean-up.
    return *registry.texts[id];
}

void CleanupShaderTags()
{
    Mutex::AutoLock lock(RegistryLock());
    TagRegistry& registry = Registry();
    // Cleared together under the lock, as texts points into ids.
    registry.ids.clear();
    registry.texts.clear();
}
} // namespace Tintora
