#pragma once
// A settings manager made from code and put into its slot for the length of
// a test, so the engine's getters find it; the slot's earlier manager
// comes back at the end.

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

template <class T>
class ManagerInSlot
{
public:
    explicit ManagerInSlot(int slot) : m_Slot(slot), m_Previous(GetManagerFromSlot(slot))
    {
        SetManagerInSlot(slot, m_Manager.get());
    }
    ~ManagerInSlot() { SetManagerInSlot(m_Slot, m_Previous); }
    ManagerInSlot(const ManagerInSlot&) = delete;
    ManagerInSlot& operator=(const ManagerInSlot&) = delete;

    T* operator->() const { return m_Manager.get(); }

private:
    ManagerScope<T> m_Manager;
    int m_Slot;
    GameManager* m_Previous;
};
