/*
 * Creates share groups under shared ownership, removes members by address wherever they stand, and
 * passes a dying group's address to ForgetShareGroup.
 */
#include "Host/OpenGLES/ShareGroup.h"

#include "Host/OpenGLES/DrawableRegistry.h"

#include <algorithm>

namespace HostOpenGLES
{
std::shared_ptr<ShareGroup> ShareGroup::Create()
{
    return std::shared_ptr<ShareGroup>(new ShareGroup());
}

ShareGroup::~ShareGroup()
{
    ForgetShareGroup(this);
}

void ShareGroup::RemoveMember(void* context)
{
    m_Members.erase(std::remove(m_Members.begin(), m_Members.end(), context), m_Members.end());
}
} // namespace HostOpenGLES
