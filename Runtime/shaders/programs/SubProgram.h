#pragma once
// One compiled variant of a program: the device's GPU program, its
// parameter lists (one per fog mode when the device makes fog variants, else
// one shared by all four) and its vertex channel binding. A deferred variant
// holds only its texts and the channels they read until its first request
// builds it.

#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/shaders/programs/DeferredVariant.h"

#include <memory>

class GfxDevice;
class GpuProgram;
class GpuProgramParameters;

namespace Tintora
{
class SubProgram
{
public:
    static constexpr int kFogModes = 4;

    /// One parameter list in every fog slot.
    SubProgram();
    /// Deletes the GPU program through the device and each distinct list once.
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    /// With fogVariants, each fog mode gets a list of its own.
    void MakeParameterLists(bool fogVariants);
    /// fogMode 0..3.
    GpuProgramParameters& GetParameters(int fogMode = 0) { return *m_Parameters[fogMode & 3]; }
    const GpuProgramParameters& GetParameters(int fogMode = 0) const { return *m_Parameters[fogMode & 3]; }
    /// fogMode's list, read from the GPU program first when it is not ready
    /// (a program reads a mode's uniforms when that mode is first drawn).
    GpuProgramParameters& GetReadyParameters(int fogMode);
    ChannelAssigns& GetChannels() { return m_Channels; }
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    /// Takes ownership.
    void SetGpuProgram(GpuProgram* program) { m_GpuProgram = program; }
    /// The program uses more textures than the device has units.
    void MarkUnsupported() { m_MarkedUnsupported = true; }
    /// A GPU program the device supports.
    bool IsSupported() const;
    /// Makes this a variant built on its first request from these texts.
    void Defer(std::unique_ptr<DeferredVariant> deferred) { m_Deferred = std::move(deferred); }
    /// The texts to build from; null once built (or never deferred).
    const DeferredVariant* GetDeferred() const { return m_Deferred.get(); }

private:
    GpuProgramParameters* m_Parameters[kFogModes] = {nullptr, nullptr, nullptr, nullptr};
    ChannelAssigns m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
    bool m_MarkedUnsupported = false;
    std::unique_ptr<DeferredVariant> m_Deferred;
};

/// The fog mode whose parameter list a draw on the device reads: the
/// device's fog mode on the renderers whose programs make fog variants, else 0.
int GetDrawFogIndex(const GfxDevice& device);
} // namespace Tintora
