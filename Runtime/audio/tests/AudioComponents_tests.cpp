// The filter components and reverb zones over a real kit system (no sound
// output): what each pushes into its kit unit or reverb, where the units sit
// in the mix, and the preset rules; a source's overlapping one-shots.

#include "Runtime/audio/filters/AudioChorusFilter.h"
#include "Runtime/audio/filters/AudioDistortionFilter.h"
#include "Runtime/audio/filters/AudioEchoFilter.h"
#include "Runtime/audio/filters/AudioHighPassFilter.h"
#include "Runtime/audio/filters/AudioLowPassFilter.h"
#include "Runtime/audio/filters/AudioReverbFilter.h"
#include "Runtime/audio/listener/AudioListener.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/reverb/AudioReverbZone.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/audio/tests/SilentWav.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Fixture that gives each test a manager with a live kit system and the game objects it asks for.
// Tests take plain references to objects and components and free none of them; TearDown does that,
// so a reference must not outlive its test.
class AudioComponents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager goes into its slot before it awakes, and both come before a component is
        // added, since the components under test need a running kit system. If the assertion fails
        // the test body is skipped, but TearDown still runs, with a manager it can free.
        m_Manager = static_cast<AudioManager*>(CreateGameManagerFromCode(ClassID(AudioManager)));
        SetManagerInSlot(kAudioManagerSlot, m_Manager);
        m_Manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        ASSERT_TRUE(m_Manager->HasSystem());
    }

    void TearDown() override
    {
        // Objects go in reverse order of creation, while the manager is still in its slot, so
        // components that own kit units, groups or reverbs are destroyed before the system those
        // belong to.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        {
            GameObject& gameObject = **it;
            if (gameObject.IsActive())
                gameObject.Deactivate(0);
            gameObject.MarkBeingDestroyed();
            while (gameObject.GetComponentCount() > 0)
            {
                // Components are taken from the end, so removing one shifts no other index. The
                // pointer is fetched first because the object no longer lists the component once
                // it is removed, and each is off the list before it is freed.
                Component* component = gameObject.GetComponentPtrAtIndex(gameObject.GetComponentCount() - 1);
                gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
                DestroyObjectAndFree(component);
            }
            DestroyObjectAndFree(&gameObject);
        }
        m_Objects.clear();
        // The slot is emptied before the manager is freed, so a lookup during its destruction
        // cannot find a half-destroyed manager.
        SetManagerInSlot(kAudioManagerSlot, nullptr);
        DestroyObjectAndFree(m_Manager);
    }

    GameObject& MakeObject(const char* name)
    {
        GameObject* gameObject = CreateGameObjectWithTransform(name);
        m_Objects.push_back(gameObject);
        return *gameObject;
    }

    template <class T> T& Add(GameObject& gameObject)
    {
        // The cast is unchecked: it relies on the class ID passed in being T's own.
        return *static_cast<T*>(
            GetComponentServices().AddComponentUnchecked(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
    }

    static float Parameter(AudioKit::Effect* unit, int index)
    {
        // The check is a non-fatal one because a fatal gtest assertion cannot be used in a
        // function that returns a value. On failure the caller goes on with whatever value holds,
        // -1 if the kit left it alone.
        float value = -1.0f;
        EXPECT_EQ(unit->GetParameter(index, &value), AudioKit::kResultOK);
        return value;
    }

    AudioManager* m_Manager = nullptr;
    // In creation order, which TearDown walks backwards; the fixture owns these objects.
    std::vector<GameObject*> m_Objects;
};

// The object has neither a source nor a listener, so the units must exist and take parameters
// without a place in a mix.
TEST_F(AudioComponents, EachFilterPushesItsFieldsIntoItsUnit)
{
    GameObject& object = MakeObject("Filters");
    auto& lowPass = Add<AudioLowPassFilter>(object);
    lowPass.SetCutoffFrequency(1200.0f);
    lowPass.SetResonanceQ(2.0f);
    auto& highPass = Add<AudioHighPassFilter>(object);
    highPass.SetCutoffFrequency(300.0f);
    auto& echo = Add<AudioEchoFilter>(object);
    echo.SetDelay(120.0f);
    echo.SetDryMix(0.25f);
    echo.SetWetMix(0.75f);
    auto& distortion = Add<AudioDistortionFilter>(object);
    distortion.SetDistortionLevel(0.3f);
    auto& chorus = Add<AudioChorusFilter>(object);
    chorus.Set(AudioChorusFilter::kDepth, 0.4f);

    // The last row is a field the test never sets: the chorus delay must reach the unit with its
    // default of 40.
    const struct
    {
        AudioFilter& filter;
        int index;
        float expected;
    } cases[] = {
        {lowPass, AudioKit::kLowPassCutoff, 1200.0f},   {lowPass, AudioKit::kLowPassResonance, 2.0f},
        {highPass, AudioKit::kHighPassCutoff, 300.0f},  {echo, AudioKit::kEchoDelay, 120.0f},
        {echo, AudioKit::kEchoDryMix, 0.25f},           {echo, AudioKit::kEchoWetMix, 0.75f},
        {distortion, AudioKit::kDistortionLevel, 0.3f}, {chorus, AudioKit::kChorusDepth, 0.4f},
        {chorus, AudioKit::kChorusDelay, 40.0f},
    };
    for (const auto& c : cases)
    {
        // Fatal, because the next line calls through the unit.
        ASSERT_NE(c.filter.GetExistingUnit(), nullptr) << c.filter.GetOwnClassName();
        EXPECT_FLOAT_EQ(Parameter(c.filter.GetExistingUnit(), c.index), c.expected) << c.filter.GetOwnClassName();
    }

    // A script's echo delay is stored as given; the unit clamps what it gets.
    echo.SetDelay(20000.0f);
    // Three steps with one number: the field keeps 20000, the unit reports 5000, and the field
    // comes down to 5000 only when CheckConsistency runs.
    EXPECT_EQ(echo.GetDelay(), 20000.0f);
    EXPECT_EQ(Parameter(echo.GetExistingUnit(), AudioKit::kEchoDelay), 5000.0f);
    echo.CheckConsistency();
    EXPECT_EQ(echo.GetDelay(), 5000.0f);
}

// Two separate switches of a unit are told apart here: the filter's enabled state drives its
// bypass flag, while the source's bypass setting drives its active flag.
TEST_F(AudioComponents, ADisabledFilterStaysInTheChainBypassed)
{
    GameObject& object = MakeObject("Source");
    auto& source = Add<AudioSource>(object);
    auto& filter = Add<AudioDistortionFilter>(object);
    AudioKit::Effect* unit = filter.GetExistingUnit();
    ASSERT_NE(unit, nullptr);
    AudioKit::Effect* head = nullptr;
    ASSERT_NE(source.GetWetGroup(), nullptr);
    source.GetWetGroup()->GetHeadEffect(&head);
    EXPECT_EQ(head, unit) << "the added filter joins the source's wet group";

    bool bypass = false;
    filter.SetEnabled(false);
    unit->GetBypass(&bypass);
    EXPECT_TRUE(bypass);
    // The head is read again because bypassing must not take the unit out of the group; enabling
    // then has nothing to reattach.
    source.GetWetGroup()->GetHeadEffect(&head);
    EXPECT_EQ(head, unit);
    filter.SetEnabled(true);
    unit->GetBypass(&bypass);
    EXPECT_FALSE(bypass);

    // Bypassing the source's effects switches its filters' units off.
    bool active = true;
    source.SetBypassEffects(true);
    unit->GetActive(&active);
    EXPECT_FALSE(active);
    source.SetBypassEffects(false);
    unit->GetActive(&active);
    EXPECT_TRUE(active);
}

TEST_F(AudioComponents, TheListenersFiltersProcessTheEffectsBranch)
{
    GameObject& object = MakeObject("Ear");
    Add<AudioListener>(object);
    // The echo is added before the low-pass, so it is the one expected at the head of the group.
    auto& echo = Add<AudioEchoFilter>(object);
    Add<AudioLowPassFilter>(object);
    AudioKit::Effect* head = nullptr;
    m_Manager->GetFXIgnoreVolGroup()->GetHeadEffect(&head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head, echo.GetExistingUnit()) << "units attach in component order";
}

TEST_F(AudioComponents, AReverbFilterPresetOverwritesItsFields)
{
    GameObject& object = MakeObject("Hall");
    auto& reverb = Add<AudioReverbFilter>(object);
    reverb.SetReverbPreset(1);
    // With preset 1 in force the written -500 does not survive: field and unit both read -1000.
    // Under preset 27 the same write reaches the unit.
    reverb.Set(AudioReverbFilter::kRoom, -500.0f);
    EXPECT_EQ(reverb.Get(AudioReverbFilter::kRoom), -1000.0f);
    EXPECT_EQ(Parameter(reverb.GetExistingUnit(), AudioKit::kSfxRoom), -1000.0f);
    reverb.SetReverbPreset(27);
    reverb.Set(AudioReverbFilter::kRoom, -500.0f);
    EXPECT_EQ(Parameter(reverb.GetExistingUnit(), AudioKit::kSfxRoom), -500.0f);
}

TEST_F(AudioComponents, TheLowPassCurveStartsAtItsCutoff)
{
    GameObject& object = MakeObject("Muffled");
    auto& lowPass = Add<AudioLowPassFilter>(object);
    lowPass.Reset();
    lowPass.SetCutoffFrequency(11000.0f);
    lowPass.CheckConsistency();
    ASSERT_EQ(lowPass.GetCustomCurve().GetKeyCount(), 1);
    // The key holds a fraction, not hertz: 11000 / 22000 = 0.5.
    EXPECT_FLOAT_EQ(lowPass.GetCustomCurve().GetKey(0).value, 0.5f);
}

TEST_F(AudioComponents, AZoneSendsItsPresetUntilItIsUser)
{
    GameObject& object = MakeObject("Zone");
    auto& zone = Add<AudioReverbZone>(object);
    AudioKit::Reverb* reverb = zone.GetKitReverb();
    ASSERT_NE(reverb, nullptr);
    AudioKit::ReverbProperties sent;
    reverb->GetProperties(&sent);
    EXPECT_EQ(sent.room, -1000);
    EXPECT_FLOAT_EQ(sent.decayTime, 1.49f);

    zone.SetRoom(-3000);
    EXPECT_EQ(zone.GetRoom(), -3000);
    reverb->GetProperties(&sent);
    EXPECT_EQ(sent.room, -1000) << "preset 1 wins over the field";

    // Only the fields change with the preset; the kit hears it at the next application.
    zone.SetReverbPreset(27);
    EXPECT_EQ(zone.GetRoom(), -3000);
    reverb->GetProperties(&sent);
    EXPECT_EQ(sent.room, -1000);
    // This write is the next application: the kit goes from -1000 straight to -2000, and the -3000
    // stored earlier is never seen there.
    zone.SetRoom(-2000);
    reverb->GetProperties(&sent);
    EXPECT_EQ(sent.room, -2000);
    EXPECT_EQ(sent.flags, 0x33fu);

    // Unlike the change to 27, which kept the room at -3000, this preset overwrites the field
    // itself.
    zone.SetReverbPreset(0);
    EXPECT_EQ(zone.GetRoom(), -10000);

    zone.SetMaxDistance(2.0f);
    EXPECT_EQ(zone.GetMaxDistance(), zone.GetMinDistance());

    // Disabled: the kit reverb is off but kept; enabled again it follows the zone's place.
    bool active = true;
    zone.SetEnabled(false);
    // The same pointer shows that the reverb was not released and made anew.
    EXPECT_EQ(zone.GetKitReverb(), reverb);
    reverb->GetActive(&active);
    EXPECT_FALSE(active);
    object.GetTransformPtr()->SetPosition(Vector3f(4, 5, 6));
    zone.SetEnabled(true);
    reverb->GetActive(&active);
    EXPECT_TRUE(active);
}
// A loaded source's first overlapping one-shots take no heap call: the
// kit's voices and the clip's sound are already there (the clip played as
// many channels), and the source's list of shots and the shots' records were
// made at load.
TEST_F(AudioComponents, ALoadedSourcesFirstOverlappingOneShotsTakeNoHeapCall)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the heap functions belong to the sanitizer";
    const std::vector<UInt8> wav = SilentWav(16, false, 4410);
    AudioClip* clip = ProduceObject<AudioClip>();
    ASSERT_TRUE(clip->CreateFromMemory(wav.data(), wav.size(), false, false, 0, AudioClip::GetTypeFromExtension("wav"), 0));
    AudioSource& source = Add<AudioSource>(MakeObject("Shots"));
    // Equal to the source's kOneShotsListedAtLoad; with more shots the list itself could have to
    // grow, which takes memory.
    constexpr int kShots = 4;
    std::vector<AudioKit::Channel> warm;
    // All four channels are made before one is stopped, so four voices exist at once. Stopping
    // each straight away could let a single voice serve every turn and leave the others to be made
    // inside the measured part.
    for (int i = 0; i < kShots; ++i)
        warm.push_back(clip->CreateChannel(nullptr));
    for (AudioKit::Channel& channel : warm)
        channel.Stop();
    // Only the PlayOneShot calls run inside the counted function; the expectation stays outside
    // because gtest may allocate.
    const long calls = heapcalls::CallsDuring([&] {
        for (int i = 0; i < kShots; ++i)
            source.PlayOneShot(*clip, 1.0f);
    });
    EXPECT_EQ(calls, 0);
    // The shots are stopped before the clip they play is freed. The clip is no component, so
    // TearDown would not free it, while the source lives until then.
    source.Stop(true);
    DestroyObjectAndFree(clip);
}
} // namespace
