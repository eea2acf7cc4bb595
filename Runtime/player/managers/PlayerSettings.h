#pragma once
// The options chosen for the build: product and company names, the screen
// orientations the device may take, screen and display-buffer choices,
// rendering path and colour space, the default cursor, platform switches and
// the bundle identifier. The first manager read from the main data file.
// Fields of other platforms are stored with the rest and not acted on here.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/player/managers/AssetClassNames.h"

#include <string>

/// Which aspect ratios a resolution dialog offers.
struct AspectRatios
{
    enum Ratio
    {
        kOthers = 0,
        k4By3 = 1,
        k5By4 = 2,
        k16By10 = 3,
        k16By9 = 4,
        kRatioCount = 5,
    };

    bool allowed[kRatioCount] = {true, true, true, true, true};

    static const char* GetTypeString() { return "AspectRatios"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(allowed[k4By3], "4:3");
        transfer.Transfer(allowed[k5By4], "5:4");
        transfer.Transfer(allowed[k16By10], "16:10");
        transfer.Transfer(allowed[k16By9], "16:9");
        transfer.Transfer(allowed[kOthers], "Others");
        transfer.Align();
    }
};

class PlayerSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(PlayerSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    /// After loading from disk (modes 1 and 2) with a graphics device: the
    /// default cursor takes effect.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The rendering path into 0..2 and the colour space into 0..1.
    void CheckConsistency() override;

    /// The allowed-autorotate flag of orientation 0 portrait, 1 upside down,
    /// 2 landscape right or 3 landscape left; any other is reported and false.
    bool GetAutoRotationAllowed(int orientation) const;
    /// The stored colour space where the device renders linear, else 0 (gamma).
    int GetDesiredColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }

    /// Hands the default cursor and its hotspot to the cursor state.
    void ApplyDefaultCursor();

    /// Stored resolution choices of older builds in the current numbering:
    /// 2 becomes 0 and 1 becomes 6; the rule is idempotent.
    static int UpgradeTargetResolution(int value);

    std::string companyName;
    std::string productName;
    PPtr<Texture2DClassName> defaultCursor;
    Vector2f cursorHotspot = Vector2f(0.0f, 0.0f);
    bool AndroidProfiler = false;
    /// 0 portrait, 1 upside down, 2 landscape right, 3 landscape left, 4 automatic rotation.
    SInt32 defaultScreenOrientation = 4;
    SInt32 targetDevice = 2;
    /// OpenGL ES 3 may be created when above 1 or -1; 2 always.
    SInt32 targetGlesGraphics = 1;
    SInt32 targetResolution = 0;
    /// Updates per second.
    SInt32 accelerometerFrequency = 60;
    SInt32 defaultScreenWidth = 1024;
    SInt32 defaultScreenHeight = 768;
    SInt32 defaultScreenWidthWeb = 960;
    SInt32 defaultScreenHeightWeb = 600;
    SInt32 displayResolutionDialog = 1;
    AspectRatios m_SupportedAspectRatios;
    /// 0..2.
    SInt32 m_RenderingPath = 1;
    SInt32 m_MobileRenderingPath = 1;
    /// 0 gamma, 1 linear.
    SInt32 m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    SInt32 androidShowActivityIndicatorOnLoading = -1;
    /// Style of the activity indicator while loading; -1 none.
    SInt32 iosShowActivityIndicatorOnLoading = -1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    /// Stored as "Override IPod Music".
    bool overrideIPodMusic = false;
    /// Stored as "Prepare IOS For Recording".
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool visibleInBackground = false;
    SInt32 macFullscreenMode = 2;
    SInt32 d3d9FullscreenMode = 1;
    bool d3d11ForceExclusiveMode = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    UInt32 xboxSpeechDB = 0;
    bool xboxEnableFitness = false;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    SInt32 videoMemoryForVertexBuffers = 0;
    /// Not stored: the page the player runs from, and its source value.
    std::string m_AbsoluteURL;
    std::string m_SrcValue;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;
};

template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    constexpr TransferMetaFlags kVectorFlags = 0x200000;

    TRANSFER(AndroidProfiler);
    transfer.Align();
    TRANSFER(defaultScreenOrientation);
    TRANSFER(targetDevice);
    TRANSFER(targetGlesGraphics);
    TRANSFER(targetResolution);
    targetResolution = UpgradeTargetResolution(targetResolution);
    TRANSFER(accelerometerFrequency);
    transfer.Align();
    TRANSFER(companyName);
    transfer.Align();
    TRANSFER(productName);
    transfer.Align();
    TRANSFER(defaultCursor);
    transfer.Transfer(cursorHotspot, "cursorHotspot", kVectorFlags);
    TRANSFER(defaultScreenWidth);
    TRANSFER(defaultScreenHeight);
    TRANSFER(defaultScreenWidthWeb);
    TRANSFER(defaultScreenHeightWeb);
    TRANSFER(m_RenderingPath);
    TRANSFER(m_MobileRenderingPath);
    TRANSFER(m_ActiveColorSpace);
    TRANSFER(m_MTRendering);
    TRANSFER(m_MobileMTRendering);
    TRANSFER(m_UseDX11);
    TRANSFER(m_Stereoscopic3D);
    transfer.Align();
    TRANSFER(iosShowActivityIndicatorOnLoading);
    TRANSFER(androidShowActivityIndicatorOnLoading);
    TRANSFER(displayResolutionDialog);
    TRANSFER(allowedAutorotateToPortrait);
    TRANSFER(allowedAutorotateToPortraitUpsideDown);
    TRANSFER(allowedAutorotateToLandscapeRight);
    TRANSFER(allowedAutorotateToLandscapeLeft);
    TRANSFER(useOSAutorotation);
    TRANSFER(use32BitDisplayBuffer);
    TRANSFER(use24BitDepthBuffer);
    transfer.Align();
    TRANSFER(defaultIsFullScreen);
    TRANSFER(defaultIsNativeResolution);
    TRANSFER(runInBackground);
    TRANSFER(captureSingleScreen);
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    TRANSFER(enableHWStatistics);
    TRANSFER(usePlayerLog);
    TRANSFER(stripPhysics);
    TRANSFER(forceSingleInstance);
    TRANSFER(resizableWindow);
    TRANSFER(gpuSkinning);
    TRANSFER(xboxPIXTextureCapture);
    TRANSFER(xboxEnableAvatar);
    TRANSFER(xboxEnableKinect);
    TRANSFER(xboxEnableKinectAutoTracking);
    TRANSFER(xboxEnableFitness);
    TRANSFER(visibleInBackground);
    transfer.Align();
    TRANSFER(macFullscreenMode);
    TRANSFER(d3d9FullscreenMode);
    TRANSFER(d3d11ForceExclusiveMode);
    transfer.Align();
    TRANSFER(xboxSpeechDB);
    TRANSFER(xboxEnableHeadOrientation);
    TRANSFER(xboxEnableGuest);
    transfer.Align();
    TRANSFER(videoMemoryForVertexBuffers);
    TRANSFER(m_SupportedAspectRatios);
    TRANSFER(iPhoneBundleIdentifier);
    transfer.Align();
    TRANSFER(metroEnableIndependentInputSource);
    TRANSFER(metroEnableLowLatencyPresentationAPI);
    transfer.Align();
}

/// The manager of slot 0; only once the global managers exist.
PlayerSettings& GetPlayerSettings();
/// The same, or null while there is none.
PlayerSettings* GetPlayerSettingsPtr();

void RegisterClass_PlayerSettings();
