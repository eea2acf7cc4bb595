#pragma once
// The ear of the scene: its transform gives the kit listener's position,
// velocity and orientation. Sources measure their distance to the first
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

    /// Position, velocity (from the change of position) and orientation to kit listener 0.
    void UpdateAttributes();
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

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
