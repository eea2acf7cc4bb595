#pragma once
// The fixed vertex attributes of every program the OpenGL ES devices build:
// each name has its location and the vertex component it feeds, so meshes
// wire their channels the same way for every program.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstdint>
#include <string>

class ChannelAssigns;

struct GLSLAttribute
{
    const char* name;
    /// -1: never bound.
    int location;
    /// The program input (VertexComponent) it is.
    int component;
    /// The mesh channel's name that feeds it, or null.
    const char* channelName;
};

enum
{
    kGLSLAttributeCount = 12,
};
/// _glesVertex, _glesColor, _glesNormal, an unused slot, _glesMultiTexCoord0-7.
const GLSLAttribute* GetGLSLAttributes();

/// The mesh channel of each table attribute whose name occurs in the vertex
/// source, and the tangent's as below, without GL: what binding records.
void ReadAttributeChannels(const std::string& vertexSource, ChannelAssigns& channels);
/// The locations (one bit each) of the table attributes whose vertex
/// components the channels feed: what a program recorded so reads.
uint32_t AttributeLocationsOf(const ChannelAssigns& channels);
/// For each attribute whose name occurs in the vertex source: binds it to its
/// location and records its channel in channels. With "TANGENT" twice in the
/// source, the first free texture-coordinate input from the third on gets the
/// tangent, bound as "_glesTANGENT". False (reported) when a location is
/// beyond the driver's attribute count.
bool BindAttributesAndChannels(const std::string& vertexSource, ChannelAssigns& channels, GLuint program);
/// Binds every table attribute with a location below the driver's attribute
/// count, whatever the sources use (the generated programs).
void BindAllAttributes(GLuint program);
