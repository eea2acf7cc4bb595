// Camera textures under the player's own loop, its steps 1/60 s apart on a
// scripted clock: the capture module's loop step clears every texture's
// updated-this-frame flag and sets it again only on a step in which the
// playing camera delivered a frame. The player starts once for the program
// (with the audio module, whose calls pause and stop video textures).

#include "Host/AVFoundation/CaptureSession.h"
#include "Runtime/audio/RegisterAudio.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/capture/tests/CaptureTestPlayer.h"
#include "Runtime/platform/ios/capture/RegisterWebCamCapture.h"
#include "Runtime/platform/ios/capture/WebCamTexture.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/loop/tests/LoopTestSupport.h"
#include "Runtime/player/managers/tests/ScriptedClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class RunningPlayer : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeWebCamCapture();
        InitializeAudio();
        m_Folder = std::make_unique<PlayerDataFolder>();
        m_Clock = std::make_unique<ScriptedClock>();
        ConsoleCapture console;
        ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Folder->DataPath(), m_Folder->BundlePath())) << console.Text();
        ASSERT_TRUE(PlayerInitEngineGraphics()) << console.Text();
        PlayerLoadFirstLevel();
    }
    void TearDown() override
    {
        VeltoShutdown();
        CleanupAudio();
        CleanupWebCamCapture();
        m_Clock.reset();
        m_Folder.reset();
    }

    ScriptedClock& Clock() { return *m_Clock; }

private:
    std::unique_ptr<PlayerDataFolder> m_Folder;
    std::unique_ptr<ScriptedClock> m_Clock;
};

RunningPlayer* const g_Player = static_cast<RunningPlayer*>(::testing::AddGlobalTestEnvironment(new RunningPlayer));

constexpr int kSteps = 6;

struct CameraRow
{
    const char* name;
    float framesPerSecond;
    bool play;
    /// Paused after this many steps; -1 never.
    int pauseAfter;
    /// The flag after each step, T or F.
    const char* flags;
};

const CameraRow kRows[] = {
    // The first step hands over the frame the start made.
    {"30 frames a second: the start frame, then every other step", 30, true, -1, "TTFTFT"},
    {"60 frames a second (the 2-60 range): every step", 60, true, -1, "TTTTTT"},
    {"45 frames a second: the 2-60 range, run at its 60", 45, true, -1, "TTTTTT"},
    {"paused after two steps: clear from the next step on", 60, true, 2, "TTFFFF"},
    {"never played: never set", 60, false, -1, "FFFFFF"},
};

TEST(WebCamLoop, TheLoopSetsTheUpdatedFlagOnlyOnStepsWithANewFrame)
{
    ConsoleCapture console;
    std::vector<WebCamTexture*> cameras;
    for (const CameraRow& row : kRows)
    {
        WebCamTexture* camera = ProduceObject<WebCamTexture>();
        camera->Reset();
        camera->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        camera->SetRequestedWidth(16);
        camera->SetRequestedHeight(4);
        camera->SetRequestedFPS(row.framesPerSecond);
        if (row.play)
            camera->Play();
        cameras.push_back(camera);
    }
    std::vector<std::string> flags(cameras.size());
    for (int step = 0; step < kSteps; ++step)
    {
        for (size_t i = 0; i < cameras.size(); ++i)
            if (kRows[i].pauseAfter == step)
                cameras[i]->Pause();
        StepCaptureLoop(1);
        for (size_t i = 0; i < cameras.size(); ++i)
            flags[i] += cameras[i]->DidUpdateThisFrame() ? 'T' : 'F';
    }
    for (size_t i = 0; i < cameras.size(); ++i)
        EXPECT_EQ(flags[i], kRows[i].flags) << kRows[i].name;
    for (WebCamTexture* camera : cameras)
        DestroyObjectAndFree(camera);
    EXPECT_EQ(console.Count("rror"), 0) << console.Text();
}
} // namespace

void StepCaptureLoop(int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        g_Player->Clock().Advance(kCaptureStepSeconds);
        HostAVFoundation::DeliverDueCaptureFrames();
        ASSERT_TRUE(PlayerLoop());
    }
}
