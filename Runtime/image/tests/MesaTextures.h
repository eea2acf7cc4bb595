#pragma once
// Mesa as the oracle of the compressed formats it decodes: an OpenGL ES 3
// context on the headless EGL display, compressed uploads, and the decoded
// texels read back through a framebuffer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ImageTests
{
class MesaTextures
{
public:
    /// Null (with the reason in `why`) when no OpenGL ES 3 context can be made here.
    static std::unique_ptr<MesaTextures> Create(std::string& why);
    ~MesaTextures();

    bool HasExtension(const char* name) const;
    /// Uploads w x h of `internalFormat` and draws it 1:1 into an RGBA8 target:
    /// RGBA bytes, rows in upload order. Empty when GL reported an error.
    std::vector<uint8_t> Decode(unsigned internalFormat, int width, int height, const std::vector<uint8_t>& blocks);
    /// glCompressedTexImage2D of the blocks and glFinish, for timing Mesa's decode on upload.
    void Upload(unsigned internalFormat, int width, int height, const std::vector<uint8_t>& blocks);

private:
    MesaTextures() = default;
    struct State;
    std::unique_ptr<State> m_State;
};
} // namespace ImageTests
