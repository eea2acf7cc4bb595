#pragma once
// An object one owner makes for its own use and frees with itself (a
// terrain's base map, its pass materials, its detail atlas). Once it has an
// instance ID the object is also among the listed objects the engine's end
// destroys, in an order that knows nothing of owners, so the owner may
// outlive it: the owner frees it only while the table still lists it under
// its ID, or when it never had one (made off the main thread, not yet
// registered). The ID is kept beside the pointer because a freed object
// cannot be asked for its own.

#include "Runtime/objects/model/Object.h"

#include <utility>

template <class T>
class OwnedObject
{
public:
    OwnedObject() = default;
    ~OwnedObject() { Free(); }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    OwnedObject(OwnedObject&& other) noexcept : m_Object(other.m_Object), m_InstanceID(other.m_InstanceID)
    {
        other.m_Object = nullptr;
        other.m_InstanceID = 0;
    }
    OwnedObject& operator=(OwnedObject&& other) noexcept
    {
        if (this != &other)
        {
            Free();
            std::swap(m_Object, other.m_Object);
            std::swap(m_InstanceID, other.m_InstanceID);
        }
        return *this;
    }

    T* Get() const { return m_Object; }
    operator T*() const { return m_Object; }
    T* operator->() const { return m_Object; }

    /// Frees the object held (as Free does) and takes this one, with the
    /// instance ID it has now.
    void Reset(T* object)
    {
        if (object == m_Object)
            return;
        Free();
        m_Object = object;
        m_InstanceID = object != nullptr ? object->GetInstanceID() : 0;
    }
    /// Gives the held object its instance ID and remembers it: the one way an
    /// owned object made without an ID enters the table.
    void Register()
    {
        Object::AllocateInstanceID(m_Object);
        m_InstanceID = m_Object->GetInstanceID();
    }
    /// Destroys the object unless the engine already has; holds none after.
    void Free()
    {
        if (m_Object != nullptr && (m_InstanceID == 0 || Object::FindObjectByInstanceID(m_InstanceID) == m_Object))
            DestroyObjectAndFree(m_Object);
        m_Object = nullptr;
        m_InstanceID = 0;
    }

private:
    T* m_Object = nullptr;
    int m_InstanceID = 0;
};
