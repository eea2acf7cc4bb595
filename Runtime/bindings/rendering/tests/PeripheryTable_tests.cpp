// The small classes of the rendering API, one row each: what a probe of
// PeripheryProbes answers for the objects the row arranges, and what the
// engine holds afterwards. A new class adds its row to kRows.
#include "Runtime/bindings/rendering/tests/SettingsScriptsTest.h"

#include "Host/ProceduralKit/ProceduralKit.h"
#include "Runtime/bindings/rendering/shaders/ScriptComputeBuffer.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/compute/ComputeShader.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/lod/LODGroupManager.h"

#include <functional>

namespace
{
class PeripheryTable : public SettingsScriptsTest
{
public:
    /// The forced mask the LOD group manager holds for the row's group.
    int ForcedMask() const { return GetLODGroupManager().GetEntry(m_Group->GetLODGroupIndex()).forcedMask; }
    int Warnings(const char* text) const { return m_Log.Count(text); }

    // What the rows arrange with.
    using SettingsScriptsTest::Float;
    using SettingsScriptsTest::Int;
    using SettingsScriptsTest::MakeFlatMaterial;
    using SettingsScriptsTest::MakeLight;
    using SettingsScriptsTest::MakeLODGroup;
    using SettingsScriptsTest::Wrapper;

    /// A compute shader on a device without compute; the buffer count before the probe.
    ComputeShader* MakeComputeShaderWithoutCompute()
    {
        m_HadCompute = GetGraphicsCaps().hasComputeShaders;
        GetGraphicsCaps().hasComputeShaders = false;
        m_Compute = ProduceObject<ComputeShader>();
        m_Compute->Reset();
        m_Compute->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_LiveBuffers = GetLiveScriptComputeBufferCount();
        return m_Compute;
    }
    void DestroyComputeShader()
    {
        DestroyObjectAndFree(m_Compute);
        m_Compute = nullptr;
        GetGraphicsCaps().hasComputeShaders = m_HadCompute;
    }

    LODGroup* m_Group = nullptr;
    ComputeShader* m_Compute = nullptr;
    int m_LiveBuffers = 0;
    bool m_HadCompute = false;
};

struct PeripheryRow
{
    const char* name;
    /// Makes the row's objects; gives the probe's arguments.
    std::function<std::vector<void*>(PeripheryTable&)> arrange;
    const char* probe;
    const char* expected;
    /// What the engine holds after the probe; may be empty.
    std::function<void(PeripheryTable&)> check;
};

const char* const kOutsideTheLevels = "SetLODs: Attempting to force a LOD outside the number available LODs";

const std::vector<PeripheryRow>& Rows()
{
    static const std::vector<PeripheryRow> rows = {
        {"light setter clamps",
         [](PeripheryTable& t) { return std::vector<void*>{t.Wrapper(t.MakeLight("lamp", kLightTypeSpot, ~0u))}; },
         "LightClamps",
         "0 8 3.5 0 0 179 1 -1 0 ForceVertex ArgumentException 'Invalid value for renderMode' ForceVertex", nullptr},
        {"gradient red to blue at one half", [](PeripheryTable&) { return std::vector<void*>{}; }, "GradientRedToBlue",
         "(127, 0, 127, 255)", nullptr},
        {"procedural material's flat colour",
         [](PeripheryTable& t) {
             ProceduralKit::ResetStatistics();
             return std::vector<void*>{t.Wrapper(t.MakeFlatMaterial())};
         },
         "ProceduralFlatColour", "True 16 (51, 102, 153, 255) (51, 102, 153, 255)",
         [](PeripheryTable&) {
             // Computed on the procedural worker; the platform keeps 15 characters of a thread's name.
             EXPECT_EQ(ProceduralKit::GetStatistics().lastComputationThread, std::string("VeltoSubstanceThread").substr(0, 15));
         }},
        {"LODGroup.ForceLOD forces one level",
         [](PeripheryTable& t) {
             t.m_Group = t.MakeLODGroup("tree");
             return std::vector<void*>{t.Wrapper(t.m_Group), t.Int(1)};
         },
         "ForceLevel", "2",
         [](PeripheryTable& t) {
             EXPECT_EQ(t.ForcedMask(), 2);
             EXPECT_EQ(t.Warnings(kOutsideTheLevels), 0);
         }},
        {"LODGroup.ForceLOD beyond the levels warns",
         [](PeripheryTable& t) {
             t.m_Group = t.MakeLODGroup("tree");
             return std::vector<void*>{t.Wrapper(t.m_Group), t.Int(2)};
         },
         "ForceLevel", "2",
         [](PeripheryTable& t) {
             EXPECT_EQ(t.ForcedMask(), 0);
             EXPECT_EQ(t.Warnings(kOutsideTheLevels), 1);
         }},
        {"LODGroup.ForceLOD(-1) ends the forcing",
         [](PeripheryTable& t) {
             t.m_Group = t.MakeLODGroup("tree");
             t.m_Group->ForceLOD(0);
             return std::vector<void*>{t.Wrapper(t.m_Group), t.Int(-1)};
         },
         "ForceLevel", "2",
         [](PeripheryTable& t) {
             EXPECT_EQ(t.ForcedMask(), 0);
             EXPECT_EQ(t.Warnings(kOutsideTheLevels), 0);
         }},
        // Frames reach the texture in the loop's step only (the webcam scene
        // reads them): a capture just played has none, and the texture keeps
        // its first size, 16 x 16.
        {"a camera just played reads nothing yet", [](PeripheryTable&) { return std::vector<void*>{}; },
         "WebCamPattern", "(0, 0, 0, 0) (0, 0, 0, 0) | 256 (0, 0, 0, 0) (0, 0, 0, 0) True 16x16", nullptr},
        {"compute dispatch without compute, and buffer shapes",
         [](PeripheryTable& t) { return std::vector<void*>{t.Wrapper(t.MakeComputeShaderWithoutCompute())}; },
         "ComputeDispatch",
         "-1 -1 10x16 NullReferenceException 'GetRef' NullReferenceException 'GetRef' "
         "ArgumentException 'ComputeBuffer count and stride must be greater than 0 (count 0, stride 4)' "
         "ArgumentException 'ComputeBuffer count and stride must be greater than 0 (count 4, stride -1)' "
         "ArgumentException 'ComputeBuffer of 65536 elements of 65536 bytes is too large'",
         [](PeripheryTable& t) {
             EXPECT_EQ(t.Warnings("Platform does not support compute shaders"), 1);
             EXPECT_EQ(GetLiveScriptComputeBufferCount(), t.m_LiveBuffers);
             t.DestroyComputeShader();
         }},
    };
    return rows;
}

TEST_F(PeripheryTable, EachRowsProbeAnswersAndTheEngineAgrees)
{
    for (const PeripheryRow& row : Rows())
    {
        SCOPED_TRACE(row.name);
        m_Log.Clear();
        const std::vector<void*> arguments = row.arrange(*this);
        EXPECT_EQ(CallText("PeripheryProbes", row.probe, arguments), row.expected);
        if (row.check)
            row.check(*this);
    }
}

} // namespace
