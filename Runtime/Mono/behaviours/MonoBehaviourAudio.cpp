#include "Runtime/Mono/behaviours/MonoBehaviour.h"

#include "Runtime/player/modules/ModuleInterfaces.h"

// A script with "OnAudioFilterRead" is an audio filter: the audio module
// makes its filter and unit, which the behaviour owns. The unit runs only
// while the behaviour is in its managers (enabled and active).

void* MonoBehaviour::GetOrCreateAudioFilterUnit()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    bool made = false;
    if (m_AudioCustomFilter == nullptr)
    {
        if (GetMethod(kScriptMethodAudioFilterRead) == nullptr || !IsActive())
            return nullptr;
        m_AudioCustomFilter = audio->CreateCustomFilter(*this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
        made = true;
    }
    made = made || audio->GetExistingCustomFilterUnit(*m_AudioCustomFilter) == nullptr;
    void* unit = audio->GetCustomFilterUnit(*m_AudioCustomFilter);
    // A new unit starts bypassed.
    if (unit != nullptr && made)
        audio->SetUnitBypass(unit, !IsAddedToManager());
    return unit;
}

void* MonoBehaviour::GetExistingAudioFilterUnit() const
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr || m_AudioCustomFilter == nullptr)
        return nullptr;
    return audio->GetExistingCustomFilterUnit(*m_AudioCustomFilter);
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    if (void* unit = GetExistingAudioFilterUnit())
        GetIAudio()->SetUnitBypass(unit, bypass);
}

void MonoBehaviour::DestroyAudioFilter()
{
    if (m_AudioCustomFilter == nullptr)
        return;
    if (IAudio* audio = GetIAudio())
        audio->DestroyCustomFilter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;
}
