/*
 * Plays a clip or a script filter on one main channel, with overlapping one-shots beside it, and
 * keeps their routing, settings and 3D state in step with the component's fields. Both play
 * methods set up the groups, create a channel, attach filters, apply settings and set the pause
 * state last. Sound runs from the dry group through the wet group, where the filters sit, or
 * around it when effects are bypassed. Update or FixedUpdate then moves the channels and drops
 * finished ones. A source with neither a main channel nor a shot left is removed from the audio
 * manager.
 */
#include "Runtime/audio/sources/AudioSource.h"

#include "Runtime/audio/filters/AudioFilter.h"
#include "Runtime/audio/filters/FilterUnits.h"
#include "Runtime/audio/filters/AudioLowPassFilter.h"
#include "Runtime/audio/listener/AudioListener.h"
#include "Runtime/audio/manager/AudioKitResult.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/scripting/AudioCustomFilter.h"
#include "Runtime/core/memory/KeptBlocks.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

IMPLEMENT_CLASS_WITH_CALLBACKS(AudioSource, &AudioSource::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

namespace
{
AudioKit::Vector ToKit(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

void SetSingleKey(AnimationCurve& curve, float value)
{
    const Keyframe key(0.0f, value);
    curve.Assign(&key, &key + 1);
}
} // namespace

// Main thread: sources play, finish and drop their shots there.
void* AudioSource::OneShot::operator new(size_t size)
{
    return KeptBlocksOf<OneShot, kKeptOneShots>().Allocate(size);
}

void AudioSource::OneShot::operator delete(void* storage, size_t size)
{
    // Must name the same type and count as operator new, since these choose the block store the
    // storage came from.
    KeptBlocksOf<OneShot, kKeptOneShots>().Free(storage, size);
}

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    // The time axis is a fraction of the maximum distance, so this falls in a line from full gain
    // at the source to silence at m_MaxDistance.
    const Keyframe rolloff[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    m_RolloffCurve.Assign(rolloff, rolloff + 2);
    SetSingleKey(m_PanLevelCurve, 1.0f);
    SetSingleKey(m_SpreadCurve, 0.0f);
}

AudioSource::~AudioSource()
{
    for (OneShot* shot : m_OneShots)
        delete shot;
    m_OneShots.clear();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(this);
    ReleaseGroups();
}

void AudioSource::Reset()
{
    Super::Reset();
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan = 0.0f;
    m_RolloffMode = 0;
    m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_IgnoreListenerPause = false;
    // Emptied curves are filled again by the CheckConsistency call below, which holds the default
    // keys, so that call has to come last.
    m_RolloffCurve.Assign(nullptr, nullptr);
    m_PanLevelCurve.Assign(nullptr, nullptr);
    m_SpreadCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(0.0f, m_MinDistance);
    // Keeps the maximum off zero, since distances are divided by it: a minimum and maximum of 0
    // leave a maximum of 0.00001.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 0.00001f);
    if (m_RolloffCurve.GetKeyCount() == 0)
    {
        const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
        m_RolloffCurve.Assign(keys, keys + 2);
    }
    if (m_PanLevelCurve.GetKeyCount() == 0)
        SetSingleKey(m_PanLevelCurve, 1.0f);
    if (m_SpreadCurve.GetKeyCount() == 0)
        SetSingleKey(m_SpreadCurve, 0.0f);
    for (AnimationCurve* curve : {&m_RolloffCurve, &m_PanLevelCurve, &m_SpreadCurve})
        if (curve->GetKeyCount() == 1)
        {
            // A single key stands for a constant and is held to 0..1; spread is stored as a
            // fraction of 360 degrees, so it fits the same range. Curves with more keys are left
            // alone here and their results are clamped when they are sampled.
            curve->GetKey(0).value = std::clamp(curve->GetKey(0).value, 0.0f, 1.0f);
            // The key was changed through a reference, behind the curve's back, so its cached
            // state has to be dropped.
            curve->InvalidateCache();
        }
}

void AudioSource::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (IsActive())
        SetupGroups();
    // The shots a source plays at once are listed at load, and the first
    // source loaded makes the records of as many shots as are kept: a ride's
    // first overlapping shots took the list's growths and new records in its
    // steady frames.
    m_OneShots.reserve(kOneShotsListedAtLoad);
    static bool recordsMade = false;
    if (!recordsMade)
    {
        recordsMade = true;
        KeptBlocksOf<OneShot, kKeptOneShots>().Reserve(kKeptOneShots);
    }
    ApplySettings();
    // Velocity without a rigidbody is measured from m_LastPosition. A source waking at x = 100
    // with a last position of 0 would otherwise seem to cross 100 units in its first step.
    if (IsActive() && (mode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad)))
        if (Transform* transform = GetGameObject().GetTransformPtr())
            m_LastPosition = transform->GetPosition();
    Super::AwakeAfterLoad(mode);
}

void AudioSource::JoinUpdateManager()
{
    // The IsPlaying test keeps a source that is already sounding from being restarted when it
    // joins again.
    if (m_PlayOnAwake && IsGameRunning() && !IsPlaying() && IsActive() && GetEnabled())
        Play(0.0);
}

void AudioSource::LeaveUpdateManager()
{
    // One-shots are stopped too, so nothing of this source sounds on after it leaves.
    Stop(true);
}

void AudioSource::Deactivate(int operation)
{
    Super::Deactivate(operation);
    // With operation 1 the groups stay; otherwise they go, and the next SetupGroups makes new
    // ones.
    if (operation != 1)
        ReleaseGroups();
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip.Resolve();
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // A null clip counts as id 0. Setting the clip already held returns here and does not cut off
    // what is playing.
    if (m_AudioClip.GetInstanceID() == (clip != nullptr ? clip->GetInstanceID() : 0))
        return;
    // Ends the one-shots as well as the main channel, although each shot keeps a clip reference of
    // its own.
    Stop(true);
    m_AudioClip = clip;
}

// --- playing ----------------------------------------------------------------

void AudioSource::Play(double start)
{
    // Either resumes a paused main channel in place or replaces it with a new one; one-shots keep
    // sounding in both cases. Without a clip, the first script filter on the object becomes the
    // sound.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || !manager->HasSystem())
        return;
    if (!GetEnabled() || !IsActive())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    AudioClip* clip = GetAudioClip();
    // Leaves before the current channel is stopped, so a clip that is not ready does not silence
    // the old sound.
    if (clip != nullptr && !clip->ReadyToPlay())
        return;
    const bool listenerPaused = manager->GetPause() && !m_IgnoreListenerPause;
    if (!m_Channel.IsNull())
    {
        m_Channel.SetChannelGroup(m_DryGroup);
        bool paused = false;
        // A paused channel goes on from its present position: it is neither recreated nor moved to
        // m_StartPosition.
        if (m_Channel.GetPaused(&paused) == AudioKit::kResultOK && paused)
        {
            ApplySettings();
            m_Channel.SetPaused(listenerPaused);
            if (clip != nullptr)
                m_Channel.SetMode(clip->Is3D() ? AudioKit::kMode3D : AudioKit::kMode2D);
            manager->MoveSourceToList(this, listenerPaused);
            return;
        }
        // With no one-shots left this also detaches the filters and removes the source from the
        // manager; AttachFilters and MoveSourceToList below put both back.
        Stop(false);
    }
    if (clip != nullptr)
        m_Channel = clip->CreateChannel(this);
    else
    {
        std::vector<FilterUnit> units;
        if (GetGameObjectPtr() != nullptr)
            CollectFilterUnits(GetGameObject(), kMakeFilterUnits, units);
        // A built-in filter has no sound of its own: the first script filter plays.
        auto played = std::find_if(units.begin(), units.end(), [](const FilterUnit& u) { return u.scriptFilter != nullptr; });
        if (played == units.end())
        {
            ErrorStringObject(std::string("Only custom filters can be played. Please add a custom filter or an "
                                          "audioclip to the audiosource (") +
                                  (GetGameObjectPtr() != nullptr ? GetGameObject().GetName() : "") + ").",
                              GetInstanceID());
            return;
        }
        m_PlayedFilter = played->scriptFilter;
        // Remembered so that AttachFilters skips this unit. It is about to feed the main channel,
        // and adding it to the wet group would take it away from there.
        m_PlayedUnit = played->unit;
        m_PlayedFilter->SetPlayingSource(this);
        // The unit may still sit in the wet group from an earlier AttachFilters, so it is taken
        // out before it is played as a sound.
        m_PlayedUnit->Remove();
        CheckKit(manager->GetSystem()->PlayEffect(m_PlayedUnit, true, &m_Channel), "Failed to play a script filter: ",
                 GetInstanceID());
        m_Channel.SetMode(AudioKit::kMode3D);
    }
    if (m_Channel.IsNull())
        return;
    m_Channel.SetChannelGroup(m_DryGroup);
    AttachFilters();
    // The plain pointer, with bit 0 clear, is how FromChannel tells the main channel from a
    // one-shot.
    m_Channel.SetUserData(this);
    ApplySettings();
    if (GameObject* gameObject = GetGameObjectPtr())
        UpdateChannel3D(m_Channel, *gameObject, MakeUpdatePass());
    // The start position is in samples and is kept by SetTime and SetTimeSamples, so a seek made
    // before Play takes effect here.
    m_Channel.SetPosition(m_StartPosition, AudioKit::kTimeUnitPCM);
    manager->ScheduleSource(this, start);
    m_Paused = false;
    // Comes after routing, settings, position and schedule are in place. Under a listener pause
    // the channel stays held, and the same flag picks the manager's list.
    m_Channel.SetPaused(listenerPaused);
    manager->MoveSourceToList(this, listenerPaused);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || !manager->HasSystem())
        return;
    if (!GetEnabled() || !IsActive())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    // The record belongs to this function until it is pushed to m_OneShots, which is why the
    // null-channel branch below deletes it.
    OneShot* shot = new OneShot{clip.CreateChannel(this), PPtr<AudioClip>(&clip), volumeScale, this};
    AttachFilters();
    if (shot->channel.IsNull())
    {
        delete shot;
        return;
    }
    // Bit 0 marks a one-shot record; the main channel holds the source itself.
    shot->channel.SetUserData(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1));
    if (m_DryGroup != nullptr)
        shot->channel.SetChannelGroup(m_DryGroup);
    // Gives the shot its place before it is heard; no velocity is passed until UpdateChannels
    // first reaches it.
    if (Transform* transform = GetGameObject().GetTransformPtr())
    {
        const AudioKit::Vector position = ToKit(transform->GetPosition());
        shot->channel.Set3DAttributes(&position, nullptr);
    }
    // Must come before ApplySettings, which finds shots only through this list; otherwise the new
    // shot would miss its volume scale, pitch and the other settings.
    m_OneShots.push_back(shot);
    ApplySettings();
    const bool listenerPaused = manager->GetPause() && !m_IgnoreListenerPause;
    shot->channel.SetPaused(listenerPaused);
    manager->MoveSourceToList(this, listenerPaused);
}

// Ends the main channel and, on request, the one-shots. It can be called with nothing playing: the
// handle is then already null and the shot list empty.
void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = m_HasScheduledEnd = false;
    m_Channel.Stop();
    m_Channel = AudioKit::Channel();
    ReleasePlayedUnit();
    if (stopOneShots)
    {
        for (OneShot* shot : m_OneShots)
        {
            // The channel's user data points at the record, so the channel is stopped before the
            // record is deleted.
            shot->channel.Stop();
            delete shot;
        }
        m_OneShots.clear();
    }
    // Remaining one-shots still run through the filters and need updates, so the filters and the
    // manager's entry stay until the last shot is gone.
    if (m_OneShots.empty())
    {
        DetachFilters();
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveSource(this);
    }
}

void AudioSource::InitializeClass()
{
    RegisterMessageHandler<AudioSource, &AudioSource::OnDidAddComponent>(kOnDidAddComponent, ClassID(Component));
}

void AudioSource::OnDidAddComponent(MessageData&)
{
    // Runs the whole attach again, so a filter added while the source exists joins the wet group
    // without waiting for the next play.
    AttachFilters();
}

void AudioSource::AttachFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Before SetupGroups has made the wet group there is nothing to attach to; Play and
    // PlayOneShot call SetupGroups first for this reason.
    if (m_WetGroup == nullptr || manager == nullptr || !manager->HasSystem() || GetGameObjectPtr() == nullptr)
        return;
    std::vector<FilterUnit> units;
    CollectFilterUnits(GetGameObject(), kMakeFilterUnits, units);
    for (const FilterUnit& unit : units)
    {
        if (unit.unit == m_PlayedUnit)
            continue;
        // Each unit is taken out before it is added, so repeated calls rebuild the chain instead
        // of adding a unit twice.
        unit.unit->Remove();
        CheckKit(m_WetGroup->AddEffect(unit.unit), "Failed to attach a filter: ", GetInstanceID());
    }
}

void AudioSource::DetachFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !manager->HasSystem() || GetGameObjectPtr() == nullptr)
        return;
    std::vector<FilterUnit> units;
    // Asks with kExistingFilterUnits, not kMakeFilterUnits as in AttachFilters: a unit that was
    // never made has nothing to detach.
    CollectFilterUnits(GetGameObject(), kExistingFilterUnits, units);
    for (const FilterUnit& unit : units)
        CheckKit(unit.unit->Remove(), "Failed to detach a filter: ", GetInstanceID());
}

void AudioSource::ReleasePlayedUnit()
{
    // Null whenever the main channel plays a clip, so Stop and OnChannelFinished can call this
    // without checking.
    if (m_PlayedFilter == nullptr)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    if (m_PlayedUnit != nullptr && manager != nullptr && manager->HasSystem())
        m_PlayedUnit->Remove();
    // The links are cleared even when the kit's system is gone and Remove was skipped, so the
    // filter does not go on naming this source.
    m_PlayedFilter->SetPlayingSource(nullptr);
    m_PlayedFilter = nullptr;
    m_PlayedUnit = nullptr;
}

void AudioSource::Pause()
{
    // Covers the main channel only; one-shots play on. The flag also makes
    // ResumeAfterListenerPause leave the channel paused.
    m_Paused = true;
    if (!m_Channel.IsNull())
        m_Channel.SetPaused(true);
}

bool AudioSource::IsPlaying()
{
    if (m_Channel.IsNull())
        return false;
    bool playing = false;
    if (m_Channel.IsPlaying(&playing) != AudioKit::kResultOK)
        return false;
    // Unless Pause was called, a channel that still answers counts as playing, so a source held
    // only by the listener's pause reports true.
    if (!m_Paused)
        return true;
    bool paused = false;
    // After Pause the kit's own state decides, because the channel may have been resumed since.
    m_Channel.GetPaused(&paused);
    return playing && !paused;
}

void AudioSource::ResumeAfterListenerPause(uint64_t pausedFor)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!m_Channel.IsNull())
    {
        // Scheduled times are absolute clock values, so they move later by the length of the
        // pause. A start at 96000 with a pause of 48000 becomes 144000. A clock of 0 is taken as
        // no delay and left alone.
        if (m_HasScheduledStart)
        {
            uint64_t clock = 0;
            if (m_Channel.GetDelay(AudioKit::kDelayStartAtClock, &clock) == AudioKit::kResultOK && clock != 0)
                m_Channel.SetDelay(AudioKit::kDelayStartAtClock, clock + pausedFor);
        }
        if (m_HasScheduledEnd)
        {
            uint64_t clock = 0;
            if (m_Channel.GetDelay(AudioKit::kDelayEndAtClock, &clock) == AudioKit::kResultOK && clock != 0)
                m_Channel.SetDelay(AudioKit::kDelayEndAtClock, clock + pausedFor);
        }
        // A pause asked for on the source itself outlasts the listener's pause.
        if (!m_Paused)
            m_Channel.SetPaused(false);
    }
    if (manager != nullptr)
        manager->MoveSourceToList(this, m_Paused);
}

void AudioSource::SetOneShotsPaused(bool listenerPaused)
{
    AudioManager* manager = GetAudioManagerPtr();
    // A request to pause counts only while the manager is paused and this source does not ignore
    // it; a request to resume goes through unconditionally.
    const bool paused = listenerPaused && manager != nullptr && manager->GetPause() && !m_IgnoreListenerPause;
    for (OneShot* shot : m_OneShots)
        shot->channel.SetPaused(paused);
}

void AudioSource::SetScheduledStartClock(uint64_t clock)
{
    // Takes an absolute clock as it stands, without the pause offset that the time-based setters
    // add. The flag is set only if the kit accepts the delay.
    if (m_Channel.SetDelay(AudioKit::kDelayStartAtClock, clock) == AudioKit::kResultOK)
        m_HasScheduledStart = true;
}

void AudioSource::SetScheduledStartTime(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_Channel.IsNull() || manager == nullptr)
        return;
    m_HasScheduledStart = true;
    // Turns seconds into output samples and adds the manager's pause offset. At 48000 samples a
    // second, a time of 2.5 gives 120000; with an offset of 24000 the channel starts at 144000.
    m_Channel.SetDelay(AudioKit::kDelayStartAtClock,
                       static_cast<uint64_t>(manager->GetOutputRate() * time) + manager->GetPauseOffset());
}

void AudioSource::SetScheduledEndTime(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_Channel.IsNull() || manager == nullptr)
        return;
    m_HasScheduledEnd = true;
    // Same conversion as the start time, so both ends of a scheduled stretch lie on one clock.
    m_Channel.SetDelay(AudioKit::kDelayEndAtClock,
                       static_cast<uint64_t>(manager->GetOutputRate() * time) + manager->GetPauseOffset());
}

AudioSource* AudioSource::FromChannel(AudioKit::Channel channel)
{
    void* data = nullptr;
    if (channel.GetUserData(&data) != AudioKit::kResultOK || data == nullptr)
        return nullptr;
    const uintptr_t bits = reinterpret_cast<uintptr_t>(data);
    // Both kinds of object hold pointers and are aligned, so bit 0 of a real address is free to
    // serve as the mark. A value of 0x1001 means the record at 0x1000, whose source field leads
    // back here.
    if (bits & 1)
        return reinterpret_cast<OneShot*>(bits & ~uintptr_t(1))->source;
    return static_cast<AudioSource*>(data);
}

void AudioSource::OnChannelFinished(AudioKit::Channel channel)
{
    // Handles are compared by value: the main channel is tried first, then the shots. A channel
    // that matches neither changes nothing but the final check.
    if (channel == m_Channel)
    {
        m_HasScheduledStart = m_HasScheduledEnd = false;
        m_Channel.Stop();
        m_Channel = AudioKit::Channel();
        ReleasePlayedUnit();
    }
    else
    {
        for (auto it = m_OneShots.begin(); it != m_OneShots.end(); ++it)
            if ((*it)->channel == channel)
            {
                (*it)->channel.Stop();
                delete *it;
                // Erasing invalidates the iterator, so the loop must end here; a channel belongs
                // to one shot at most.
                m_OneShots.erase(it);
                break;
            }
    }
    if (m_Channel.IsNull() && m_OneShots.empty())
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveSource(this);
}

void AudioSource::ShutDown()
{
    // The order matters: sounds stop first, then the filter units they ran through are released,
    // then the groups that held those units.
    Stop(true);
    if (GetGameObjectPtr() != nullptr)
        ReleaseFilterUnits(GetGameObject());
    ReleaseGroups();
}

void AudioSource::ReleaseGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->HasSystem())
    {
        if (m_DryGroup != nullptr)
            CheckKit(m_DryGroup->Release(), "Failed to release the dry group: ", GetInstanceID());
        if (m_WetGroup != nullptr)
            CheckKit(m_WetGroup->Release(), "Failed to release the wet group: ", GetInstanceID());
    }
    // Cleared even when the system is gone and Release was skipped, so SetupGroups makes fresh
    // groups rather than using dead pointers.
    m_DryGroup = m_WetGroup = nullptr;
}

// --- settings ---------------------------------------------------------------

void AudioSource::SetupGroups()
{
    // Makes whichever group is missing and then redoes the routing, so it serves both for creation
    // and for any change of a bypass flag.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !manager->HasSystem())
        return;
    AudioKit::System* system = manager->GetSystem();
    if (m_DryGroup == nullptr)
        CheckKit(system->CreateChannelGroup("Dry Group", &m_DryGroup), "Failed to create a channel group: ", GetInstanceID());
    if (m_WetGroup == nullptr)
        CheckKit(system->CreateChannelGroup("Wet Group", &m_WetGroup), "Failed to create a channel group: ", GetInstanceID());
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;
    // The listener flags choose the parent group, so changing either one means attaching the
    // groups again.
    AudioKit::ChannelGroup* parent = manager->GetChannelGroup(m_BypassListenerEffects, m_IgnoreListenerVolume);
    // Normally dry feeds wet and wet feeds the parent. With effects bypassed dry feeds the parent
    // directly and the wet group gets nothing from it.
    if (m_BypassEffects)
        CheckKit(parent->AddGroup(m_DryGroup), "Failed to attach a channel group: ", GetInstanceID());
    else
    {
        CheckKit(m_WetGroup->AddGroup(m_DryGroup), "Failed to attach a channel group: ", GetInstanceID());
        CheckKit(parent->AddGroup(m_WetGroup), "Failed to attach a channel group: ", GetInstanceID());
    }
    if (GetGameObjectPtr() != nullptr)
    {
        std::vector<AudioFilter*> filters;
        AudioFilter::FindFilters(GetGameObject(), filters);
        for (AudioFilter* filter : filters)
            if (AudioKit::Effect* unit = filter->GetUnit())
                unit->SetActive(!m_BypassEffects);
    }
    const int room = m_BypassReverbZones ? -10000 : 0;
    // Reverb is set on channels, not on the groups, so a new channel needs this run again.
    // ApplySettings does that once the channel is held or listed.
    m_Channel.SetReverbProperties(0, room);
    for (OneShot* shot : m_OneShots)
        shot->channel.SetReverbProperties(0, room);
}

void AudioSource::ApplyToChannels(void (*apply)(AudioSource&, AudioKit::Channel, float), float)
{
    // The main channel has no scale of its own and gets 1; each shot passes the volumeScale it was
    // played with.
    if (!m_Channel.IsNull())
        apply(*this, m_Channel, 1.0f);
    for (OneShot* shot : m_OneShots)
        apply(*this, shot->channel, shot->volumeScale);
}

namespace
{
void ApplyPitch(AudioSource& source, AudioKit::Channel channel, float)
{
    AudioKit::Sound* sound = nullptr;
    float frequency = 0.0f;
    // A channel without a sound, such as one playing a script filter, has no default frequency and
    // keeps its own.
    if (channel.GetCurrentSound(&sound) != AudioKit::kResultOK || sound == nullptr ||
        sound->GetDefaults(&frequency, nullptr, nullptr, nullptr) != AudioKit::kResultOK)
        return;
    // Starts from the sound's default frequency, not the channel's current one, so repeated calls
    // do not add up. A 44100 sound at pitch 1.5 plays at 66150.
    channel.SetFrequency(frequency * source.GetPitch());
}
} // namespace

void AudioSource::ApplySettings()
{
    ApplyToChannels([](AudioSource&, AudioKit::Channel c, float) { c.Set3DConeSettings(360.0f, 360.0f, 1.0f); });
    SetupGroups();
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float) { c.Set3DDopplerLevel(s.m_DopplerLevel); });
    ApplyToChannels(&ApplyPitch);
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float) { c.SetPriority(s.m_Priority); });
    ApplyToChannels(
        [](AudioSource& s, AudioKit::Channel c, float) { c.Set3DMinMaxDistance(s.m_MinDistance, s.m_MaxDistance); });
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float) { c.SetPan(s.m_Pan); });
    // Shots scale the source's volume: volume 0.5 with a scale of 0.4 gives 0.2.
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float scale) { c.SetVolume(s.m_Volume * scale); });
    if (!m_Channel.IsNull())
        m_Channel.SetMode(m_Loop ? AudioKit::kModeLoopNormal : AudioKit::kModeLoopOff);
    // Shots never loop, even when m_Loop is set, so each one ends and its record can be dropped.
    for (OneShot* shot : m_OneShots)
        shot->channel.SetMode(AudioKit::kModeLoopOff);
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float) { c.SetMute(s.m_Mute); });
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && !m_Channel.IsNull())
        m_Channel.SetMode(clip->Is3D() ? AudioKit::kMode3D : AudioKit::kMode2D);
}

void AudioSource::SetVolume(float volume)
{
    // The channels already play at the volume kept (every play applies it):
    // a script that sets the same volume each frame costs no kit call.
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    if (clamped == m_Volume)
        return;
    m_Volume = clamped;
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float scale) { c.SetVolume(s.m_Volume * scale); });
}

void AudioSource::SetPitch(float pitch, bool fromScript)
{
    // An infinite or NaN pitch would be multiplied into the channel frequency, so it is refused
    // and the old pitch stays. The flag only picks the kind of message.
    if (std::isinf(pitch))
    {
        if (fromScript)
            WarningStringObject("Attempt to set pitch to infinite value from script ignored!", GetInstanceID());
        else
            ErrorString("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
        return;
    }
    if (std::isnan(pitch))
    {
        if (fromScript)
            WarningStringObject("Attempt to set pitch to NaN value from script ignored!", GetInstanceID());
        else
            ErrorString("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!");
        return;
    }
    m_Pitch = pitch;
    if (GetAudioClip() != nullptr && !m_Channel.IsNull())
        ApplyPitch(*this, m_Channel, 1.0f);
    for (OneShot* shot : m_OneShots)
        ApplyPitch(*this, shot->channel, 1.0f);
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (!m_Channel.IsNull())
        m_Channel.SetMode(loop ? AudioKit::kModeLoopNormal : AudioKit::kModeLoopOff);
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float) { c.SetMute(s.m_Mute); });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float) { c.SetPriority(s.m_Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float) { c.Set3DDopplerLevel(s.m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(0.0f, distance);
    // A minimum raised past the maximum pushes the maximum up: minimum 600 with maximum 500 makes
    // both 600.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    ApplyToChannels(
        [](AudioSource& s, AudioKit::Channel c, float) { c.Set3DMinMaxDistance(s.m_MinDistance, s.m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    // Here the minimum wins instead: asking for 0.5 with a minimum of 1 gives 1.
    m_MaxDistance = std::max(distance, m_MinDistance);
    ApplyToChannels(
        [](AudioSource& s, AudioKit::Channel c, float) { c.Set3DMinMaxDistance(s.m_MinDistance, s.m_MaxDistance); });
}

void AudioSource::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    ApplyToChannels([](AudioSource& s, AudioKit::Channel c, float) { c.SetPan(s.m_Pan); });
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    // Routing is redone at once, so the change is heard on sounds already playing.
    SetupGroups();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    SetupGroups();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    // Unlike the bypass setters, an unchanged value returns early and saves the regrouping.
    if (ignore == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = ignore;
    SetupGroups();
}

void AudioSource::SetPanLevel(float level)
{
    // Replaces the whole curve with one key, so any distance curve set before is lost. Channels
    // pick the new level up at their next 3D update.
    SetSingleKey(m_PanLevelCurve, std::clamp(level, 0.0f, 1.0f));
}

void AudioSource::SetSpread(float spread)
{
    // Stored as a fraction of a full circle: 90 degrees becomes 0.25, and GetSpread multiplies by
    // 360 to return 90.
    SetSingleKey(m_SpreadCurve, std::clamp(spread, 0.0f, 360.0f) / 360.0f);
}

// --- time -------------------------------------------------------------------

float AudioSource::GetPanLevel() const
{
    // Reads the first key only, so for a curve with several keys this is not the level at the
    // current distance.
    return m_PanLevelCurve.GetKeyCount() > 0 ? m_PanLevelCurve.GetKey(0).value : 0.0f;
}

float AudioSource::GetSpread() const
{
    return m_SpreadCurve.GetKeyCount() > 0 ? m_SpreadCurve.GetKey(0).value * 360.0f : 0.0f;
}

void AudioSource::GetOutputData(float* out, int count, int channel)
{
    if (!AudioManager::CheckSamplesRead(count, "AudioSource.GetOutputData", GetInstanceID()))
        return;
    // Without a channel the caller gets silence rather than old buffer contents. A refused count
    // returns above and leaves the buffer untouched.
    std::fill(out, out + count, 0.0f);
    if (!m_Channel.IsNull())
        CheckKit(m_Channel.GetWaveData(out, count, channel), "AudioSource.GetOutputData failed: ", GetInstanceID());
}

void AudioSource::GetSpectrumData(float* out, int count, int channel, int window)
{
    if (!AudioManager::CheckSamplesRead(count, "AudioSource.GetSpectrumData", GetInstanceID()))
        return;
    std::fill(out, out + count, 0.0f);
    if (!m_Channel.IsNull())
        CheckKit(m_Channel.GetSpectrum(out, count, channel, window), "AudioSource.GetSpectrumData failed: ",
                 GetInstanceID());
}

float AudioSource::GetTime()
{
    unsigned ms = 0;
    if (!m_Channel.IsNull() && m_Channel.GetPosition(&ms, AudioKit::kTimeUnitMS) == AudioKit::kResultOK)
        return ms / 1000.0f;
    AudioClip* clip = GetAudioClip();
    // With no position from a channel, the answer is where the next play would start: 22050
    // samples at 44100 give 0.5 seconds.
    if (clip != nullptr && clip->GetFrequency() > 0)
        return static_cast<float>(m_StartPosition) / clip->GetFrequency();
    return 0.0f;
}

void AudioSource::SetTime(float seconds)
{
    if (!m_Channel.IsNull())
        m_Channel.SetPosition(static_cast<unsigned>(seconds * 1000.0f), AudioKit::kTimeUnitMS);
    AudioClip* clip = GetAudioClip();
    // The live channel is moved in milliseconds, while the start position is kept in samples of
    // the clip. For 1.5 seconds at 44100 these are 1500 and 66150. Without a clip there is no rate
    // to convert with, so it becomes 0.
    m_StartPosition = clip != nullptr ? static_cast<unsigned>(seconds * clip->GetFrequency()) : 0;
}

unsigned AudioSource::GetTimeSamples()
{
    unsigned samples = 0;
    if (!m_Channel.IsNull() && m_Channel.GetPosition(&samples, AudioKit::kTimeUnitPCM) == AudioKit::kResultOK)
        return samples;
    return m_StartPosition;
}

void AudioSource::SetTimeSamples(unsigned samples)
{
    if (!m_Channel.IsNull())
        m_Channel.SetPosition(samples, AudioKit::kTimeUnitPCM);
    // Kept even when a channel was moved, so later plays start from here too.
    m_StartPosition = samples;
}

// --- 3D ---------------------------------------------------------------------

float AudioSource::ComputeRolloff(float distance, float scale) const
{
    const float minimum = m_MinDistance;
    const float maximum = m_MaxDistance;
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
    case 0:
        // Only the stretch beyond the minimum is scaled. With minimum 1, scale 2 and distance 4,
        // the distance becomes 7 and the gain 1/7 instead of 1/4.
        if (distance > minimum && scale != 1.0f)
            distance = minimum + scale * (distance - minimum);
        gain = minimum / std::max(distance, 0.00001f);
        break;
    case 1:
        // Falls in a line: with minimum 0 and maximum 500, distance 125 gives 0.75. An equal
        // minimum and maximum would divide by zero, so the gain is then 1.
        gain = maximum - minimum > 0.0f ? (maximum - distance) / (maximum - minimum) : 1.0f;
        break;
    case 2:
        gain = maximum > 0.0f ? m_RolloffCurve.Evaluate(distance / maximum) : 1.0f;
        break;
    default:
        break;
    }
    // Modes 0 and 1 exceed 1 inside the minimum distance: mode 0 with minimum 1 and distance 0.5
    // gives 2, which is cut to 1.
    return std::clamp(gain, 0.0f, 1.0f);
}

float AudioSource::CurveAt(const AnimationCurve& curve, float t) const
{
    // A single key is a constant, whatever the distance.
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    const std::pair<float, float> range = curve.GetRange();
    // Past the maximum distance t exceeds 1; clamping to the key range holds the end value there.
    return curve.Evaluate(std::clamp(t, range.first, range.second));
}

AudioSource::UpdatePass AudioSource::MakeUpdatePass()
{
    // Gathered once and passed along, so the managers are not asked again for each channel.
    // Without an audio manager the listener keeps the struct's own default.
    UpdatePass pass;
    if (const TimeManager* time = GetTimeManagerPtr())
        pass.inverseDelta = time->GetInvDeltaTime();
    if (AudioManager* manager = GetAudioManagerPtr())
        pass.listener = manager->GetAudioListener();
    return pass;
}

Vector3f AudioSource::ChannelVelocity(GameObject& gameObject, const Vector3f& position, const UpdatePass& pass) const
{
    // A body's own velocity when the physics module can tell it; otherwise
    // the change of position per second.
    if (IPhysics* physics = GetIPhysics())
        if (Component* body = gameObject.FindComponentDerivedFrom(ClassID_Rigidbody))
            return physics->GetRigidbodyVelocity(*body);
    // Units per step times steps per second: a move of 0.5 at an inverse delta of 50 gives 25
    // units a second.
    return (position - m_LastPosition) * pass.inverseDelta;
}

bool AudioSource::UpdateChannel3D(AudioKit::Channel channel, GameObject& gameObject, const UpdatePass& pass)
{
    Transform* transform = gameObject.GetTransformPtr();
    // Returning true keeps the channel alive; false is kept for a handle the kit no longer knows,
    // which makes UpdateChannels drop a shot.
    if (transform == nullptr)
        return true;
    const Vector3f position = transform->GetPosition();
    const Vector3f velocity = ChannelVelocity(gameObject, position, pass);
    const AudioKit::Vector kitPosition = ToKit(position);
    const AudioKit::Vector kitVelocity = ToKit(velocity);
    if (channel.Set3DAttributes(&kitPosition, &kitVelocity) == AudioKit::kResultInvalidHandle)
        return false;
    // Without a listener there is no distance to measure, so pan level, spread and cutoff keep
    // their last values.
    if (pass.listener != nullptr)
    {
        const float distance = Magnitude(position - pass.listener->GetLastPosition());
        const float t = distance / m_MaxDistance;
        channel.Set3DPanLevel(std::clamp(CurveAt(m_PanLevelCurve, t), 0.0f, 1.0f));
        if (GetAudioClip() != nullptr)
            channel.Set3DSpread(std::clamp(360.0f * CurveAt(m_SpreadCurve, t), 0.0f, 360.0f));
        // A low-pass filter's own curve lowers its cutoff with distance.
        AudioLowPassFilter* lowPass =
            AudioLowPassFilter::CountLiving() > 0 ? gameObject.QueryComponent<AudioLowPassFilter>() : nullptr;
        // Needs at least two keys, so a constant curve leaves the cutoff alone. Curve value 0
        // gives 22000, 0.5 gives 11005 and 1 gives 10.
        if (lowPass != nullptr && lowPass->GetCustomCurve().GetKeyCount() >= 2)
            lowPass->SetCutoffFrequency(22000.0f - 21990.0f * CurveAt(lowPass->GetCustomCurve(), t));
    }
    m_LastPosition = position;
    return true;
}

void AudioSource::UpdateChannels()
{
    if (!GetEnabled() || !IsActive())
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const UpdatePass pass = MakeUpdatePass();
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot* shot = m_OneShots[i];
        bool playing = false;
        if (shot->channel.IsPlaying(&playing) == AudioKit::kResultOK && playing && UpdateChannel3D(shot->channel, *gameObject, pass))
        {
            ++i;
            continue;
        }
        shot->channel.Stop();
        delete shot;
        // The next shot slides into this index, so i is not advanced; advancing it would skip that
        // shot for this pass.
        m_OneShots.erase(m_OneShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!m_Channel.IsNull())
    {
        // A channel that answers is playing: one call tells both.
        bool paused = false;
        // An error here means the handle no longer leads to a channel, so it is replaced by a null
        // one and the schedule flags go with it. A paused channel is kept but not moved.
        if (m_Channel.GetPaused(&paused) != AudioKit::kResultOK)
        {
            m_Channel = AudioKit::Channel();
            m_HasScheduledStart = m_HasScheduledEnd = false;
        }
        else if (!paused)
            UpdateChannel3D(m_Channel, *gameObject, pass);
    }
    // Checked after both the shots and the main channel, since either one alone keeps the source
    // with the manager.
    if (m_Channel.IsNull() && m_OneShots.empty())
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveSource(this);
}

void AudioSource::Update()
{
    // Mode 0 means not yet decided. Whichever of Update and FixedUpdate runs first asks the
    // manager, and the answer is kept.
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::ResolveVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::ResolveVelocityUpdateMode(GetGameObject());
    // Mode 1 moves the channels here and mode 2 in Update, so a source is not moved by both.
    if (m_VelocityUpdateMode == 1)
        UpdateChannels();
}
