// SystemInfo as scripts read it: this machine's system, processors and
// memory, the device's identity, and the graphics capabilities of a headless
// OpenGL ES context, of no device, and with render textures switched off.
#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Runtime/Mono/tests/DiagnosticsTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"

#include <GLES3/gl3.h>
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace
{
// The order of SystemInfoProbe's arrays.
enum TextIndex
{
    // The device name, vendor and version must stay adjacent, since the test without a device
    // compares them as one range.
    kOperatingSystem, kProcessorType, kDeviceName, kDeviceVendor, kDeviceVersion, kUniqueID, kName, kModel
};
enum NumberIndex
{
    kProcessorCount, kSystemMemory, kGraphicsMemory, kDeviceID, kVendorID, kShaderLevel, kFillrate, kRenderTargets,
    kStencil, kNPOT, kDeviceType, kMaxTextureSize
};
enum FlagIndex
{
    // kShadows to kSparseTextures must stay contiguous, because the test without a device loops
    // over that range expecting false. kVertexPrograms lies outside it and is expected to be true
    // even when no context was made.
    kShadows, kRenderTextures, kRenderToCubemap, kImageEffects, k3DTextures, kComputeShaders, kInstancing,
    kSparseTextures, kVertexPrograms, kAccelerometer, kGyroscope, kLocationService, kVibration
};

// Formats yields this text in place of "true" or "false" for a format whose query raises.
const char* kInvalidFormat =
    "System.ArgumentException: Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat";

class ScriptSystemInfo : public DiagnosticsScriptTest
{
protected:
    void TearDown() override
    {
        // The switch and the capability record outlive a test, so both are put back for the next
        // one.
        SetRenderTexturesEnabled(true);
        ResetGraphicsCapsToNoDevice();
    }

    static std::vector<std::string> Texts() { return ToStrings(Call("SystemInfoProbe", "Texts")); }
    static std::vector<int> Numbers() { return ToInts(Call("SystemInfoProbe", "Numbers")); }
    static std::vector<bool> Flags() { return ToBools(Call("SystemInfoProbe", "Flags")); }
    // Gives one string for each format asked, in the same order.
    static std::vector<std::string> Formats(const std::vector<int>& formats)
    {
        return ToStrings(Call("SystemInfoProbe", "Formats", {MakeIntArray(formats)}));
    }

    /// MemTotal of the kernel's memory information, in MiB.
    static int KernelMemoryMB()
    {
        std::ifstream meminfo("/proc/meminfo");
        std::string key;
        long long kilobytes = 0;
        while (meminfo >> key)
        {
            // The number is read only once the key matches, thanks to the short circuit. The
            // kernel reports kilobytes, so shifting by 10 gives MiB: 2048000 becomes 2000.
            if (key == "MemTotal:" && meminfo >> kilobytes)
                return static_cast<int>(kilobytes >> 10);
            // Skips the rest of the line, so the next read starts at a key.
            meminfo.ignore(1 << 20, '\n');
        }
        // Reached when no MemTotal line was found; -1 cannot be mistaken for a real size.
        return -1;
    }
};

TEST_F(ScriptSystemInfo, SystemProcessorsAndMemoryAreThisMachines)
{
    utsname machine{};
    ASSERT_EQ(uname(&machine), 0);
    const std::vector<std::string> texts = Texts();
    const std::vector<int> numbers = Numbers();
    ASSERT_EQ(texts.size(), 8u);
    ASSERT_EQ(numbers.size(), 12u);
    EXPECT_EQ(texts[kProcessorType], machine.machine);
    // The processors this process may run on: `taskset` or a container's
    // quota narrows them below the machine's online count.
    cpu_set_t usable;
    // A pid of 0 asks about the calling thread.
    ASSERT_EQ(sched_getaffinity(0, sizeof(usable), &usable), 0);
    EXPECT_EQ(numbers[kProcessorCount], CPU_COUNT(&usable));
    EXPECT_EQ(numbers[kSystemMemory], KernelMemoryMB());
    EXPECT_EQ(texts[kOperatingSystem], std::string(GetSystemName()) + " " + GetSystemVersion());
}

TEST_F(ScriptSystemInfo, TheDeviceAnswersAsAHandheld)
{
    const std::vector<std::string> texts = Texts();
    const std::vector<int> numbers = Numbers();
    const std::vector<bool> flags = Flags();
    ASSERT_EQ(flags.size(), 13u);
    EXPECT_EQ(texts[kModel], GetDeviceModel());
    // A null name is expected to reach scripts as an empty string, as is a null identifier below.
    EXPECT_EQ(texts[kName], GetDeviceName() ? GetDeviceName() : "");
    EXPECT_EQ(texts[kUniqueID], GetDeviceUniqueIdentifier() ? GetDeviceUniqueIdentifier() : "");
    EXPECT_EQ(numbers[kDeviceType], 1);
    EXPECT_EQ(numbers[kFillrate], -1);
    EXPECT_TRUE(flags[kAccelerometer]);
    EXPECT_TRUE(flags[kLocationService]);
    EXPECT_TRUE(flags[kVertexPrograms]);
    EXPECT_FALSE(flags[kGyroscope]) << "no motion manager without the shell";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // vibration is expected just for models that begin with "iPhone".
    EXPECT_EQ(flags[kVibration], std::string(GetDeviceModel()).rfind("iPhone", 0) == 0);
}

TEST_F(ScriptSystemInfo, WithoutADeviceNothingGraphicalIsSupported)
{
    // Clears the record explicitly, so the result does not depend on which tests ran earlier.
    ResetGraphicsCapsToNoDevice();
    const std::vector<std::string> texts = Texts();
    // The end of the range is exclusive, hence the + 1, which gives three strings.
    EXPECT_EQ((std::vector<std::string>(texts.begin() + kDeviceName, texts.begin() + kDeviceVersion + 1)),
              (std::vector<std::string>{"", "", ""}));
    const std::vector<int> numbers = Numbers();
    for (int index : {kGraphicsMemory, kShaderLevel, kRenderTargets, kStencil, kNPOT, kMaxTextureSize})
        EXPECT_EQ(numbers[index], 0) << index;
    const std::vector<bool> flags = Flags();
    for (int index = kShadows; index <= kSparseTextures; ++index)
        EXPECT_FALSE(flags[index]) << index;
    // 0, 7 and 20 are valid formats that merely lack support here, while 21 is outside the
    // enumeration and raises even with no device.
    EXPECT_EQ(Formats({0, 7, 20, 21}), (std::vector<std::string>{"false", "false", "false", kInvalidFormat}));
}

TEST_F(ScriptSystemInfo, GraphicsMemoryIsAQuarterOfTheNextPowerOfTwoOfSystemMemory)
{
    const struct
    {
        int systemMB;
        // System memory is rounded up to a power of two and divided by four: 1000 becomes 1024 and
        // gives 256, while 1025 becomes 2048 and gives 512. Integer division takes 1 down to 0,
        // and 0 stays 0.
        int graphicsMB;
    } cases[] = {{1000, 256}, {1024, 256}, {1025, 512}, {4096, 1024}, {3, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.systemMB);
        // The value is written straight into the record, so the script's reading can be checked
        // without a context.
        GetGraphicsCaps().videoMemoryMB = VideoMemoryMBForSystemMemory(c.systemMB);
        EXPECT_EQ(Numbers()[kGraphicsMemory], c.graphicsMB);
    }
}

TEST_F(ScriptSystemInfo, FormatsOutsideTheEnumerationRaise)
{
    // 20 is the last valid format and answers "false" here. The invalid ones before it do not stop
    // the later answers.
    EXPECT_EQ(Formats({21, -1, 1000, 20}),
              (std::vector<std::string>{kInvalidFormat, kInvalidFormat, kInvalidFormat, "false"}));
}

// The capabilities of a headless context of each level, as scripts read them.
class ScriptSystemInfoOnContext : public ScriptSystemInfo, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // The display is started only if it is not running yet, and TearDown leaves it running for
        // later tests.
        ASSERT_TRUE(HostOpenGLES::IsGLDisplayStarted() ||
                    HostOpenGLES::StartGLDisplay(HostOpenGLES::GLDisplayOptions{}));
        m_Context = HostOpenGLES::GLContext::Create(GetParam());
        ASSERT_NE(m_Context, nullptr);
        // The context must be current before the record is filled, because the capabilities are
        // read from the current context.
        ASSERT_TRUE(HostOpenGLES::GLContext::SetCurrent(m_Context.get()));
        ASSERT_TRUE(FillGraphicsCapsFromCurrentContext(GetParam()));
    }
    void TearDown() override
    {
        // The context is released from the thread before it is destroyed, and the base TearDown
        // then clears the record that was filled from it.
        HostOpenGLES::GLContext::SetCurrent(nullptr);
        m_Context.reset();
        ScriptSystemInfo::TearDown();
    }

    // Needs a current context, since glGetString has no string to return without one.
    static std::string GLText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }
    static int GLInteger(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    std::unique_ptr<HostOpenGLES::GLContext> m_Context;
};

TEST_P(ScriptSystemInfoOnContext, DriverStringsAndLimitsAreTheContexts)
{
    const bool es3 = GetParam() == 3;
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(texts[kDeviceName], GLText(GL_RENDERER));
    EXPECT_EQ(texts[kDeviceVendor], GLText(GL_VENDOR));
    EXPECT_EQ(texts[kDeviceVersion], GLText(GL_VERSION));
    EXPECT_EQ(texts[kDeviceVersion].rfind("OpenGL ES ", 0), 0u) << texts[kDeviceVersion];

    const std::vector<int> numbers = Numbers();
    EXPECT_EQ(numbers[kMaxTextureSize], GLInteger(GL_MAX_TEXTURE_SIZE));
    EXPECT_GT(numbers[kMaxTextureSize], 0);
    EXPECT_EQ(numbers[kShaderLevel], 30);
    EXPECT_EQ(numbers[kDeviceID], 0);
    EXPECT_EQ(numbers[kVendorID], 0);
    // The expected value is computed from the system memory that scripts report, so the check
    // holds on any machine: 8000 would round up to 8192 and give 2048.
    EXPECT_EQ(numbers[kGraphicsMemory], static_cast<int>(VideoMemoryMBForSystemMemory(numbers[kSystemMemory])));
    EXPECT_GE(numbers[kRenderTargets], 1);
    EXPECT_LE(numbers[kRenderTargets], 4);
    if (es3)
    {
        // Render targets are capped at 4, so a driver with 8 colour attachments still reports 4.
        // On level 2 only the range of 1 to 4 is checked.
        EXPECT_EQ(numbers[kRenderTargets], std::min(GLInteger(GL_MAX_COLOR_ATTACHMENTS), 4));
        EXPECT_EQ(numbers[kNPOT], 2);
        EXPECT_EQ(numbers[kStencil], 1);
    }
    // Level 2 may report limited support, so the exact value 2 is required only on level 3.
    EXPECT_GE(numbers[kNPOT], 1);

    const std::vector<bool> flags = Flags();
    EXPECT_TRUE(flags[kRenderTextures]);
    EXPECT_TRUE(flags[kRenderToCubemap]);
    EXPECT_TRUE(flags[kImageEffects]);
    EXPECT_EQ(flags[k3DTextures], es3);
    EXPECT_FALSE(flags[kComputeShaders]);
    EXPECT_FALSE(flags[kInstancing]);
    EXPECT_FALSE(flags[kSparseTextures]);
    // 20 stays unsupported even with a context, but as a valid format it answers "false" and does
    // not raise.
    EXPECT_EQ(Formats({0, 7, 20, 21}), (std::vector<std::string>{"true", "true", "false", kInvalidFormat}));
}

TEST_P(ScriptSystemInfoOnContext, RenderTexturesSwitchedOffAreNotUsable)
{
    // The record was already filled in SetUp. The switch takes effect without filling it again.
    SetRenderTexturesEnabled(false);
    const std::vector<bool> flags = Flags();
    for (int index : {kShadows, kRenderTextures, kRenderToCubemap, kImageEffects})
        EXPECT_FALSE(flags[index]) << index;
    EXPECT_EQ(flags[k3DTextures], GetParam() == 3) << "not a render-texture capability";
    EXPECT_EQ(Numbers()[kRenderTargets], 0);
    // Format 0 is supported on this context until the switch turns it off, while 21 still raises,
    // so validity does not depend on the switch.
    EXPECT_EQ(Formats({0, 21}), (std::vector<std::string>{"false", kInvalidFormat}));
}

TEST_P(ScriptSystemInfoOnContext, WithoutACurrentContextTheRecordIsKept)
{
    // A copy is taken so the comparison below would notice a change to the record.
    const std::string renderer = GetGraphicsCaps().rendererString;
    HostOpenGLES::GLContext::SetCurrent(nullptr);
    // The fill reports failure without a current context and leaves the earlier values in place,
    // instead of clearing them.
    EXPECT_FALSE(FillGraphicsCapsFromCurrentContext(GetParam()));
    EXPECT_EQ(GetGraphicsCaps().rendererString, renderer);
    EXPECT_EQ(GetGraphicsCaps().shaderCaps, 30);
}

// Each parameterised test runs once for level 3 and once for level 2, with ES3 or ES2 as its name
// suffix.
INSTANTIATE_TEST_SUITE_P(Levels, ScriptSystemInfoOnContext, ::testing::Values(3, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
