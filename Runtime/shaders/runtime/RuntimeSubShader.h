#pragma once
// One subshader of a runtime shader: its passes (shared, reference counted),
// how many of them are drawn, its tags and LOD, and what the render loops ask
// of it: the rendering paths its light modes serve, its shadow passes and its
// queue. Main thread.

#include "Runtime/shaders/properties/ShaderPropertyID.h"
#include "Runtime/shaders/tintora/ParserState.h"

#include <cstdint>
#include <vector>

namespace Tintora
{
class PropertySheet;
class RuntimePass;

enum RenderPathBits
{
    kRenderPathVertexLit = 1,
    kRenderPathLightmapped = 2,
    kRenderPathForward = 4,
    kRenderPathDeferred = 8,
};

class RuntimeSubShader
{
public:
    RuntimeSubShader() = default;
    /// Releases each listed pass once.
    ~RuntimeSubShader();
    RuntimeSubShader(const RuntimeSubShader&) = delete;
    RuntimeSubShader& operator=(const RuntimeSubShader&) = delete;

    /// A fallback's copy: the same passes (one more reference each), tags,
    /// LOD, channels and shadow choices; the flags are recomputed later.
    static RuntimeSubShader* Copy(const RuntimeSubShader& source);

    /// Takes the caller's reference; counted for drawing.
    void AppendPass(RuntimePass* pass);
    /// Adds a reference; the pass is drawn first.
    void InsertPassAtFront(RuntimePass* pass);
    /// Drops or uncounts what the device cannot draw; false when the
    /// subshader is unusable.
    bool RemoveUnsupportedPasses(const PropertySheet& sheet);
    void UpdateRequiredChannels(const PropertySheet& sheet);
    /// Render paths, forward-add and shadow flags, shadow passes, queue.
    void UpdateFlags();
    /// The first counted pass whose LIGHTMODE tag names mode, or -1.
    int FindPassByLightMode(int mode) const;
    void ReleaseResources();
    /// -1 when there is no such tag.
    int GetTagValue(int tagNameID) const;

    std::vector<RuntimePass*> passes;
    int passCount = 0;
    ParserTags tags;
    uint32_t requiredChannels = 0;
    std::vector<ShaderPropertyID> stateProperties;
    int lod = 0;
    int renderPaths = 0;
    bool hasForwardAdd = false;
    /// A pass reads the object's own lights (vertex-lit or forward lighting):
    /// the forward loop chooses lights only for such subshaders.
    bool readsObjectLights = false;
    bool forwardAddShadows = false;
    bool needsDefaultPass = false;
    bool castsShadows = true;
    int shadowCasterPass = -1;
    int shadowCollectorPass = -1;
    int queue = -1;
};

/// "Background" 1000, "Geometry" 2000, "AlphaTest" 2450, "Transparent" 3000,
/// "Overlay" 4000 at the start of the text (any case), optionally followed by
/// a signed offset ("Geometry+1"). False, queue untouched, for anything else.
bool ParseQueueName(const std::string& text, int* queue);
} // namespace Tintora
