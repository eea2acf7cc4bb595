#include "Runtime/gfxdevice/GLESExtensionQuery.h"

#include <GLES3/gl3.h>

#include <cstring>

bool VeltoGLESQueryExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (name == nullptr || extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    if (length == 0)
        return false;
    // A whole word only: "GL_OES_depth" must not match "GL_OES_depth24".
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == '\0' || at[length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}
