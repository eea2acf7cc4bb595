#pragma once
// What creating a program hands back besides the program: its parameter
// list, its channel assignments and the errors found in its text. The
// caller owns the record and everything it holds.

#include <memory>
#include <string>
#include <vector>

class ChannelAssigns;
class GpuProgramParameters;
struct ShaderPropertyNameSet;

struct GpuProgramError
{
    std::string message;
    int line = 0;
    bool warning = false;
    int platform = 0;
};

class GpuProgramCreateInfo
{
public:
    /// names: the shader's property-name set, or null.
    explicit GpuProgramCreateInfo(ShaderPropertyNameSet* names = nullptr);
    ~GpuProgramCreateInfo();
    GpuProgramCreateInfo(const GpuProgramCreateInfo&) = delete;
    GpuProgramCreateInfo& operator=(const GpuProgramCreateInfo&) = delete;

    /// The list, made on first use.
    GpuProgramParameters& CreateParameters();
    ChannelAssigns& CreateChannelAssigns();
    void AddError(const std::string& message, int line, bool warning, int platform);

    GpuProgramParameters* GetParameters() const { return m_Parameters.get(); }
    ChannelAssigns* GetChannelAssigns() const { return m_ChannelAssigns.get(); }
    const std::vector<GpuProgramError>& GetErrors() const { return m_Errors; }
    ShaderPropertyNameSet* GetPropertyNames() const { return m_Names; }

    /// 1 once a GLSL program has taken the record.
    int m_Kind = 0;
    /// For m_FirstFogMode: only whether the program can run is wanted now; a
    /// GLSL program compiles its stages and links on its first draw.
    static constexpr int kCheckOnly = -1;
    /// The fog mode the program's first draw uses: a GLSL program builds
    /// that mode's variant first and its main program only when needed.
    int m_FirstFogMode = 0;
    /// The fog mode whose parameter list GetParameters is (set by a GLSL
    /// program); -1 when none was read, every list waiting for its draw.
    int m_ParametersFogMode = 0;

private:
    std::unique_ptr<GpuProgramParameters> m_Parameters;
    std::vector<GpuProgramError> m_Errors;
    std::unique_ptr<ChannelAssigns> m_ChannelAssigns;
    ShaderPropertyNameSet* m_Names;
};
