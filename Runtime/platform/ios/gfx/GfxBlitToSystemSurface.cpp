/*
 * Draws a texture over the whole bound render target with the program from GetGfxBlitProgram. The
 * GL state is read into SavedBlitState first, then set for a plain opaque copy, and written back
 * after the draw. The steps depend on texture unit 0 staying active from Save until Restore.
 */
#include "Runtime/platform/ios/gfx/GfxBlitProgram.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"

#include <GLES3/gl3.h>

namespace
{
/// The GL state the blit changes, put back afterwards.
struct SavedBlitState
{
    GLint viewport[4] = {};
    GLint program = 0;
    GLint activeTexture = GL_TEXTURE0;
    GLint texture = 0;
    GLint arrayBuffer = 0;
    GLboolean depthTest = GL_FALSE;
    GLboolean depthMask = GL_TRUE;
    GLboolean blend = GL_FALSE;
    GLboolean scissor = GL_FALSE;
    GLboolean cull = GL_FALSE;
    GLfloat clearColor[4] = {};

    void Save()
    {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        // The caller's active unit is read before the switch to unit 0, and the texture binding
        // after it, so the saved texture is the one on the unit the blit uses.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    }

    void Restore() const
    {
        SetEnabled(GL_DEPTH_TEST, depthTest);
        glDepthMask(depthMask);
        SetEnabled(GL_BLEND, blend);
        SetEnabled(GL_SCISSOR_TEST, scissor);
        SetEnabled(GL_CULL_FACE, cull);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        // The reverse of Save: the texture goes back while unit 0 is still active, and only then
        // does the caller's unit return.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glUseProgram(static_cast<GLuint>(program));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    static void SetEnabled(GLenum capability, GLboolean enabled)
    {
        if (enabled == GL_TRUE)
            glEnable(capability);
        else
            glDisable(capability);
    }
};
} // namespace

void VeltoBlitToSystemSurface(uint32_t textureName, int, int, int systemWidth, int systemHeight)
{
    // The texture's own size only matters to a sampler that needs texel
    // steps; the quad covers the whole target whatever it is.
    const GLuint program = GetGfxBlitProgram();
    // Leaves before anything is saved or changed, so the target is not even cleared.
    if (program == 0)
        return;
    SavedBlitState saved;
    saved.Save();

    glViewport(0, 0, systemWidth, systemHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // Must precede the clear: glClear obeys the scissor rectangle and would otherwise fill only
    // part of the target.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(program);
    // The 0 is the texture unit, not a texture name. Save has left unit 0 active, so the bind
    // below reaches this sampler.
    glUniform1i(glGetUniformLocation(program, "veltoBlitSource"), 0);
    glBindTexture(GL_TEXTURE_2D, textureName);
    // Four corners in strip order. The vertex shader maps -1 to 0 and 1 to 1, so the corner (-1,
    // -1) samples the texture at (0, 0) and (1, 1) at (1, 1).
    static const GLfloat kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    // The quad is read from the default vertex array, which the device may have left unbound.
    GLESBufferBindings::BindVertexArray(0);
    // With no array buffer bound, the pointer below is taken as an address in client memory, which
    // OpenGL ES 3 allows only in the default vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);

    saved.Restore();
    // The buffer was bound and put back by direct GL calls, past GLESBufferBindings, so what that
    // keeps must not be relied on after the blit.
    GLESBufferBindings::Invalidate();
}
