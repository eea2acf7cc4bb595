#pragma once
// One drawable pass of a subshader: its render state and programs, its vertex
// channel binding, its fixed-function texture stages, its name, light mode and
// tags. Built from a parsed pass, validated against the device, applied
// before each draw. A pass can sit in several subshaders (fallback copies and
// passes taken from other shaders), so it is reference counted. Grab passes
// (kind 2) copy the screen instead of drawing; GrabPass.h holds their half.
// Main thread.

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/shaders/passes/PassState.h"
#include "Runtime/shaders/tintora/ParserPass.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Tintora
{
class PropertySheet;
class ShaderErrors;
class TexEnv;
struct PassDeviceSupport;

enum RuntimePassKind
{
    kPassNormal = 0,
    kPassUse = 1,
    kPassGrab = 2,
};

/// A fixed-function texture stage of a built pass: the parsed stage's fields.
struct TextureStage : ParserTextureStage
{
    /// The stage's environment in the sheets (any dimension), or null.
    TexEnv* GetTexEnv(const PropertySheet& sheet) const;
    void GetDimensionAndTexGen(const PropertySheet& sheet, int* dimension, int* texGen) const;
};

class RuntimePass
{
public:
    explicit RuntimePass(int kind);
    RuntimePass(const RuntimePass&) = delete;
    RuntimePass& operator=(const RuntimePass&) = delete;

    void Retain() { ++m_RefCount; }
    /// The last release destroys the pass.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    /// 0..9 from the LIGHTMODE tag (an unknown value is reported and gives
    /// 0); also records the soft-vegetation option.
    int GetLightMode();
    int GetLightModeBits() const { return m_LightModeBits; }
    /// Whether the device can draw it; prints why not.
    bool IsSupported(const PropertySheet& sheet);
    /// The mesh channels the pass reads, completing its binding on the way.
    uint32_t GetRequiredChannels(const PropertySheet& sheet);
    /// Sets the device up for a draw; the binding to draw with, or null.
    const ChannelAssigns* ApplyPass(uint32_t key, const PropertySheet& sheet, PassStateOwner* owner);
    /// Gives back the programs and the texture combiners.
    void ReleaseResources();
    /// A hash of the pass, the keyword words and the values its programs'
    /// variants for the global keywords read from sheet.
    uint32_t HashProgramValues(uint64_t keywords, const PropertySheet& sheet) const;

    int GetKind() const { return m_Kind; }
    const std::string& GetName() const { return m_Name; }
    const ParserTags& GetTags() const { return m_Tags; }
    /// -1 when the pass has no such tag.
    int GetTagValue(int tagNameID) const;
    PassState& GetState() { return m_State; }
    const PassState& GetState() const { return m_State; }
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    uint32_t GetProgramChannels() const { return m_ProgramChannels; }
    const std::vector<TextureStage>& GetTextureStages() const { return m_TextureStages; }
    TextureCombinersHandle GetTextureCombiners() const { return m_TextureCombiners; }
    ShaderPropertyID GetGrabTexture() const { return m_GrabTexture; }
    /// The plain property IDs the pass reads, and the bytes of their values.
    const std::set<int>& GetUsedProperties() const { return m_UsedProperties.ids; }
    int GetUsedPropertyBytes() const { return m_UsedProperties.valueSize; }

private:
    friend RuntimePass* BuildPass(const ParserPass&, ShaderErrors&, std::vector<ShaderPropertyID>&, bool);
    friend RuntimePass* BuildGrabPass(const ParserGrabPass&);
    ~RuntimePass();
    template <class T>
    friend void ::VeltoDelete(T* object, MemoryLabel label);

    void BindFixedFunctionChannels(const PropertySheet& sheet);
    bool CreateTextureCombiners(const PropertySheet& sheet);

    PassState m_State;
    ChannelAssigns m_Channels;
    uint32_t m_ProgramChannels = 0;
    std::string m_Name;
    int m_Kind;
    std::vector<TextureStage> m_TextureStages;
    TextureCombinersHandle m_TextureCombiners;
    int m_RefCount = 1;
    int m_LightModeBits = 0;
    ParserTags m_Tags;
    ShaderPropertyID m_GrabTexture = kNoProperty;
    ShaderPropertyNameSet m_UsedProperties;
};

/// A normal pass with one reference. stateProperties (the subshader's) gains
/// every plain property ID the pass reads that it does not hold yet.
/// programsAtLoad: whether its programs can run must be known now, as the
/// shader has another subshader to fall to (they are compiled now and linked
/// on their first draw); a shadow pass's programs are linked now.
RuntimePass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, std::vector<ShaderPropertyID>& stateProperties,
                       bool programsAtLoad = true);
/// The state's programs are usable and its blending is the device's.
bool IsPassStateSupported(const PassState& state, const PassDeviceSupport& support);
/// The pass's LIGHTMODE tag is SHADOWCASTER or SHADOWCOLLECTOR.
bool IsShadowPass(const RuntimePass& pass);
/// Prints "WARNING: Shader " and format with the name of the shader being
/// built (and passName when given).
void PrintUnsupported(const char* format, const char* passName = nullptr);
} // namespace Tintora
