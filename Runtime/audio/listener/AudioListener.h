#pragma once
// The ear of the scene: its transform gives the kit listener's position,
// velocity and orientation, and the filters on its game object process the
// whole effects branch of the mix. Sources measure their distance to the first
// registered listener; with several, the last one updated sets the kit's.

#include "Runtime/audio/sources/AudioBehaviour.h"
#include "Runtime/core/math/Vector3f.h"

class AudioListener : public AudioBehaviour
{
    REGISTER_DERIVED_CLASS(AudioListener, AudioBehaviour)
    DECLARE_OBJECT_SERIALIZE()

    AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}
    ~AudioListener() override;

    void Update() override;
    void FixedUpdate() override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// The game object's filters, in component order, into the manager's FX_IgnoreVol group.
    void AttachFilters();
    /// Every built-in filter on the game object releases its unit.
    void ShutDown();
    void OnDidAddComponent(MessageData& data);
    static void InitializeClass();

    /// Position, velocity (from the change of position) and orientation to kit listener 0.
    void UpdateAttributes();
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    /// 0 auto, 1 fixed, 2 dynamic; stored unchecked.
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }

private:
    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    int m_VelocityUpdateMode = 0;
};

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_AudioListener();
