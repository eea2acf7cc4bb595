#pragma once
// An object the tree renderer makes and frees itself (meshes, materials,
// the images' texture and camera). At the engine's end every listed object
// goes first, which may come before the terrain's renderers: the holder
// frees its object only while the object system still lists it.

#include "Runtime/objects/model/Object.h"

template <class T>
class OwnedObject
{
public:
    OwnedObject() = default;
    ~OwnedObject() { Destroy(); }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;

    /// The old object freed first; null holds nothing.
    void Reset(T* object)
    {
        Destroy();
        m_Object = object;
        m_InstanceID = object != nullptr ? object->GetInstanceID() : 0;
    }
    /// Frees the object if it is still listed; either way the holder is empty after.
    void Destroy()
    {
        if (m_Object != nullptr && Object::FindObjectByInstanceID(m_InstanceID) == m_Object)
            DestroyObjectAndFree(m_Object);
        m_Object = nullptr;
        m_InstanceID = 0;
    }
    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }

private:
    T* m_Object = nullptr;
    int m_InstanceID = 0;
};
