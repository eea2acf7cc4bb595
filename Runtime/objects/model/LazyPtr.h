#pragma once
// A one-word reference field resolved on first use: 0 is no object, an odd
// word is an instance ID with the low bit set (not yet looked up), an even
// word is the object's address. Resolving writes the pointer (or null) back,
// so a loaded scene only dereferences the references it uses. The word is
// pointer-sized; instance IDs stay 32-bit and are sign-extended into it.

#include "Runtime/objects/model/PPtr.h"

#include <cstdint>

template <class T>
class LazyPtr
{
public:
    LazyPtr() : m_Word(0) {}
    LazyPtr(T* object) : m_Word(reinterpret_cast<std::uintptr_t>(object)) {}

    /// An unresolved reference; 0 gives a null one.
    static LazyPtr FromInstanceID(int instanceID)
    {
        LazyPtr ptr;
        ptr.SetInstanceID(instanceID);
        return ptr;
    }

    /// Stores an unresolved reference to instanceID.
    void SetInstanceID(int instanceID)
    {
        m_Word = instanceID == 0 ? 0
                                 : (static_cast<std::uintptr_t>(static_cast<std::intptr_t>(instanceID)) | 1u);
    }

    LazyPtr& operator=(T* object)
    {
        m_Word = reinterpret_cast<std::uintptr_t>(object);
        return *this;
    }

    /// The object's ID whether resolved or not; 0 for none.
    int GetInstanceID() const
    {
        if (m_Word == 0 || (m_Word & 1u) != 0)
            return static_cast<int>(static_cast<std::intptr_t>(m_Word & ~std::uintptr_t(1)));
        return reinterpret_cast<T*>(m_Word)->GetInstanceID();
    }

    bool IsResolved() const { return (m_Word & 1u) == 0; }
    std::uintptr_t GetWord() const { return m_Word; }

    /// Looks the ID up when the word is odd and keeps the result.
    T* Resolve()
    {
        if ((m_Word & 1u) != 0)
            m_Word = reinterpret_cast<std::uintptr_t>(PPtr<T>::Deref(GetInstanceID()));
        return reinterpret_cast<T*>(m_Word);
    }

    operator T*() { return Resolve(); }
    T* operator->() { return Resolve(); }
    T& operator*() { return *Resolve(); }

    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }

    /// Serialized as a PPtr. A reference that was read, or whose ID the remap
    /// kind replaced, becomes unresolved again.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int instanceID = GetInstanceID();
        const int before = instanceID;
        transfer.TransferPPtr(instanceID, T::GetClassStringStatic());
        if (transfer.IsReading() || instanceID != before)
            SetInstanceID(instanceID & ~1);
    }

private:
    std::uintptr_t m_Word;
};
