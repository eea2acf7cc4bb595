#pragma once
// A flare source on a game object: while enabled it holds a slot of the flare
// manager and keeps it in step with its transform and settings.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/flares/Flare.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"

struct MessageData;

class LensFlare : public Behaviour
{
    REGISTER_DERIVED_CLASS(LensFlare, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    LensFlare(MemoryLabel label, ObjectCreationMode mode);
    /// Gives the slot back.
    ~LensFlare() override;

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// The entry of the slot from the transform and the settings; nothing while unregistered.
    void UpdateFlare();
    void OnTransformChangedMessage(MessageData& data);

    // Script access; each setter refreshes the entry.
    void SetBrightness(float brightness);
    void SetFadeSpeed(float speed);
    void SetColor(const ColorRGBAf& color);
    void SetFlare(PPtr<Flare> flare);
    float GetBrightness() const { return m_Brightness; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    PPtr<Flare> GetFlare() const { return m_Flare; }
    /// -1 while not registered.
    int GetHandle() const { return m_Handle; }

    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    /// Layers 1 and 2 (transparent effects and ignore-raycast) never hide it.
    BitField m_IgnoreLayers = BitField{6};
    bool m_Directional = false;

    static void PostInitializeClass();

private:
    int m_Handle = -1;
};

template <class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    TRANSFER(m_Brightness);
    TRANSFER(m_FadeSpeed);
    TRANSFER(m_IgnoreLayers);
    TRANSFER(m_Directional);
}

void RegisterClass_LensFlare();
