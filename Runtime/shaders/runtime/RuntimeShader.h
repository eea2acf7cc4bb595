#pragma once
// The runtime form of a shader text: the default values of its properties,
// its subshaders (its own in text order, then its fallback's) and which of
// them serves by default and per rendering path, with the shader's queue.
// Materials copy the default properties and draw the passes; the render loops
// ask for queues, tags, path subshaders and shadow passes. Main thread.

#include "Runtime/shaders/properties/ShaderPropertyID.h"
#include "Runtime/shaders/runtime/RuntimeSubShader.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tintora
{
class PropertySheet;

enum RenderPath
{
    kPathVertexLit = 0,
    kPathLightmapped = 1,
    kPathForward = 2,
    kPathDeferred = 3,
    kPathCount = 4,
};

class RuntimeShader
{
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    /// Subshader flags, the default and per-path subshaders for the LOD
    /// limit, the queue and the projector flag.
    void UpdateSubShaderSelection();
    /// Reselects only when lod differs; -1 follows the global maximum LOD.
    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const { return maximumLOD; }
    /// The default subshader's value (defaultOnly), else the first
    /// subshader's that has the tag; -1 when none.
    int GetTag(int tagNameID, bool defaultOnly) const;
    int GetSubShaderQueue(int index) const;
    /// The shader name of the first Dependency named name, or null.
    const std::string* FindDependency(const std::string& name) const;
    /// A new sheet (one reference, the caller's) copied from the defaults.
    PropertySheet* CreateMaterialProperties() const;
    void ReleaseResources();
    /// Makes sure every counted pass has state objects for key.
    void ResolvePassStates(uint32_t key, const PropertySheet& sheet);

    int GetSubShaderCount() const { return static_cast<int>(subShaders.size()); }
    RuntimeSubShader& GetSubShader(int index) const { return *subShaders[index]; }
    const PropertySheet& GetDefaultProperties() const { return *defaultProperties; }
    PropertySheet& GetDefaultProperties() { return *defaultProperties; }

    std::vector<std::unique_ptr<RuntimeSubShader, void (*)(RuntimeSubShader*)>> subShaders;
    int pathSubShader[kPathCount] = {-1, -1, -1, -1};
    int defaultSubShader = 0;
    int queue = 2000;
    int maximumLOD = -1;
    bool ignoreProjector = false;
    std::vector<ShaderPropertyID> stateProperties;
    PropertySheet* defaultProperties;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
};

/// Owns a subshader made with VELTO_NEW under the shader label.
std::unique_ptr<RuntimeSubShader, void (*)(RuntimeSubShader*)> OwnSubShader(RuntimeSubShader* subShader);
} // namespace Tintora
