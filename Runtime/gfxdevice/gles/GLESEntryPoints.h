#pragma once
// The GL functions that are core in OpenGL ES 3 but extensions in ES 2
// (queries, program binaries, buffer mapping, multisample storage) and the
// vendor extensions both use (debug markers and output, the QCOM alpha test,
// timer queries), called through a table so the same device code runs on
// both API versions. One table is filled by looking the functions up (ES 2
// contexts), one with the ES 3 core functions; the device being created
// fills one and makes it current. A null entry: not available.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

struct GLESEntryPoints
{
    PFNGLPUSHGROUPMARKEREXTPROC glPushGroupMarker = nullptr;
    PFNGLPOPGROUPMARKEREXTPROC glPopGroupMarker = nullptr;
    PFNGLGENQUERIESPROC glGenQueries = nullptr;
    PFNGLDELETEQUERIESPROC glDeleteQueries = nullptr;
    PFNGLBEGINQUERYPROC glBeginQuery = nullptr;
    PFNGLENDQUERYPROC glEndQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC glGetQueryObjectuiv = nullptr;
    PFNGLGETPROGRAMBINARYPROC glGetProgramBinary = nullptr;
    PFNGLPROGRAMBINARYPROC glProgramBinary = nullptr;
    PFNGLGETACTIVEUNIFORMBLOCKIVPROC glGetActiveUniformBlockiv = nullptr;
    PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC glGetActiveUniformBlockName = nullptr;
    PFNGLUNIFORMBLOCKBINDINGPROC glUniformBlockBinding = nullptr;
    PFNGLGETACTIVEUNIFORMSIVPROC glGetActiveUniformsiv = nullptr;
    PFNGLBINDBUFFERBASEPROC glBindBufferBase = nullptr;
    PFNGLMAPBUFFERRANGEPROC glMapBufferRange = nullptr;
    PFNGLUNMAPBUFFERPROC glUnmapBuffer = nullptr;
    PFNGLFLUSHMAPPEDBUFFERRANGEPROC glFlushMappedBufferRange = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC glRenderbufferStorageMultisample = nullptr;
    PFNGLALPHAFUNCQCOMPROC glAlphaFuncQCOM = nullptr;
    PFNGLDEBUGMESSAGECONTROLKHRPROC glDebugMessageControl = nullptr;
    PFNGLDEBUGMESSAGECALLBACKKHRPROC glDebugMessageCallback = nullptr;
    PFNGLQUERYCOUNTEREXTPROC glQueryCounter = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC glGetQueryObjectui64v = nullptr;
};

/// The current table; before any device set it, an empty one.
const GLESEntryPoints& GetGLESEntryPoints();

/// The ES 2 device's pointers outside the tables.
struct GLESExtensionFunctions
{
    PFNGLDISCARDFRAMEBUFFEREXTPROC glDiscardFramebuffer = nullptr;
    PFNGLMAPBUFFEROESPROC glMapBuffer = nullptr;
    PFNGLDRAWBUFFERSNVPROC glDrawBuffers = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC glResolveMultisampleFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC glFramebufferTexture2DMultisample = nullptr;
};
const GLESExtensionFunctions& GetGLESExtensionFunctions();

/// Fills the entries both tables look up by name: the group markers, the
/// QCOM alpha function, the debug pair, the query counter and its result.
void LoadCommonGLESEntryPoints(GLESEntryPoints& table);
/// The ES 2 table by lookup (no uniform blocks, no multisample storage), made
/// current; also the discard, map and draw-buffers pointers.
void LoadGLESExtensionEntryPoints();
/// The ES 3 table from the core functions, made current.
void SetGLES30CoreEntryPoints();

/// What DetectGLESMultisampleExtensions found.
struct GLESMultisampleSupport
{
    bool resolve = false;
    bool renderToTexture = false;
    /// The GL enum to ask the sample limit with; 0 when neither is there.
    GLenum maxSamplesQuery = 0;
};
/// Fills the extension table's multisample storage entry and the resolve and
/// texture-attachment pointers from the APPLE, IMG and EXT extensions.
GLESMultisampleSupport DetectGLESMultisampleExtensions();

/// Back to no table at all (tests, or a device that went away).
void ResetGLESEntryPoints();
