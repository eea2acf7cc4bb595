/*
 * Resolves GL function names in stages: a test lookup if one is set, then the symbols of the
 * running program, then eglGetProcAddress. The last stage is guarded by a table that ties
 * extension functions to the extensions bringing them, checked against what the current context
 * lists. Only the handle of the program image is kept between calls, so hiding an extension
 * changes the next lookup but not pointers fetched before.
 */
#include "Runtime/gfxdevice/gles/GLESProcAddress.h"

#include "Runtime/gfxdevice/gles/GLESExtensions.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <string>

namespace
{
GLES::ProcAddressLookup g_TestLookup = nullptr;

struct EntryPointExtension
{
    const char* name;
    // GetExtensionOfEntryPoint reports this one, even when the alternative is what got the
    // function accepted.
    const char* extension;
    /// A second extension that brings the same function, or null.
    const char* alternative;
};

// The extension entry points the devices ask for and what brings each.
const EntryPointExtension kEntryPointExtensions[] = {
    {"glPushGroupMarkerEXT", "GL_EXT_debug_marker", nullptr},
    {"glPopGroupMarkerEXT", "GL_EXT_debug_marker", nullptr},
    {"glInsertEventMarkerEXT", "GL_EXT_debug_marker", nullptr},
    {"glGenQueriesEXT", "GL_EXT_disjoint_timer_query", "GL_EXT_occlusion_query_boolean"},
    {"glDeleteQueriesEXT", "GL_EXT_disjoint_timer_query", "GL_EXT_occlusion_query_boolean"},
    {"glBeginQueryEXT", "GL_EXT_disjoint_timer_query", "GL_EXT_occlusion_query_boolean"},
    {"glEndQueryEXT", "GL_EXT_disjoint_timer_query", "GL_EXT_occlusion_query_boolean"},
    {"glGetQueryObjectuivEXT", "GL_EXT_disjoint_timer_query", "GL_EXT_occlusion_query_boolean"},
    {"glGetProgramBinaryOES", "GL_OES_get_program_binary", nullptr},
    {"glProgramBinaryOES", "GL_OES_get_program_binary", nullptr},
    {"glMapBufferRangeEXT", "GL_EXT_map_buffer_range", nullptr},
    {"glFlushMappedBufferRangeEXT", "GL_EXT_map_buffer_range", nullptr},
    {"glMapBufferOES", "GL_OES_mapbuffer", nullptr},
    {"glUnmapBufferOES", "GL_OES_mapbuffer", nullptr},
    {"glAlphaFuncQCOM", "GL_QCOM_alpha_test", nullptr},
    {"glDebugMessageControlKHR", "GL_KHR_debug", nullptr},
    {"glDebugMessageCallbackKHR", "GL_KHR_debug", nullptr},
    {"glQueryCounterEXT", "GL_EXT_disjoint_timer_query", nullptr},
    {"glGetQueryObjectui64vEXT", "GL_EXT_disjoint_timer_query", nullptr},
    {"glQueryCounterNV", "GL_NV_timer_query", nullptr},
    {"glGetQueryObjectui64vNV", "GL_NV_timer_query", nullptr},
    {"glDiscardFramebufferEXT", "GL_EXT_discard_framebuffer", nullptr},
    {"glDrawBuffersNV", "GL_NV_draw_buffers", nullptr},
    {"glDrawBuffersEXT", "GL_EXT_draw_buffers", nullptr},
    {"glRenderbufferStorageMultisampleAPPLE", "GL_APPLE_framebuffer_multisample", nullptr},
    {"glResolveMultisampleFramebufferAPPLE", "GL_APPLE_framebuffer_multisample", nullptr},
    {"glRenderbufferStorageMultisampleIMG", "GL_IMG_multisampled_render_to_texture", nullptr},
    {"glFramebufferTexture2DMultisampleIMG", "GL_IMG_multisampled_render_to_texture", nullptr},
    {"glRenderbufferStorageMultisampleEXT", "GL_EXT_multisampled_render_to_texture", nullptr},
    {"glFramebufferTexture2DMultisampleEXT", "GL_EXT_multisampled_render_to_texture", nullptr},
};

const EntryPointExtension* FindEntry(const char* name)
{
    for (const EntryPointExtension& entry : kEntryPointExtensions)
    {
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}

void* OwnImage()
{
    // dlopen with a null name gives a handle to the main program, whose symbol search also covers
    // the libraries loaded with it. It is opened once and never closed; a failed open stays null,
    // which skips the image stage from then on.
    static void* image = nullptr;
    static std::once_flag opened;
    std::call_once(opened, [] { image = dlopen(nullptr, RTLD_LAZY); });
    return image;
}

GLES::ProcAddress LookUp(const char* name)
{
    // A test lookup replaces the whole search: its null is final, with neither the image nor the
    // extension list asked.
    if (g_TestLookup != nullptr)
        return g_TestLookup(name);
    if (void* image = OwnImage())
    {
        if (void* found = dlsym(image, name))
            return reinterpret_cast<GLES::ProcAddress>(found);
    }
    // A name without a table row ends here with null, so a new extension function needs a row
    // before eglGetProcAddress is asked for it.
    const EntryPointExtension* entry = FindEntry(name);
    if (entry == nullptr)
        return nullptr;
    const bool listed = GLES::QueryExtension(entry->extension) ||
                        (entry->alternative != nullptr && GLES::QueryExtension(entry->alternative));
    return listed ? reinterpret_cast<GLES::ProcAddress>(eglGetProcAddress(name)) : nullptr;
}
} // namespace

namespace GLES
{
ProcAddress GetGLProcAddress(const char* name)
{
    return name != nullptr ? LookUp(name) : nullptr;
}

ProcAddress GetGLProcAddressWithSuffixes(const char* name)
{
    if (ProcAddress found = GetGLProcAddress(name))
        return found;
    // When the image exports none of the forms of glQueryCounter, KHR and OES fail for want of a
    // table row, EXT is accepted if GL_EXT_disjoint_timer_query is listed, and otherwise NV is
    // tried under GL_NV_timer_query.
    for (const char* suffix : {"KHR", "OES", "EXT", "NV"})
    {
        if (ProcAddress found = GetGLProcAddress((std::string(name) + suffix).c_str()))
            return found;
    }
    return nullptr;
}

void SetProcAddressLookupForTests(ProcAddressLookup lookup)
{
    g_TestLookup = lookup;
}

const char* GetExtensionOfEntryPoint(const char* name)
{
    const EntryPointExtension* entry = name != nullptr ? FindEntry(name) : nullptr;
    return entry != nullptr ? entry->extension : nullptr;
}
} // namespace GLES
