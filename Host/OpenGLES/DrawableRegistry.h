#pragma once
// Which layer gave storage to which renderbuffer. Renderbuffer names belong
// to a share group, so the pair (group, name) is the key. Internal to
// Host/OpenGLES; thread-safe.

#include <cstdint>
#include <optional>

namespace HostOpenGLES
{
class GLLayer;
class ShareGroup;

struct DrawableBinding
{
    GLLayer* layer = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

void BindDrawable(const ShareGroup* group, unsigned renderbuffer, const DrawableBinding& binding);
void UnbindDrawable(const ShareGroup* group, unsigned renderbuffer);
std::optional<DrawableBinding> FindDrawable(const ShareGroup* group, unsigned renderbuffer);
/// Forgets every binding of the layer (it is being destroyed) or of the group.
void ForgetLayer(const GLLayer* layer);
void ForgetShareGroup(const ShareGroup* group);
} // namespace HostOpenGLES
