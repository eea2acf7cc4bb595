/*
 * Looks up GL functions and publishes them through one current table, so callers need not know
 * which ES version supplied them. LoadGLESExtensionEntryPoints fills the extension table by name,
 * SetGLES30CoreEntryPoints fills the core table mostly from linked functions, and each then points
 * g_Current at its own. DetectGLESMultisampleExtensions completes the extension table and has to
 * run after that load. A null entry means the function is not available.
 */
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"

#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles/GLESProcAddress.h"

namespace
{
GLESEntryPoints g_ExtensionTable;
GLESEntryPoints g_CoreTable;
const GLESEntryPoints g_EmptyTable;
// Never null: before a loader has run and after a reset it names the empty table, so callers can
// test entries without testing the table first.
const GLESEntryPoints* g_Current = &g_EmptyTable;
GLESExtensionFunctions g_ExtensionFunctions;

template <typename Function>
void Find(Function& entry, const char* name)
{
    // Stores the result even when the lookup fails, so an earlier address in entry does not
    // survive.
    entry = reinterpret_cast<Function>(GLES::GetGLProcAddress(name));
}

template <typename Function>
void FindWithSuffixes(Function& entry, const char* name)
{
    entry = reinterpret_cast<Function>(GLES::GetGLProcAddressWithSuffixes(name));
}

template <typename Function>
void FindFirst(Function& entry, const char* name, const char* fallback)
{
    Find(entry, name);
    if (entry == nullptr)
        Find(entry, fallback);
}
} // namespace

// The reference names the table current at the time of the call; one kept across a loader or a
// reset may go on reading a table that is no longer current.
const GLESEntryPoints& GetGLESEntryPoints()
{
    return *g_Current;
}

const GLESExtensionFunctions& GetGLESExtensionFunctions()
{
    return g_ExtensionFunctions;
}

void LoadCommonGLESEntryPoints(GLESEntryPoints& table)
{
    Find(table.glPushGroupMarker, "glPushGroupMarkerEXT");
    Find(table.glPopGroupMarker, "glPopGroupMarkerEXT");
    Find(table.glAlphaFuncQCOM, "glAlphaFuncQCOM");
    // The names without suffix only when neither suffixed one is there.
    Find(table.glDebugMessageControl, "glDebugMessageControlKHR");
    Find(table.glDebugMessageCallback, "glDebugMessageCallbackKHR");
    // One suffixed name alone is enough to skip this, so the pair never mixes the two namings; the
    // missing half stays null and InitGLESCaps leaves hasDebugOutput off.
    if (table.glDebugMessageControl == nullptr && table.glDebugMessageCallback == nullptr)
    {
        Find(table.glDebugMessageControl, "glDebugMessageControl");
        Find(table.glDebugMessageCallback, "glDebugMessageCallback");
    }
    // These two fall back one by one: a missing EXT name is retried as NV whatever the other
    // lookup gave.
    FindFirst(table.glQueryCounter, "glQueryCounterEXT", "glQueryCounterNV");
    FindFirst(table.glGetQueryObjectui64v, "glGetQueryObjectui64vEXT", "glGetQueryObjectui64vNV");
}

void LoadGLESExtensionEntryPoints()
{
    GLESEntryPoints& table = g_ExtensionTable;
    // Starts from an empty table so no address from an earlier load is kept.
    table = GLESEntryPoints();
    LoadCommonGLESEntryPoints(table);
    FindWithSuffixes(table.glGenQueries, "glGenQueries");
    FindWithSuffixes(table.glDeleteQueries, "glDeleteQueries");
    FindWithSuffixes(table.glBeginQuery, "glBeginQuery");
    FindWithSuffixes(table.glEndQuery, "glEndQuery");
    FindWithSuffixes(table.glGetQueryObjectuiv, "glGetQueryObjectuiv");
    Find(table.glGetProgramBinary, "glGetProgramBinaryOES");
    Find(table.glProgramBinary, "glProgramBinaryOES");
    FindWithSuffixes(table.glMapBufferRange, "glMapBufferRange");
    FindWithSuffixes(table.glUnmapBuffer, "glUnmapBuffer");
    FindWithSuffixes(table.glFlushMappedBufferRange, "glFlushMappedBufferRange");
    // Uniform blocks and multisample storage are not for ES 2.
    table.glGetActiveUniformBlockiv = nullptr;
    table.glGetActiveUniformBlockName = nullptr;
    table.glUniformBlockBinding = nullptr;
    table.glGetActiveUniformsiv = nullptr;
    table.glBindBufferBase = nullptr;
    // Stays null unless DetectGLESMultisampleExtensions finds an extension that supplies it.
    table.glRenderbufferStorageMultisample = nullptr;
    g_Current = &table;

    FindWithSuffixes(g_ExtensionFunctions.glDiscardFramebuffer, "glDiscardFramebufferEXT");
    FindWithSuffixes(g_ExtensionFunctions.glMapBuffer, "glMapBufferOES");
    FindWithSuffixes(g_ExtensionFunctions.glDrawBuffers, "glDrawBuffersNV");
    g_ExtensionFunctions.glResolveMultisampleFramebuffer = nullptr;
    g_ExtensionFunctions.glFramebufferTexture2DMultisample = nullptr;
}

// Addresses of linked functions need no lookup or null test; only the shared extension entries are
// still searched by name.
void SetGLES30CoreEntryPoints()
{
    GLESEntryPoints& table = g_CoreTable;
    table = GLESEntryPoints();
    LoadCommonGLESEntryPoints(table);
    table.glGenQueries = &glGenQueries;
    table.glDeleteQueries = &glDeleteQueries;
    table.glBeginQuery = &glBeginQuery;
    table.glEndQuery = &glEndQuery;
    table.glGetQueryObjectuiv = &glGetQueryObjectuiv;
    table.glGetProgramBinary = &glGetProgramBinary;
    table.glProgramBinary = &glProgramBinary;
    table.glGetActiveUniformBlockiv = &glGetActiveUniformBlockiv;
    table.glGetActiveUniformBlockName = &glGetActiveUniformBlockName;
    table.glUniformBlockBinding = &glUniformBlockBinding;
    table.glGetActiveUniformsiv = &glGetActiveUniformsiv;
    table.glBindBufferBase = &glBindBufferBase;
    table.glMapBufferRange = &glMapBufferRange;
    table.glUnmapBuffer = &glUnmapBuffer;
    table.glFlushMappedBufferRange = &glFlushMappedBufferRange;
    table.glRenderbufferStorageMultisample = &glRenderbufferStorageMultisample;
    g_Current = &table;
}

// An extension counts only when both its storage function and its partner were found. Nothing is
// cleared at the start, so without an extension the entries stay as the load left them, null.
GLESMultisampleSupport DetectGLESMultisampleExtensions()
{
    GLESMultisampleSupport support;
    GLESEntryPoints& table = g_ExtensionTable;
    if (GLES::QueryExtension("GL_APPLE_framebuffer_multisample"))
    {
        Find(table.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
        Find(g_ExtensionFunctions.glResolveMultisampleFramebuffer, "glResolveMultisampleFramebufferAPPLE");
        if (table.glRenderbufferStorageMultisample != nullptr &&
            g_ExtensionFunctions.glResolveMultisampleFramebuffer != nullptr)
        {
            support.resolve = true;
            support.maxSamplesQuery = GL_MAX_SAMPLES_APPLE;
        }
        else
        {
            table.glRenderbufferStorageMultisample = nullptr;
            g_ExtensionFunctions.glResolveMultisampleFramebuffer = nullptr;
        }
    }
    // IMG is preferred when both names are listed, and the same flag picks both functions and the
    // sample query, so the two variants cannot mix.
    const bool img = GLES::QueryExtension("GL_IMG_multisampled_render_to_texture");
    if (img || GLES::QueryExtension("GL_EXT_multisampled_render_to_texture"))
    {
        // This step runs second and its storage entry wins.
        Find(table.glRenderbufferStorageMultisample,
             img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        Find(g_ExtensionFunctions.glFramebufferTexture2DMultisample,
             img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        if (table.glRenderbufferStorageMultisample != nullptr &&
            g_ExtensionFunctions.glFramebufferTexture2DMultisample != nullptr)
        {
            support.renderToTexture = true;
            // Replaces the APPLE query when both steps succeed, matching the storage entry that
            // replaced the APPLE one.
            support.maxSamplesQuery = img ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES_EXT;
        }
        else
        {
            table.glRenderbufferStorageMultisample = nullptr;
            g_ExtensionFunctions.glFramebufferTexture2DMultisample = nullptr;
        }
    }
    return support;
}

// Drops the addresses found so far; callers get null entries until a loader runs again.
void ResetGLESEntryPoints()
{
    g_ExtensionTable = GLESEntryPoints();
    g_CoreTable = GLESEntryPoints();
    g_ExtensionFunctions = GLESExtensionFunctions();
    g_Current = &g_EmptyTable;
}
