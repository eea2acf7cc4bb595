/*
 * Keeps one process-wide map from a renderbuffer to the layer and size its storage came from.
 * GLContext adds an entry when it gives a renderbuffer storage and looks it up at each present.
 * One lock guards each access.
 */
#include "Host/OpenGLES/DrawableRegistry.h"

#include <map>
#include <mutex>
#include <utility>

namespace HostOpenGLES
{
namespace
{
using Key = std::pair<const ShareGroup*, unsigned>;

std::mutex g_RegistryLock;

std::map<Key, DrawableBinding>& Bindings()
{
    static std::map<Key, DrawableBinding> bindings;
    return bindings;
}
} // namespace

void BindDrawable(const ShareGroup* group, unsigned renderbuffer, const DrawableBinding& binding)
{
    std::lock_guard<std::mutex> lock(g_RegistryLock);
    // Replaces an earlier entry, as a renderbuffer has one storage at a time.
    Bindings()[{group, renderbuffer}] = binding;
}

void UnbindDrawable(const ShareGroup* group, unsigned renderbuffer)
{
    std::lock_guard<std::mutex> lock(g_RegistryLock);
    Bindings().erase({group, renderbuffer});
}

std::optional<DrawableBinding> FindDrawable(const ShareGroup* group, unsigned renderbuffer)
{
    std::lock_guard<std::mutex> lock(g_RegistryLock);
    auto found = Bindings().find({group, renderbuffer});
    if (found == Bindings().end())
        return std::nullopt;
    // Returned as a copy, so nothing in the map is used after the lock is released. The layer
    // pointer inside it is not owned.
    return found->second;
}

void ForgetLayer(const GLLayer* layer)
{
    std::lock_guard<std::mutex> lock(g_RegistryLock);
    // One layer may stand behind several renderbuffers, so the whole map is searched.
    std::erase_if(Bindings(), [layer](const auto& entry) { return entry.second.layer == layer; });
}

void ForgetShareGroup(const ShareGroup* group)
{
    std::lock_guard<std::mutex> lock(g_RegistryLock);
    std::erase_if(Bindings(), [group](const auto& entry) { return entry.first.first == group; });
}
} // namespace HostOpenGLES
