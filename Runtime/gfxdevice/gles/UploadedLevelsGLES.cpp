/*
 * Remembers the size and formats each texture level was last defined with, keyed by texture ID and
 * checked against the GL name.
 */
#include "Runtime/gfxdevice/gles/UploadedLevelsGLES.h"

bool UploadedLevelsGLES::Holds(TextureID texture, GLuint name, int level, const Level& wanted) const
{
    const auto found = m_Textures.find(texture.m_ID);
    return found != m_Textures.end() && found->second.name == name && level >= 0 &&
           static_cast<size_t>(level) < found->second.levels.size() && found->second.levels[level] == wanted;
}

void UploadedLevelsGLES::Record(TextureID texture, GLuint name, int level, const Level& defined)
{
    if (level < 0)
        return;
    Entry& entry = m_Textures[texture.m_ID];
    // A different GL name means different storage, so the levels noted under the old name no
    // longer hold.
    if (entry.name != name)
        entry = Entry{name, {}};
    // Levels skipped over get a zero-sized default, which matches no real upload.
    if (entry.levels.size() <= static_cast<size_t>(level))
        entry.levels.resize(static_cast<size_t>(level) + 1);
    entry.levels[level] = defined;
}

void UploadedLevelsGLES::Forget(TextureID texture)
{
    m_Textures.erase(texture.m_ID);
}
