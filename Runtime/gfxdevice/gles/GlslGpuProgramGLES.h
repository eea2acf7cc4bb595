#pragma once
// A GLSL ES program of a shader pass: one text holds both stages in VERTEX
// and FRAGMENT blocks. It is cut into its stages, given the fragment
// precision, its attributes bound to the fixed locations, compiled and linked
// (or loaded from the program-binary cache), and its uniforms read into the
// parameter list. A variant per fog mode is made on first use by patching fog
// code into copies of the sources; the main program too is linked only for
// the first draw without fog (or for a fog mode whose variant failed); a
// program only checked at load compiles its stages then and links nothing
// before its first draw. Before
// each draw the variant of the device's fog mode is made current and its
// values uploaded through its own uniform cache. Main thread, with the
// context current.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles/UniformCacheGLES.h"
#include "Runtime/gfxdevice/programs/GpuProgram.h"

#include <string>

class ChannelAssigns;
class ConstantBuffersGLES;
class GpuProgramCreateInfo;
class GpuProgramParameters;

class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    /// Builds the program of the info's first fog mode from the text without
    /// its prefix (the main program when that variant fails), or only
    /// compiles its stages for kCheckOnly; the info receives the channel
    /// assignments and that mode's parameter list (none when checked only).
    /// An empty text makes a program without GL objects.
    GlslGpuProgramGLES(const std::string& source, GpuProgramCreateInfo& info);
    ~GlslGpuProgramGLES() override;

    /// The mesh channels the text's vertex stage reads, as building records
    /// them, without GL.
    static void ReadChannels(const std::string& source, ChannelAssigns& channels);

    /// GLSL programs are applied through ApplyProgram.
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}

    /// The fog mode whose variant is there to use (0: the main program),
    /// making it on first use. params (that mode's list, when not ready yet)
    /// receives the uniforms of the program that draws under it: the
    /// variant's, or the main program's when the variant failed; it stays
    /// unready when neither builds. A variant that failed once is never
    /// tried again.
    int GetFogVariant(int fogMode, GpuProgramParameters& params, GpuProgramCreateInfo* info);
    /// Makes the variant of the device's fog mode current and uploads the
    /// values and textures of the buffer (params' layout), and the fog
    /// uniforms; values of uniform blocks go into the device's buffers when given. The fog mode used.
    int ApplyProgram(const GpuProgramParameters& params, const uint8_t* buffer, ConstantBuffersGLES* blocks = nullptr);

    const std::string& GetVertexSource() const { return m_VertexSource; }
    /// The attribute locations (one bit each) the vertex stage reads.
    uint32_t GetAttributeLocations() const { return m_AttributeLocations; }
    const std::string& GetFragmentSource() const { return m_Source; }
    bool HasFogVariantFailed(int fogMode) const { return m_FogFailed[fogMode]; }
    int GetFogColorLocation(int fogMode) const { return m_FogColorLocations[fogMode]; }
    int GetFogParamsLocation(int fogMode) const { return m_FogParamsLocations[fogMode]; }
    const UniformCacheGLES& GetUniformCache(int fogMode) const { return m_UniformCaches[fogMode]; }

private:
    /// The main program, linked when missing; false when it cannot be (said once).
    bool LinkMainProgram();
    /// The variant of fogMode (above 0) made when missing; 0 when it failed.
    int MakeFogVariant(int fogMode);
    /// Whether the main program's stages compile (nothing is kept).
    bool StagesCompile();
    /// Compiles the mode's stages into its shader objects; fragment may take the cube-lod workaround.
    bool CompileStages(int fogMode, const std::string& vertexSource, std::string& fragment);
    bool CompileAndLink(int fogMode, const std::string& vertexSource, const std::string& fragmentSource);
    /// Reads the variant's uniforms into params and makes its uniform cache.
    void ReadUniforms(int fogMode, GpuProgramParameters& params, GpuProgramCreateInfo* info);
    void DeleteVariant(int fogMode);

    UniformCacheGLES m_UniformCaches[kFogModeCount];
    std::string m_VertexSource;
    uint32_t m_AttributeLocations = 0;
    GLuint m_VertexShaders[kFogModeCount] = {0, 0, 0, 0};
    GLuint m_FragmentShaders[kFogModeCount] = {0, 0, 0, 0};
    int m_FogColorLocations[kFogModeCount] = {-1, -1, -1, -1};
    int m_FogParamsLocations[kFogModeCount] = {-1, -1, -1, -1};
    bool m_FogFailed[kFogModeCount] = {false, false, false, false};
};

/// Uploads the buffer's values through the cache: single values, matrices
/// and one-vector arrays cached, longer arrays sent directly; the constant buffers' values are
/// written into their buffers of blocks (registered ones), else stepped
/// over. The position after every value.
const uint8_t* UploadProgramParams(const GpuProgramParameters& params, const uint8_t* buffer, UniformCacheGLES& cache,
                                   ConstantBuffersGLES* blocks = nullptr);

/// The fog parameter vector of the fog uniforms: (density x 1.2011224,
/// density x 1.442695, 0, 0), and for linear fog z = -g and w = g x end with
/// g = 1 / (end - start) (0 when end and start nearly meet).
Vector4f ComputeFogParamsVector(const GfxFogParams& fog);
