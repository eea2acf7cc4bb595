#pragma once
// The objects a mesh tells about its changes. Telling them walks the list in
// place, with no copy (a mesh is told about on every setter a script calls):
// a user removed while the users are told leaves an empty slot, swept out
// when the outermost walk ends, so it is not told after its removal; a user
// added meanwhile is kept but not told this time.

#include <algorithm>
#include <vector>

template <class User>
class MeshUserList
{
public:
    void Add(User& user)
    {
        if (std::find(m_Users.begin(), m_Users.end(), &user) == m_Users.end())
            m_Users.push_back(&user);
    }

    void Remove(User& user)
    {
        auto found = std::find(m_Users.begin(), m_Users.end(), &user);
        if (found == m_Users.end())
            return;
        if (m_Walks > 0)
        {
            *found = nullptr;
            m_HasEmptySlots = true;
        }
        else
            m_Users.erase(found);
    }

    void Clear()
    {
        if (m_Walks > 0)
        {
            std::fill(m_Users.begin(), m_Users.end(), nullptr);
            m_HasEmptySlots = !m_Users.empty();
        }
        else
            m_Users.clear();
    }

    /// tell(User&) for each user there at the start and not removed since.
    template <class Tell>
    void TellEach(Tell tell)
    {
        ++m_Walks;
        const size_t count = m_Users.size();
        for (size_t i = 0; i < count; ++i)
            if (User* user = m_Users[i])
                tell(*user);
        if (--m_Walks == 0 && m_HasEmptySlots)
        {
            m_Users.erase(std::remove(m_Users.begin(), m_Users.end(), nullptr), m_Users.end());
            m_HasEmptySlots = false;
        }
    }

    size_t GetCount() const
    {
        return static_cast<size_t>(std::count_if(m_Users.begin(), m_Users.end(), [](User* u) { return u != nullptr; }));
    }

private:
    std::vector<User*> m_Users;
    int m_Walks = 0;
    bool m_HasEmptySlots = false;
};
