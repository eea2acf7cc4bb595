#pragma once
// The objects that contexts of one share group have in common. The group
// holds a context of its own that every member shares with, so members can
// come and go in any order.

#include <memory>

namespace HostOpenGLES
{
class ShareGroup : public std::enable_shared_from_this<ShareGroup>
{
public:
    /// Null when EGL cannot make the group's context.
    static std::shared_ptr<ShareGroup> Create(int apiLevel);
    ~ShareGroup();
    ShareGroup(const ShareGroup&) = delete;
    ShareGroup& operator=(const ShareGroup&) = delete;

    /// The EGLContext members share with.
    void* GetAnchorContext() const { return m_Anchor; }

private:
    ShareGroup() = default;
    void* m_Anchor = nullptr;
    unsigned long long m_Generation = 0;
};
} // namespace HostOpenGLES
