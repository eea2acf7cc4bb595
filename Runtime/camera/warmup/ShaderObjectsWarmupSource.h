#pragma once
// The warm-up's view of the live Shader objects (the graphics settings'
// always-included shaders among them, as they stay loaded with it): their
// runtime passes and program variants, the global keywords, and one zeroed
// triangle of the device's dynamic vertex buffer to draw each variant with.

#include "Runtime/camera/warmup/ShaderWarmup.h"

#include <memory>
#include <utility>
#include <vector>

class DeviceMatrixState;
class GfxDevice;
class Shader;

class ShaderObjectsWarmupSource : public ShaderWarmupSource
{
public:
    /// Takes the instance IDs of the shaders alive now.
    explicit ShaderObjectsWarmupSource(GfxDevice& device);
    ~ShaderObjectsWarmupSource() override;

    bool PrepareTriangle() override;
    void BeginMatrices() override;
    void EndMatrices() override;
    int GetShaderCount() override { return static_cast<int>(m_ShaderIDs.size()); }
    bool HasParsedForm(int shader) override;
    int GetPassCount(int shader) override;
    ShaderWarmupPass GetPass(int shader, int pass) override;
    std::uint64_t GetVariantKeywords(const void* variants, int variant) override;
    std::uint64_t GetGlobalKeywords() override;
    void SetGlobalKeywords(std::uint64_t keywords) override;
    void DrawPass(int shader, int pass) override;
    double GetTimeSinceStartup() override;

private:
    Shader* ResolveShader(int shader) const;
    /// The subshader and pass index of a pass counted over all subshaders.
    bool LocatePass(int shader, int pass, int& subShader, int& passInSubShader) const;

    GfxDevice& m_Device;
    std::vector<int> m_ShaderIDs;
    std::unique_ptr<DeviceMatrixState> m_SavedMatrices;
};

/// Warms every live shader on the current device.
ShaderWarmupResult WarmupLiveShaders();
