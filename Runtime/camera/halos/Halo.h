#pragma once
// A glowing disc around a game object: while enabled it holds an entry of the
// scene's halo manager and keeps it at the transform's position. The halo
// layer component is kept for files that carry it and does nothing.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/serialize/TransferBase.h"

struct MessageData;

class Halo : public Behaviour
{
    REGISTER_DERIVED_CLASS(Halo, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Halo(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Halo() override;

    /// Grey (128, 128, 128, 255), size 5.
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// Position, colour, size and layer into the entry; nothing while unregistered.
    void UpdateHalo();
    void OnTransformChangedMessage(MessageData& data);
    /// 0 while not registered.
    int GetHandle() const { return m_Handle; }

    ColorRGBA32 m_Color = ColorRGBA32(128, 128, 128, 255);
    float m_Size = 5.0f;

    static void PostInitializeClass();

private:
    int m_Handle = 0;
};

template <class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_Size, "m_Size", 0x800);
}

class HaloLayer : public Behaviour
{
    REGISTER_DERIVED_CLASS(HaloLayer, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    HaloLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void JoinUpdateManager() override {}
    void LeaveUpdateManager() override {}
};

template <class TransferFunction>
void HaloLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_Halo();
void RegisterClass_HaloLayer();
