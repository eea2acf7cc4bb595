/*
 * Ties attribute names to fixed locations and mesh channels, judging use by searching the vertex
 * source text. BindAttributesAndChannels sets the locations on a program and then lets
 * ReadAttributeChannels fill the channel assignments; AttributeLocationsOf turns such assignments
 * into a bit mask. Locations set by glBindAttribLocation take effect at the next link, so binding
 * has to come before the program is linked.
 */
#include "Runtime/gfxdevice/gles/GLSLAttributes.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"

#include <string>

namespace
{
// In the rows with components 7 to 12 the location is the component minus 2, which the tangent
// binding relies on.
const GLSLAttribute kAttributes[kGLSLAttributeCount] = {
    {"_glesVertex", 0, kVertexCompVertex, "Vertex"},
    {"_glesColor", 1, kVertexCompColor, "Color"},
    {"_glesNormal", 2, kVertexCompNormal, "Normal"},
    {"_gles_unused__", -1, kVertexCompReserved, nullptr},
    {"_glesMultiTexCoord0", 3, kVertexCompTexCoord0, "TexCoord"},
    {"_glesMultiTexCoord1", 4, kVertexCompTexCoord1, "TexCoord1"},
    {"_glesMultiTexCoord2", 5, 7, "TexCoord2"},
    {"_glesMultiTexCoord3", 6, 8, "TexCoord3"},
    {"_glesMultiTexCoord4", 7, 9, "TexCoord4"},
    {"_glesMultiTexCoord5", 8, 10, "TexCoord5"},
    {"_glesMultiTexCoord6", 9, 11, "TexCoord6"},
    {"_glesMultiTexCoord7", 10, 12, "TexCoord7"},
};

int CountOccurrences(const std::string& text, const char* word)
{
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}
} // namespace

const GLSLAttribute* GetGLSLAttributes()
{
    return kAttributes;
}

void ReadAttributeChannels(const std::string& vertexSource, ChannelAssigns& channels)
{
    for (const GLSLAttribute& attribute : kAttributes)
    {
        if (attribute.channelName == nullptr || vertexSource.find(attribute.name) == std::string::npos)
            continue;
        const int channel = ShaderChannelFromName(attribute.channelName);
        if (channel >= 0)
            channels.Bind(channel, attribute.component);
    }
    if (CountOccurrences(vertexSource, "TANGENT") >= 2)
    {
        // This runs after the table loop so that inputs already fed count as taken: if
        // _glesMultiTexCoord2 has claimed component 7, the tangent goes to 8. With all five taken,
        // it is bound to none.
        for (int component = 7; component <= 11; ++component)
        {
            if (channels.GetSourceForTarget(component) >= 0)
                continue;
            channels.Bind(kShaderChannelTangent, component);
            break;
        }
    }
}

uint32_t AttributeLocationsOf(const ChannelAssigns& channels)
{
    uint32_t locations = 0;
    for (const GLSLAttribute& attribute : kAttributes)
    {
        // The negative location is ruled out first because shifting by it is undefined. Feeding
        // only locations 0 and 3 gives binary 1001, or 9.
        if (attribute.location >= 0 && channels.GetSourceForTarget(attribute.component) >= 0)
            locations |= 1u << attribute.location;
    }
    return locations;
}

bool BindAttributesAndChannels(const std::string& vertexSource, ChannelAssigns& channels, GLuint program)
{
    const int attributeLimit = GetGraphicsCaps().gles.maxVertexAttributes;
    for (const GLSLAttribute& attribute : kAttributes)
    {
        if (vertexSource.find(attribute.name) == std::string::npos)
            continue;
        // The unused row's -1 passes this test and is skipped below. A failure returns before
        // channels is touched, though earlier names are already bound on the program.
        if (attribute.location >= attributeLimit)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        if (attribute.location >= 0)
            glBindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name);
    }
    ReadAttributeChannels(vertexSource, channels);
    for (int component = 7; component <= 11; ++component)
    {
        // Component 8, for example, gives location 6, the slot the table assigns to
        // _glesMultiTexCoord3.
        if (channels.GetSourceForTarget(component) == kShaderChannelTangent)
            glBindAttribLocation(program, static_cast<GLuint>(component - 2), "_glesTANGENT");
    }
    return true;
}

void BindAllAttributes(GLuint program)
{
    const int attributeLimit = GetGraphicsCaps().gles.maxVertexAttributes;
    for (const GLSLAttribute& attribute : kAttributes)
    {
        if (attribute.location >= 0 && attribute.location < attributeLimit)
            glBindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name);
    }
}
