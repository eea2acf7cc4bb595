#pragma once
// What the 2D uploads defined on each texture's levels, so an upload of the
// same size and formats replaces the pixels of the storage already there
// (glTexSubImage2D) rather than defining the level anew (glTexImage2D), which
// leads the driver to free and allocate the level's memory each time. The
// picture GL then holds is the same either way.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <unordered_map>
#include <vector>

class UploadedLevelsGLES
{
public:
    struct Level
    {
        GLint internalFormat = 0;
        GLenum format = 0;
        GLenum type = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Level&) const = default;
    };

    /// True when the last 2D upload into this texture, under this GL name,
    /// defined the level with these values.
    bool Holds(TextureID texture, GLuint name, int level, const Level& wanted) const;
    void Record(TextureID texture, GLuint name, int level, const Level& defined);
    /// The texture's levels were defined by something else, or it is gone.
    void Forget(TextureID texture);
    /// The GL context's names died with it.
    void ForgetAll() { m_Textures.clear(); }

private:
    struct Entry
    {
        GLuint name = 0;
        std::vector<Level> levels;
    };
    std::unordered_map<int32_t, Entry> m_Textures;
};
