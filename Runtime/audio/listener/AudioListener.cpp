/*
 * Feeds a game object's position, velocity and axes to the kit through the audio manager, and puts
 * that object's filters on the manager's effects group. Joining records the starting position,
 * registers the listener and attaches the filters; after that the manager's per-frame or fixed
 * pass drives UpdateAttributes, as the velocity mode decides. The manager keeps a plain pointer to
 * the listener, so leaving and destruction both take it off the list.
 */
#include "Runtime/audio/listener/AudioListener.h"

#include "Runtime/audio/filters/AudioFilter.h"
#include "Runtime/audio/filters/FilterUnits.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/managers/TimeManager.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(AudioListener, &AudioListener::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

namespace
{
AudioKit::Vector Direction(const Vector3f& v)
{
    const float length = Magnitude(v);
    // A vector too short to normalise gives zero instead of a division by almost nothing.
    if (length <= 0.00001f)
        return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}
} // namespace

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(this);
}

void AudioListener::JoinUpdateManager()
{
    // Seeds the position so that the first velocity is not a jump from the origin: an object at x
    // = 100 with a 0.02 s step would otherwise report 5000 units per second.
    if (Transform* transform = GetGameObject().GetTransformPtr())
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(this);
    AttachFilters();
}

void AudioListener::InitializeClass()
{
    RegisterMessageHandler<AudioListener, &AudioListener::OnDidAddComponent>(kOnDidAddComponent, ClassID(Component));
}

void AudioListener::OnDidAddComponent(MessageData&)
{
    AttachFilters();
}

void AudioListener::AttachFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !manager->HasSystem() || GetGameObjectPtr() == nullptr)
        return;
    std::vector<FilterUnit> units;
    CollectFilterUnits(GetGameObject(), kMakeFilterUnits, units);
    for (const FilterUnit& unit : units)
    {
        // Each unit is detached before it is added again, so repeated calls, one per added
        // component, do not stack it twice.
        unit.unit->Remove();
        manager->CheckKitResult(manager->GetFXIgnoreVolGroup()->AddEffect(unit.unit), "Failed to attach a filter: ");
    }
}

void AudioListener::ShutDown()
{
    if (GetGameObjectPtr() != nullptr)
        ReleaseFilterUnits(GetGameObject());
}

void AudioListener::LeaveUpdateManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(this);
}

void AudioListener::Update()
{
    // The resolved mode overwrites 0, so the walk up the parents is not repeated on later calls.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::ResolveVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::ResolveVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 1)
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    AudioManager* manager = GetAudioManagerPtr();
    Transform* transform = GetGameObject().GetTransformPtr();
    if (manager == nullptr || transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    // Moving 0.5 units with an inverse delta time of 50 gives 25 units per second; without a time
    // manager the velocity is zero.
    const Vector3f velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    const AudioKit::Vector up = Direction(transform->TransformDirection(Vector3f(0, 1, 0)));
    const AudioKit::Vector forward = Direction(transform->TransformDirection(Vector3f(0, 0, 1)));
    manager->UpdateListenerAttributes({position.x, position.y, position.z}, {velocity.x, velocity.y, velocity.z}, up,
                                      forward);
    m_LastPosition = position;
}
