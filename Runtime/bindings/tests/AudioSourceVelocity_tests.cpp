// The velocity a playing 3D source hands the audio kit: its rigid body's
// velocity as the physics module holds it while the physics module is
// installed, else its change of position per second.
#include "Runtime/audio/RegisterAudio.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/bindings/physics/PhysicsPlayerModule.h"
#include "Runtime/network/RegisterNetwork.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/RendererClasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Stands for a frame of 0.02 seconds: a change of position times 50 is a velocity per second.
constexpr float kInverseDelta = 50.0f;

// Appends the lowest bytes of value, least significant first, as WAV numbers are stored. 44100 is
// 0xAC44, so four bytes come out as 44 AC 00 00.
void PutLE(std::vector<UInt8>& out, UInt32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<UInt8>(value >> (8 * i)));
}

/// A mono 16-bit WAV at 44100 Hz of frames samples of one level.
std::vector<UInt8> ConstantWav(UInt32 frames)
{
    std::vector<UInt8> out;
    const UInt32 dataBytes = frames * 2;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. For 4410 frames the data is 8820 bytes and this field is 8856.
    PutLE(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fmt chunk: 16 bytes long, PCM, one channel, 44100 frames a second, 88200 bytes a second,
    // 2 bytes a frame and 16 bits a sample.
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, 44100, 4);
    PutLE(out, 88200, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, dataBytes, 4);
    for (UInt32 i = 0; i < frames; ++i)
        PutLE(out, 8000, 2);
    return out;
}

// Adds to the physics scene what a playing source needs: the physics module, a time manager with a
// fixed frame rate, an audio manager with a running system and a short clip.
class SourceVelocity : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        InstallPhysicsPlayerModule();
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(ClassID(TimeManager)));
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        // Set by hand, so the expected velocities do not depend on how long the test really takes.
        m_Time->m_ActiveClock.m_InverseDelta = kInverseDelta;
        m_Audio = static_cast<AudioManager*>(CreateGameManagerFromCode(ClassID(AudioManager)));
        SetManagerInSlot(kAudioManagerSlot, m_Audio);
        m_Audio->AwakeAfterLoad(kDefaultAwakeFromLoad);
        // Without an audio system no source could play. A fatal failure in SetUp makes gtest skip
        // the test body, though TearDown still runs.
        ASSERT_TRUE(m_Audio->HasSystem());
        m_Clip = ProduceObject<AudioClip>();
        const std::vector<UInt8> wav = ConstantWav(4410);
        ASSERT_TRUE(m_Clip->CreateFromMemory(wav.data(), wav.size(), true, false, 0, AudioKit::kTypeWAV,
                                             AudioKit::kFormatPCM16));
    }

    void TearDown() override
    {
        // The scene goes first, while the clip, both managers and the physics module that its
        // sources may use still exist. Each manager's slot is then cleared before the manager is
        // freed, so no slot points at a dead object.
        PhysicsScene::TearDown();
        DestroyObjectAndFree(m_Clip);
        SetManagerInSlot(kAudioManagerSlot, nullptr);
        DestroyObjectAndFree(m_Audio);
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DestroyObjectAndFree(m_Time);
        RemovePhysicsPlayerModule();
    }

    // Adds a source that is already playing when it is returned, which KitVelocity needs in order
    // to find a channel.
    AudioSource& PlayOn(GameObject& gameObject)
    {
        AudioSource& source = Add<AudioSource>(gameObject);
        source.SetAudioClip(m_Clip);
        // The clip lasts 0.1 seconds, 4410 frames at 44100 Hz. Looping keeps the channel in use
        // for as long as the test reads it.
        source.SetLoop(true);
        source.Play();
        // An EXPECT, since gtest's ASSERT macros work only in functions that return void.
        EXPECT_FALSE(source.GetMainChannel().IsNull());
        return source;
    }

    // Asks the audio kit's channel for the velocity, so the tests check what was really handed
    // over and not a value kept by the source.
    static Vector3f KitVelocity(AudioSource& source)
    {
        AudioKit::Vector position{}, velocity{};
        EXPECT_EQ(source.GetMainChannel().Get3DAttributes(&position, &velocity), AudioKit::kResultOK);
        return Vector3f(velocity.x, velocity.y, velocity.z);
    }

    TimeManager* m_Time = nullptr;
    AudioManager* m_Audio = nullptr;
    AudioClip* m_Clip = nullptr;
};

void ExpectSame(const Vector3f& got, const Vector3f& expected)
{
    EXPECT_FLOAT_EQ(got.x, expected.x);
    EXPECT_FLOAT_EQ(got.y, expected.y);
    EXPECT_FLOAT_EQ(got.z, expected.z);
}

TEST_F(SourceVelocity, ASourceOnABodyTakesTheBodysVelocity)
{
    BoxCollider& box = MakeBox("falling", Vector3f(0.0f, 10.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f), true);
    GameObject& gameObject = box.GetGameObject();
    // The box was made with true as its last argument, and the test relies on that having given it
    // a Rigidbody.
    Rigidbody& body = *gameObject.QueryComponent<Rigidbody>();
    body.SetVelocity(Vector3f(3.0f, 0.0f, -2.0f));
    AudioSource& source = PlayOn(gameObject);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Physics runs before the source updates, so the body's velocity changes between frames
        // and a value kept from an earlier frame would not match.
        Step(5);
        // Moved by hand as well, so the change of position per second tells
        // another story than the body's velocity.
        TransformOf(gameObject).SetPosition(TransformOf(gameObject).GetPosition() + Vector3f(0.0f, 0.0f, 7.0f));
        source.FixedUpdate();
        const Vector3f expected = body.GetVelocity();
        // The body started with no vertical speed, so this shows that the velocity compared is the
        // simulated one and not the one set at the start.
        EXPECT_LT(expected.y, -0.5f) << "gravity has sped the body up";
        ExpectSame(KitVelocity(source), expected);
        // The physics interface, asked directly, must give the same answer as the body.
        ExpectSame(KitVelocity(source), GetIPhysics()->GetRigidbodyVelocity(body));
    }
}

TEST_F(SourceVelocity, WithoutABodyOrWithoutPhysicsTheChangeOfPositionCounts)
{
    struct Case
    {
        const char* name;
        bool withBody;
        bool physicsInstalled;
    } cases[] = {
        {"no body", false, true},
        {"body, no physics module", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The module is taken away before the source exists, so the source never sees it during
        // this case.
        if (!c.physicsInstalled)
            RemovePhysicsPlayerModule();
        GameObject& gameObject = MakeObject(c.name, Vector3f(1.0f, 2.0f, 3.0f));
        // A decoy: were the body's velocity used, the kit would report 5 on each axis.
        if (c.withBody)
            Add<Rigidbody>(gameObject).SetVelocity(Vector3f(5.0f, 5.0f, 5.0f));
        AudioSource& source = PlayOn(gameObject);
        // The first pair of updates runs before the move, so the source has an old position to
        // measure the change from.
        source.Update();
        source.FixedUpdate();
        // These steps are exact in binary, so the sums and differences lose nothing. Times 50 they
        // give the expected velocity (25, -12.5, 6.25).
        const Vector3f step(0.5f, -0.25f, 0.125f);
        TransformOf(gameObject).SetPosition(TransformOf(gameObject).GetPosition() + step);
        source.Update();
        source.FixedUpdate();
        ExpectSame(KitVelocity(source), step * kInverseDelta);
        // Puts back the module that the second case removed, so that TearDown finds it installed.
        InstallPhysicsPlayerModule();
    }
}
} // namespace

// The fixture creates its managers by class ID, so every class has to be registered before
// InitializeClassesForTests runs. The result of the test run becomes the exit code.
int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterRendererClasses();
    RegisterPhysicsClasses();
    RegisterPlayerClasses();
    RegisterAudioClasses();
    RegisterNetworkClasses();
    RegisterAllClasses();
    RegisterClass_MessageRecorder3D();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}
