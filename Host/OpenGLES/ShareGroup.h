#pragma once
// The objects that contexts of one share group have in common. A new member
// shares with a member still alive: EGL keeps the objects while any context
// of the group lives, so members can come and go in any order, and the group
// (held only by its members) costs no context of its own.

#include <memory>
#include <vector>

namespace HostOpenGLES
{
class ShareGroup : public std::enable_shared_from_this<ShareGroup>
{
public:
    static std::shared_ptr<ShareGroup> Create();
    ~ShareGroup();
    ShareGroup(const ShareGroup&) = delete;
    ShareGroup& operator=(const ShareGroup&) = delete;

    /// The EGLContext a new member shares with; null for the first.
    void* GetShareContext() const { return m_Members.empty() ? nullptr : m_Members.front(); }
    void AddMember(void* context) { m_Members.push_back(context); }
    void RemoveMember(void* context);

private:
    ShareGroup() = default;
    std::vector<void*> m_Members;
};
} // namespace HostOpenGLES
