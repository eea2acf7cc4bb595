/*
 * Makes the parameter list and the channel assignments on first request and collects errors;
 * GetParameters and GetChannelAssigns give null until then.
 */
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"

#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"

GpuProgramCreateInfo::GpuProgramCreateInfo(ShaderPropertyNameSet* names) : m_Names(names)
{
}

// Defined here, where both held types are complete, as unique_ptr needs in order to delete them.
GpuProgramCreateInfo::~GpuProgramCreateInfo() = default;

GpuProgramParameters& GpuProgramCreateInfo::CreateParameters()
{
    if (m_Parameters == nullptr)
        m_Parameters = std::make_unique<GpuProgramParameters>();
    return *m_Parameters;
}

ChannelAssigns& GpuProgramCreateInfo::CreateChannelAssigns()
{
    if (m_ChannelAssigns == nullptr)
        m_ChannelAssigns = std::make_unique<ChannelAssigns>();
    return *m_ChannelAssigns;
}

void GpuProgramCreateInfo::AddError(const std::string& message, int line, bool warning, int platform)
{
    m_Errors.push_back({message, line, warning, platform});
}
