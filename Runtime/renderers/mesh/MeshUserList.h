#pragma once
// The objects a mesh tells about its changes. Telling them walks the list in
// place, with no copy (a mesh is told about on every setter a script calls):
// a user removed while the users are told leaves an empty slot, swept out
// when the outermost walk ends, so it is not told after its removal; a user
// added meanwhile is kept but not told this time.

#include <algorithm>
#include <cstddef>
#include <vector>

template <class User>
class MeshUserList
{
public:
    void Add(User& user)
    {
        if (Find(user) != kNone)
            return;
        if (m_Count == 0)
            m_First = &user;
        else
            m_More.push_back(&user);
        ++m_Count;
    }

    void Remove(User& user)
    {
        const size_t found = Find(user);
        if (found == kNone)
            return;
        if (m_Walks > 0)
        {
            Slot(found) = nullptr;
            m_HasEmptySlots = true;
        }
        else
            EraseAt(found);
    }

    void Clear()
    {
        if (m_Walks > 0)
        {
            for (size_t i = 0; i < m_Count; ++i)
                Slot(i) = nullptr;
            m_HasEmptySlots = m_Count > 0;
        }
        else
        {
            m_First = nullptr;
            m_More.clear();
            m_Count = 0;
        }
    }

    /// tell(User&) for each user there at the start and not removed since.
    template <class Tell>
    void TellEach(Tell tell)
    {
        ++m_Walks;
        const size_t count = m_Count;
        for (size_t i = 0; i < count; ++i)
            if (User* user = Slot(i))
                tell(*user);
        if (--m_Walks == 0 && m_HasEmptySlots)
        {
            size_t kept = 0;
            for (size_t i = 0; i < m_Count; ++i)
                if (User* user = Slot(i))
                    Slot(kept++) = user;
            m_Count = kept;
            m_More.resize(kept > 0 ? kept - 1 : 0);
            if (kept == 0)
                m_First = nullptr;
            m_HasEmptySlots = false;
        }
    }

    size_t GetCount() const
    {
        size_t users = m_First != nullptr ? 1 : 0;
        return users + static_cast<size_t>(std::count_if(m_More.begin(), m_More.end(), [](User* u) { return u != nullptr; }));
    }

private:
    static constexpr size_t kNone = ~size_t(0);

    User*& Slot(size_t index) { return index == 0 ? m_First : m_More[index - 1]; }

    size_t Find(const User& user)
    {
        for (size_t i = 0; i < m_Count; ++i)
            if (Slot(i) == &user)
                return i;
        return kNone;
    }

    // Keeps the order of the others.
    void EraseAt(size_t index)
    {
        if (index == 0)
        {
            m_First = m_More.empty() ? nullptr : m_More.front();
            if (!m_More.empty())
                m_More.erase(m_More.begin());
        }
        else
            m_More.erase(m_More.begin() + static_cast<std::ptrdiff_t>(index - 1));
        --m_Count;
    }

    // The first slot in place, the others after it: a mesh's one user (most
    // meshes have one renderer) takes no heap call.
    User* m_First = nullptr;
    std::vector<User*> m_More;
    size_t m_Count = 0;
    int m_Walks = 0;
    bool m_HasEmptySlots = false;
};
