/*
 * Links a device's vertex buffers into an intrusive doubly linked list and answers which streams
 * run in a given mode. The links sit inside each VBO, so adding and removing allocate nothing, and
 * the destructor unlinks the VBO so the list holds no dead entry.
 */
#include "Runtime/gfxdevice/buffers/VBO.h"

VBO::VBO() : m_IndicesDynamic(false)
{
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        m_StreamModes[s] = kStreamModeNoAccess;
        m_IsStreamMapped[s] = false;
    }
}

VBO::~VBO()
{
    if (m_List != nullptr)
        m_List->Remove(*this);
}

bool VBO::HasStreamWithMode(int mode) const
{
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        if (m_StreamModes[s] == mode && m_Streams[s].channelMask != 0)
            return true;
    }
    return false;
}

VBOList::~VBOList()
{
    while (m_Head != nullptr)
        Remove(*m_Head);
}

void VBOList::PushBack(VBO& vbo)
{
    if (vbo.m_List != nullptr)
        vbo.m_List->Remove(vbo);
    vbo.m_List = this;
    vbo.m_Prev = m_Tail;
    vbo.m_Next = nullptr;
    if (m_Tail != nullptr)
        m_Tail->m_Next = &vbo;
    else
        m_Head = &vbo;
    m_Tail = &vbo;
    ++m_Count;
}

void VBOList::Remove(VBO& vbo)
{
    // A VBO in another list or in none is left alone, so removing one twice does not lower m_Count
    // twice.
    if (vbo.m_List != this)
        return;
    if (vbo.m_Prev != nullptr)
        vbo.m_Prev->m_Next = vbo.m_Next;
    else
        m_Head = vbo.m_Next;
    if (vbo.m_Next != nullptr)
        vbo.m_Next->m_Prev = vbo.m_Prev;
    else
        m_Tail = vbo.m_Prev;
    vbo.m_List = nullptr;
    vbo.m_Prev = vbo.m_Next = nullptr;
    --m_Count;
}
