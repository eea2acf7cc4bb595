// The OpenGL ES device on Mesa: what reaches GL of its state cache, texture
// upload of every uncompressed format drawn 1:1 against a Python reference,
// render textures with their mipmaps, read-backs and the draw counters.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles20/TextureFormatsGLES20.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/image/formats/ImageReference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

using GfxDeviceTests::DeviceTest;
using GfxDeviceTests::Pixels;

namespace
{
// For state of one value only: a name such as GL_VIEWPORT writes four integers and would run past
// the variable. GL leaves the variable alone when it rejects a name, so -1 shows a failed query.
GLint GetInteger(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// The same seed gives the same bytes in each run, so a mismatch found with random data can be
// repeated.
std::vector<uint8_t> RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

/// An image of imageWidth x imageHeight pixels of `bytes` bytes after a
/// read-back of width x height pixels to (x, y): the bytes of the rect that
/// differ from GL's own RGBA read of it (rgba gives the image byte of R, G,
/// B and A, -1 for none), and those around it that are no longer 0xAB.
int CountBytesUnlikeGLsRead(const std::vector<uint8_t>& memory, int imageWidth, int imageHeight, int bytes,
                            const int rgba[4], int x, int y, int width, int height, const std::vector<uint8_t>& oracle)
{
    int wrong = 0;
    for (int row = 0; row < imageHeight; ++row)
        for (int column = 0; column < imageWidth; ++column)
        {
            // Rows are taken to follow each other without padding, so the image must have been
            // made with a stride of exactly imageWidth * bytes, as the callers do.
            const uint8_t* pixel = &memory[(static_cast<size_t>(row) * imageWidth + column) * bytes];
            const bool inside = row >= y && row < y + height && column >= x && column < x + width;
            if (!inside)
            {
                // The caller fills the whole image with 0xAB before the read-back. A write outside
                // the rect then shows as a changed byte, whether it came from a wrong offset, a
                // wrong stride or a row that ran on.
                for (int byte = 0; byte < bytes; ++byte)
                    wrong += pixel[byte] != 0xAB;
                continue;
            }
            // The oracle holds the rect alone, so its index is relative to the rect's corner. With
            // the rect at (3, 2) and 37 wide, image column 5 of row 3 is oracle pixel 1 * 37 + 2 =
            // 39, which starts at byte 156.
            for (int channel = 0; channel < 4; ++channel)
            {
                if (rgba[channel] >= 0)
                    wrong += pixel[rgba[channel]] !=
                             oracle[(static_cast<size_t>(row - y) * width + column - x) * 4 + channel];
            }
        }
    return wrong;
}

/// Yellow, depth 0.25 and stencil 3 in the framebuffer behind the device's
/// back, with every state GL held put back: a clear that reaches GL covers them.
void MarkBehindTheDevice(GLint framebuffer)
{
    // The values to put back are asked of GL and not of the device, because what the device
    // believes and what GL holds may differ at this point, and the tests are about that
    // difference.
    GLfloat color[4], depth = 0;
    GLint stencil = 0;
    GLboolean colorMask[4], depthMask = GL_FALSE;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, color);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencil);
    const GLint stencilMask = GetInteger(GL_STENCIL_WRITEMASK);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    const GLint bound = GetInteger(GL_FRAMEBUFFER_BINDING);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    // glClear obeys the scissor box and the colour, depth and stencil write masks. Each of them is
    // opened first, or the mark would cover only part of the buffers and a later comparison would
    // read leftovers.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(1, 1, 0, 1);
    glClearDepthf(0.25f);
    glClearStencil(3);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // From here on GL gets back what it held. The device filters calls against its own record, so
    // a value left changed here would stay wrong in the draws and clears that follow.
    glClearColor(color[0], color[1], color[2], color[3]);
    glClearDepthf(depth);
    glClearStencil(stencil);
    glStencilMask(static_cast<GLuint>(stencilMask));
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glDepthMask(depthMask);
    // The test was switched off above, so only the enabled case needs a call.
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

// Adds nothing to the fixture. The name gives these tests a suite of their own, instantiated with
// both levels at the end.
class GLESDevice : public DeviceTest
{
};

TEST_P(GLESDevice, BlendStatesReachGLOnlyWhenTheyChange)
{
    GfxDevice& device = *m_Device;
    GfxBlendStateDesc alpha;
    alpha.srcColor = alpha.srcAlpha = 5;   // source alpha
    alpha.dstColor = alpha.dstAlpha = 10;  // one minus source alpha
    DeviceBlendState* blend = device.CreateBlendState(alpha);
    EXPECT_EQ(blend, device.CreateBlendState(alpha)) << "one object per descriptor";
    device.SetBlendState(blend, 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // The factor of colour is read for the source and the factor of alpha for the destination, so
    // between them the two queries touch both halves of the separate blend function.
    EXPECT_EQ(GetInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(GetInteger(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);

    // Something else changes GL; the same object again is filtered, a new one is not.
    glDisable(GL_BLEND);
    device.SetBlendState(blend, 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Only the second argument differs from the last call, which is enough to make it a new state.
    // GL_BLEND still stays off, so the enable is filtered by itself, apart from the filter on the
    // whole state.
    device.SetBlendState(blend, 0.5f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the cache still says enabled";
    // Makes the device forget what it believes GL holds. The same call as before then sends the
    // enable again.
    device.InvalidateState();
    device.SetBlendState(blend, 0.5f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    // One/zero for both is no blending; the write mask follows the object.
    GfxBlendStateDesc opaque;
    // Bits 8 and 1 together are red and alpha, so green and blue must come out off. A mask with
    // all channels on would look the same as a mask that was not sent at all.
    opaque.colorWriteMask = 8 | 1;
    device.SetBlendState(device.CreateBlendState(opaque), 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_TRUE);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(mask[2], GL_FALSE);
    EXPECT_EQ(mask[3], GL_TRUE);
}

TEST_P(GLESDevice, MinMaxBlendingNeedsItsExtension)
{
    if (Level() >= 3)
        GTEST_SKIP() << "min and max are core in ES 3";
    // Hidden before the device is recreated, so that the new device starts without the extension.
    GLES::SetHiddenExtensions({"GL_EXT_blend_minmax"});
    RecreateDevice(Level());
    GfxBlendStateDesc minimum;
    minimum.srcColor = 5;
    minimum.colorOp = 3;
    m_Device->SetBlendState(m_Device->CreateBlendState(minimum), 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // The rest of the state must still arrive: blending is on and the source factor is set, and
    // only the equation the device cannot express is left alone.
    EXPECT_EQ(GetInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(GetInteger(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD) << "the equation stays as it was";
    // The list of hidden extensions is kept outside the device and lasts across RecreateDevice, as
    // this test itself relies on. It is emptied here so that it does not reach into other tests.
    GLES::SetHiddenExtensions({});
}

TEST_P(GLESDevice, RasterDepthAndStencilStates)
{
    GfxDevice& device = *m_Device;
    struct Case
    {
        int cullMode;
        bool enabled;
        GLint face;
    };
    // The order of the rows matters. The last one switches culling off, which leaves the face mode
    // untouched, so its GL_FRONT is the value the row before it left in GL.
    const Case cases[] = {{2, true, GL_BACK}, {1, true, GL_FRONT}, {3, true, GL_FRONT}, {0, false, GL_FRONT}};
    for (const Case& c : cases)
    {
        GfxRasterStateDesc raster;
        raster.cullMode = c.cullMode;
        device.SetRasterState(device.CreateRasterState(raster));
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), c.enabled) << "cull mode " << c.cullMode;
        EXPECT_EQ(GetInteger(GL_CULL_FACE_MODE), c.face) << "cull mode " << c.cullMode;
    }
    GfxRasterStateDesc biased;
    biased.slopeScaledDepthBias = 2.0f;
    biased.depthBias = 1;
    device.SetRasterState(device.CreateRasterState(biased));
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    // A default descriptor has no bias, and the offset must be switched off again with it, or
    // geometry drawn later would keep the shift of the biased state.
    device.SetRasterState(device.CreateRasterState(GfxRasterStateDesc()));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

    GfxDepthStateDesc less;
    less.depthFunc = kCompareLess;
    less.depthWrite = 1;
    device.SetDepthState(device.CreateDepthState(less));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GetInteger(GL_DEPTH_FUNC), GL_LESS);
    GfxDepthStateDesc off;
    off.depthFunc = kCompareDisabled;
    device.SetDepthState(device.CreateDepthState(off));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    GfxStencilStateDesc stencil;
    stencil.enabled = 1;
    stencil.frontFunc = kCompareEqual;
    stencil.frontPass = 2;  // replace
    // The mask covers only half of the eight stencil bits, so the value read back below cannot be
    // mistaken for GL's initial mask with all bits set.
    stencil.writeMask = 0x0F;
    device.SetStencilState(device.CreateStencilState(stencil), 7);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(GetInteger(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_EQ(GetInteger(GL_STENCIL_PASS_DEPTH_PASS), GL_REPLACE);
    EXPECT_EQ(GetInteger(GL_STENCIL_WRITEMASK), 0x0F);
    // Compare value 0 is no test: every fragment passes on both devices.
    stencil.frontFunc = kCompareDisabled;
    // The stencil test stays enabled with this state, so GL needs a function that lets fragments
    // through. Turning compare value 0 into GL_NEVER would make such draws vanish.
    device.SetStencilState(device.CreateStencilState(stencil), 7);
    EXPECT_EQ(GetInteger(GL_STENCIL_FUNC), GL_ALWAYS);
}

// A depth clear needs writes on and the test off; the state drawn before and
// after it must be what GL holds afterwards, with only the differences sent.
TEST_P(GLESDevice, DepthStatesAroundAClearReachGLAsTheyDifferFromWhatItHolds)
{
    GfxDevice& device = *m_Device;
    // Gives the state object for a pair of values without setting it, so that the cases can place
    // the two states around the clear.
    const auto depthState = [&](int function, int write) {
        GfxDepthStateDesc desc;
        desc.depthFunc = function;
        desc.depthWrite = write;
        return device.CreateDepthState(desc);
    };
    // Asks GL itself, as the device's record of the write mask is the thing under test.
    const auto depthWrites = [] {
        GLboolean write = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &write);
        return write;
    };
    const float black[4] = {0, 0, 0, 1};
    struct Case
    {
        const char* what;
        int beforeFunction, beforeWrite, afterFunction, afterWrite;
        GLboolean test;
        GLint function;
        GLboolean write;
    } cases[] = {
        {"the same state again", kCompareLess, 1, kCompareLess, 1, GL_TRUE, GL_LESS, GL_TRUE},
        {"the same test without writes", kCompareLess, 1, kCompareLess, 0, GL_TRUE, GL_LESS, GL_FALSE},
        {"another test", kCompareLessEqual, 0, kCompareGreater, 0, GL_TRUE, GL_GREATER, GL_FALSE},
        {"no test", kCompareGreater, 1, kCompareDisabled, 0, GL_FALSE, GL_GREATER, GL_FALSE},
        {"a test after none", kCompareDisabled, 0, kCompareLess, 1, GL_TRUE, GL_LESS, GL_TRUE},
    };
    // Each case clears to a depth of its own: a clear to the value depth
    // still holds since the last one would not reach GL.
    float clearDepth = 1.0f;
    for (const Case& c : cases)
    {
        device.SetDepthState(depthState(c.beforeFunction, c.beforeWrite));
        // The five cases clear to 0.875, 0.75, 0.625, 0.5 and 0.375. Steps of an eighth are exact
        // in a float, and no value equals the one before it, so each clear has to reach GL.
        clearDepth -= 0.125f;
        device.Clear(kGfxClearDepth, black, clearDepth, 0);
        // A clear ignores the test: switching it off and on again would be two calls for nothing.
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.beforeFunction != kCompareDisabled ? GL_TRUE : GL_FALSE) << c.what;
        // The clear turns writes on and leaves them on. In the case of another test both states
        // have writes off, yet the second one must send the mask again, because the clear changed
        // it in between.
        EXPECT_EQ(depthWrites(), GL_TRUE) << c.what << ": a depth clear writes";
        device.SetDepthState(depthState(c.afterFunction, c.afterWrite));
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.test) << c.what;
        // With the test off the function has no effect and the device need not send it, so it is
        // compared only for states that test.
        if (c.test == GL_TRUE)
        {
            EXPECT_EQ(GetInteger(GL_DEPTH_FUNC), c.function) << c.what;
        }
        EXPECT_EQ(depthWrites(), c.write) << c.what;
    }

    // The function GL holds is not sent again around a clear: changed behind
    // the device's back, it stays until the device's state is invalidated.
    device.SetDepthState(depthState(kCompareLess, 1));
    glDepthFunc(GL_ALWAYS);
    // The depth of 1 differs from the last case's 0.375, so this clear reaches GL and runs through
    // the code that prepares the depth state for a clear.
    device.Clear(kGfxClearDepth, black, 1.0f, 0);
    device.SetDepthState(depthState(kCompareLess, 1));
    EXPECT_EQ(GetInteger(GL_DEPTH_FUNC), GL_ALWAYS) << "the device still holds its own function sent";
    device.InvalidateState();
    device.SetDepthState(depthState(kCompareLess, 1));
    EXPECT_EQ(GetInteger(GL_DEPTH_FUNC), GL_LESS);
}

TEST_P(GLESDevice, TextureMemoryIsRecordedPerTextureWithEveryCubeFace)
{
    const TextureID flat = m_Device->AllocTextureID();
    // Four levels of an 8x8 image at 4 bytes a pixel: 256 + 64 + 16 + 4 = 340 bytes.
    const std::vector<uint8_t> pixels(static_cast<size_t>(MipChainByteSize(8, 8, TextureFormat::RGBA32, 4)), 9);
    m_Device->UploadTexture2D(flat, kTextureDimension2D, pixels.data(), static_cast<int>(pixels.size()), 8, 8,
                              TextureFormat::RGBA32, 4, 0, 0, 0, 0);
    AllocationRecord record;
    ASSERT_TRUE(FindAllocationRecord(TextureAllocationKey(flat), record));
    EXPECT_EQ(record.size, MipChainByteSize(8, 8, TextureFormat::RGBA32, 4));

    const TextureID cube = m_Device->AllocTextureID();
    const int face = GetImageSize(8, 8, TextureFormat::RGBA32);
    const std::vector<uint8_t> faces(static_cast<size_t>(face) * 6, 3);
    // All six faces are passed in one block, each face * 1 level long. The record must show 6 *
    // 256 = 1536 bytes and not the size of a single face.
    m_Device->UploadTextureCube(cube, faces.data(), face * 6, face, 8, TextureFormat::RGBA32, 1, 0, 0);
    ASSERT_TRUE(FindAllocationRecord(TextureAllocationKey(cube), record));
    EXPECT_EQ(record.size, face * 6);
    m_Device->DeleteTexture(flat);
    m_Device->DeleteTexture(cube);
    // The record has to go with its texture, or the memory statistics would go on counting
    // textures that were deleted.
    EXPECT_FALSE(FindAllocationRecord(TextureAllocationKey(flat), record));
}

TEST_P(GLESDevice, TextureParamsLeaveUnitZeroEmpty)
{
    GfxDevice& device = *m_Device;
    const TextureID texture = device.AllocTextureID();
    struct Case
    {
        int filter;
        bool mipmaps;
        GLint min;
        GLint mag;
    };
    // Filter and mipmaps together choose the minifying filter: filter 2 gives GL_LINEAR without
    // mipmaps and GL_LINEAR_MIPMAP_LINEAR with them. The magnifying filter has no mipmapped form
    // in GL, so the flag leaves it alone.
    const Case cases[] = {{0, false, GL_NEAREST, GL_NEAREST},
                          {2, false, GL_LINEAR, GL_LINEAR},
                          {2, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
                          {1, true, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR}};
    for (const Case& c : cases)
    {
        device.SetTextureParams(texture, kTextureDimension2D, c.filter, 1, 1, c.mipmaps);
        // The parameters are set by binding the texture for the edit. Unit 0 must be empty
        // afterwards, so that the edited texture does not stay bound for a later draw.
        EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(device.GetNativeTextureID(texture)));
        GLint min = 0;
        GLint mag = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        EXPECT_EQ(min, c.min) << "filter " << c.filter << " mipmaps " << c.mipmaps;
        EXPECT_EQ(mag, c.mag) << "filter " << c.filter << " mipmaps " << c.mipmaps;
        glBindTexture(GL_TEXTURE_2D, 0);
        // The test has bound and unbound a texture itself, which the device did not see.
        // Invalidating stops the next case from being filtered against an outdated record.
        device.InvalidateState();
    }
}

TEST_P(GLESDevice, AUnitIsSelectedOnlyForABindAndTextureEditsGoToUnitZero)
{
    GfxDevice& device = *m_Device;
    const TextureID a = device.AllocTextureID();
    const TextureID b = device.AllocTextureID();
    device.SetTextureParams(a, kTextureDimension2D, 2, 1, 1, false);
    device.SetTextureParams(b, kTextureDimension2D, 2, 1, 1, false);
    const GLint nameA = static_cast<GLint>(device.GetNativeTextureID(a));
    const GLint nameB = static_cast<GLint>(device.GetNativeTextureID(b));
    device.SetTexture(kShaderStageFragment, 0, 0, a, kTextureDimension2D, 0.0f);
    device.SetTexture(kShaderStageFragment, 1, 1, b, kTextureDimension2D, 0.0f);
    // Unit 1 was bound last, so it is the active one. The checks below depend on this starting
    // point.
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    // Unit 0 holds a already: neither its selection nor a bind reaches GL.
    device.SetTexture(kShaderStageFragment, 0, 0, a, kTextureDimension2D, 0.0f);
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    // The binding query answers for the active unit. It names b because unit 1 is still selected,
    // which confirms that the call for unit 0 selected nothing.
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), nameB);

    // An edit of a texture goes to that texture, also when unit 0 holds it
    // already while another unit is active, and leaves the other units alone.
    device.SetTexture(kShaderStageFragment, 0, 0, b, kTextureDimension2D, 0.0f);
    device.SetTexture(kShaderStageFragment, 1, 1, a, kTextureDimension2D, 0.0f);
    // Unit 0 already holds b while unit 1 is active with a. If the device skipped the bind and
    // forgot to select unit 0 as well, the new filter would land on a.
    device.SetTextureParams(b, kTextureDimension2D, 0, 1, 1, false);
    // Binds on whatever unit is active, so it overwrites that unit's texture. The check of unit
    // 1's own binding has to come before the first call.
    auto minFilter = [](GLint name) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
        GLint min = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        return min;
    };
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), nameA);
    // Filter 0 was given to b alone. The nearest filter on b and the linear one still on a show
    // that the edit hit the right texture.
    EXPECT_EQ(minFilter(nameB), GL_NEAREST);
    EXPECT_EQ(minFilter(nameA), GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    device.InvalidateState();
    device.DeleteTexture(a);
    device.DeleteTexture(b);
}

TEST_P(GLESDevice, TheScissorTestReachesGLBeforeWhatItClips)
{
    GfxDevice& device = *m_Device;
    SetPassThroughState();
    const float blue[4] = {0, 0, 1, 1};
    const float red[4] = {1, 0, 0, 1};
    // A pixel counts when its red is full and its blue is zero, which tells the red clears from
    // the blue one below them. The loop steps by four bytes, one pixel at a time.
    auto redPixels = [&] {
        const Pixels pixels = ReadBack();
        int count = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            count += pixels[i] == 255 && pixels[i + 2] == 0;
        return count;
    };
    // Off, on and off again without a draw between sends nothing: GL keeps
    // what it held, and the device answers with what it was asked for.
    device.DisableScissor();
    // The clear brings GL in line with the disabled scissor, so the toggles that follow start from
    // a state in which GL's test is known to be off.
    device.Clear(kGfxClearColor, blue, 1.0f, 0);
    device.SetScissorRect(0, 0, 4, 4);
    EXPECT_TRUE(device.IsScissorEnabled());
    device.DisableScissor();
    EXPECT_FALSE(device.IsScissorEnabled());
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Asked for before a clear, it clips the clear; turned off, the next clear fills the target.
    device.SetScissorRect(0, 0, 4, 4);
    device.Clear(kGfxClearColor, red, 1.0f, 0);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // The box is 4 by 4 pixels, so 16 are red and the rest keep the blue of the clear before.
    EXPECT_EQ(redPixels(), 16);
    device.DisableScissor();
    // The colour equals that of the clear just made, but only the box holds it. The device must
    // not take this clear for a repetition, or the count would stay at 16.
    device.Clear(kGfxClearColor, red, 1.0f, 0);
    EXPECT_EQ(redPixels(), kSize * kSize);
}

TEST_P(GLESDevice, AClearReachesGLUnlessItsBuffersStillHoldItsValues)
{
    // Mesa completes no framebuffer of separate depth and stencil buffers: the
    // stencil cases have a target of their own.
    for (const bool stencilTarget : {false, true})
    {
        // The last two arguments choose between a device with a depth buffer and one with a
        // stencil buffer, never both. The device is made anew for each, so handles from the first
        // round must not be used in the second.
        RecreateDevice(Level(), kSize, kSize, !stencilTarget, stencilTarget);
        GfxDevice& device = *m_Device;
        const float red[4] = {1, 0, 0, 1};
        const float blue[4] = {0, 0, 1, 1};
        const ColorRGBAf green[4] = {ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 1, 0, 1),
                                     ColorRGBAf(0, 1, 0, 1)};
        RenderSurfaceHandle back = device.GetBackBufferColorSurface();
        RenderSurfaceHandle backDepth = device.GetBackBufferDepthSurface();
        RenderSurfaceHandle other =
            device.CreateRenderColorSurface(device.AllocTextureID(), 4, 4, 1, kTextureDimension2D, kRTFormatARGB32, 0);
        // Targets are bound only when something is drawn or cleared. This clear gets the back
        // buffer bound, so that its GL name can be asked for on the next line.
        device.Clear(kGfxClearColor, red, 1.0f, 0);
        const GLint backFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING);
        // The name is captured by value: while the cases run, another framebuffer may be the bound
        // one, and the mark still has to land in the back buffer.
        const auto mark = [backFramebuffer] { MarkBehindTheDevice(backFramebuffer); };
        const auto depthState = [&](int function, int write) {
            GfxDepthStateDesc desc;
            desc.depthFunc = static_cast<uint8_t>(function);
            desc.depthWrite = static_cast<uint8_t>(write);
            device.SetDepthState(device.CreateDepthState(desc));
        };
        const auto stencilState = [&](int enabled, int function, int writeMask, int reference) {
            GfxStencilStateDesc desc;
            desc.enabled = static_cast<uint8_t>(enabled);
            desc.writeMask = static_cast<uint8_t>(writeMask);
            desc.frontFunc = desc.backFunc = static_cast<uint32_t>(function);
            device.SetStencilState(device.CreateStencilState(desc), reference);
        };
        const auto drawGreen = [&] { DrawColoredQuad(green); };
        GfxBlendStateDesc noColor;
        noColor.colorWriteMask = 0;
        // kHeld means that the second clear is redundant and must be filtered, so the mark
        // survives. kSent means that the buffer may have changed and the clear must reach GL,
        // covering the mark.
        enum Expect
        {
            kHeld,
            kSent,
        };
        struct Case
        {
            const char* what;
            // Runs after the first clear and before the mark. It holds whatever might make the
            // device's record of the buffer's content outdated.
            std::function<void()> between;
            uint32_t flags;
            const float* color;
            int stencil;
            bool firstInBox, secondInBox;
            Expect expect;
        } cases[] = {
            {"nothing between", [] {}, kGfxClearColor, red, 0, false, false, kHeld},
            {"a draw between", drawGreen, kGfxClearColor, red, 0, false, false, kSent},
            {"a draw that writes no colour",
             [&] {
                 // With all channels masked the draw cannot touch the colour buffer, so its
                 // earlier clear still counts.
                 device.SetBlendState(device.CreateBlendState(noColor), 0.0f);
                 drawGreen();
             },
             kGfxClearColor, red, 0, false, false, kHeld},
            {"another colour", [] {}, kGfxClearColor, blue, 0, false, false, kSent},
            {"a box inside the whole target cleared", [] {}, kGfxClearColor, red, 0, false, true, kHeld},
            {"the whole target after a box", [] {}, kGfxClearColor, red, 0, true, false, kSent},
            {"another target cleared the same between",
             [&] {
                 // The other target gets the same colour, so a record of the last clear value
                 // without its target would wrongly filter the clear of the back buffer that
                 // follows.
                 device.SetRenderTargets(1, &other, nullptr, 0, -1);
                 device.Clear(kGfxClearColor, red, 1.0f, 0);
                 device.SetRenderTargets(1, &back, backDepth, 0, -1);
             },
             kGfxClearColor, red, 0, false, false, kSent},
            {"the state invalidated", [&] { device.InvalidateState(); }, kGfxClearColor, red, 0, false, false, kSent},
            {"a frame's start", [&] { device.BeginFrame(); }, kGfxClearColor, red, 0, false, false, kSent},
            {"a draw without depth writes",
             [&] {
                 depthState(kCompareLess, 0);
                 drawGreen();
             },
             kGfxClearDepth, red, 0, false, false, kHeld},
            {"a draw with depth writes",
             [&] {
                 depthState(kCompareLess, 1);
                 drawGreen();
             },
             kGfxClearDepth, red, 0, false, false, kSent},
            {"depth writes without the test", [&] {
                 // GL updates depth only while the depth test is enabled. A draw with writes on
                 // but the test off leaves the buffer as it was cleared.
                 depthState(kCompareDisabled, 1);
                 drawGreen();
             },
             kGfxClearDepth, red, 0, false, false, kHeld},
            {"a stencil clear under a write mask between",
             [&] {
                 // Writes 0x03 of 0xF3: the buffer does not hold 0xF3.
                 stencilState(0, kCompareAlways, 0x0F, 0);
                 // 0xF3 & 0x0F is 0x03, so the buffer ends up with 0x03. The full mask is put back
                 // afterwards, so the later clear to 0xF3 has the same value but a different
                 // effect.
                 device.Clear(kGfxClearStencil, red, 1.0f, 0xF3);
                 stencilState(0, kCompareAlways, 0xFF, 0);
             },
             kGfxClearStencil, red, 0xF3, false, false, kSent},
            {"a stencil clear to the value it holds, nothing between", [] {}, kGfxClearStencil, red, 0, false, false,
             kHeld},
        };
        for (const Case& c : cases)
        {
            // Stencil cases run only in the round with a stencil buffer and all the others only in
            // the round with depth.
            if ((c.flags == kGfxClearStencil) != stencilTarget)
                continue;
            // The last case's mark went behind the device's back: it is told so.
            device.InvalidateState();
            SetPassThroughState();
            if (c.firstInBox)
                device.SetScissorRect(4, 4, 8, 8);
            else
                device.DisableScissor();
            // Brings colour to red, depth to 1 and stencil to 0. With firstInBox this covers
            // pixels 4 to 11 each way only, and the corner needs the second clear.
            device.Clear(kGfxClearAll, red, 1.0f, 0);
            c.between();
            mark();
            // The step between may have changed blend, depth or stencil state. The pass-through
            // state is set again so that the second clear and the probing quads start alike in
            // each case.
            SetPassThroughState();
            if (c.secondInBox)
                device.SetScissorRect(4, 4, 8, 8);
            else
                device.DisableScissor();
            device.Clear(c.flags, c.color, 1.0f, c.stencil);
            // What depth holds shows in a quad at 0.5 that writes none: drawn over 1, not over the mark;
            // what stencil holds, in a quad drawn where it equals the clear's.
            if (c.flags == kGfxClearDepth)
            {
                // The quad lies at 0.5 and passes where depth is less than the buffer. Over a
                // cleared 1 it turns the pixel green; over the marked 0.25 it fails and the yellow
                // stays.
                depthState(kCompareLess, 0);
                drawGreen();
            }
            if (c.flags == kGfxClearStencil)
            {
                // The mark left stencil 3, while the cases clear to 0 or 0xF3. The quad therefore
                // draws only where the clear arrived. The test is switched off again before the
                // read-back.
                stencilState(1, kCompareEqual, 0xFF, c.stencil);
                drawGreen();
                stencilState(0, kCompareAlways, 0xFF, 0);
            }
            device.DisableScissor();
            const Pixels pixels = ReadBack();
            // Inside the box, and in a corner outside it.
            for (const int at : {8 * kSize + 8, 0})
            {
                // A second clear in the box does not reach the corner, which would show the mark
                // in either case and prove nothing.
                if (c.secondInBox && at == 0)
                    continue;
                const uint8_t* pixel = &pixels[static_cast<size_t>(at) * 4];
                const std::vector<int> got = {pixel[0], pixel[1], pixel[2]};
                // The clear colours consist of zeros and ones, so multiplying by 255 gives the
                // exact bytes. For depth and stencil the colour buffer shows the probing quad
                // instead, hence the green.
                std::vector<int> sent = {static_cast<int>(c.color[0] * 255), static_cast<int>(c.color[1] * 255),
                                         static_cast<int>(c.color[2] * 255)};
                if (c.flags == kGfxClearDepth || c.flags == kGfxClearStencil)
                    sent = {0, 255, 0};
                const std::vector<int> marked = {255, 255, 0};
                EXPECT_EQ(got, c.expect == kHeld ? marked : sent)
                    << c.what << (c.expect == kHeld ? ": the buffer held the clear, which GL was sent again"
                                                    : ": the buffer needed the clear, which GL was not sent")
                    << " (pixel " << at << ")";
            }
        }
        // Destroyed before the next round replaces the device that made it.
        device.DestroyRenderSurface(other);
    }
}

TEST_P(GLESDevice, AFreshTargetsClearOnBindGoesIntoTheFirstClearMadeOnIt)
{
    // The back buffer is cleared to black, depth 1 and stencil 0 when a frame
    // first binds it. Made with the frame's first clear in one glClear, each
    // buffer still holds that clear's value or the one the caller asked for,
    // over the marked buffers.
    const float blue[4] = {0, 0, 1, 1};
    const ColorRGBAf green[4] = {ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 1, 0, 1),
                                 ColorRGBAf(0, 1, 0, 1)};
    struct Case
    {
        const char* what;
        bool stencilTarget;
        uint32_t flags;
        float depth;
        std::vector<int> color;
        /// What a quad at depth 0.5 tested against depth (less) or stencil (equal 0) leaves.
        std::vector<int> probed;
    } cases[] = {
        {"colour", false, kGfxClearColor, 1.0f, {0, 0, 255}, {0, 255, 0}},
        {"depth", false, kGfxClearDepth, 0.375f, {0, 0, 0}, {0, 0, 0}},
        {"colour on a stencil target", true, kGfxClearColor, 1.0f, {0, 0, 255}, {0, 255, 0}},
    };
    for (const Case& c : cases)
    {
        RecreateDevice(Level(), kSize, kSize, !c.stencilTarget, c.stencilTarget);
        GfxDevice& device = *m_Device;
        SetPassThroughState();
        device.DisableScissor();
        // Fills the back buffer with blue in the frame before. The case that clears only depth can
        // then tell a real clear to black from old content.
        device.Clear(kGfxClearColor, blue, 1.0f, 0);
        device.EndFrame();
        device.BeginFrame();
        // The yellow mark, depth 0.25 and stencil 3 stand for whatever a new frame finds in its
        // buffers. A buffer that the merged clear leaves out will show them.
        MarkBehindTheDevice(GetInteger(GL_FRAMEBUFFER_BINDING));
        // Only the buffers in the flags were asked for. Clearing depth to 0.375 must also turn the
        // colour black, and clearing colour to blue must also set depth to 1 or stencil to 0.
        device.Clear(c.flags, blue, c.depth, 0);
        Pixels pixels = ReadBack();
        EXPECT_EQ((std::vector<int>{pixels[0], pixels[1], pixels[2]}), c.color) << c.what << ": colour";
        GfxDepthStateDesc depth;
        depth.depthFunc = c.stencilTarget ? kCompareDisabled : kCompareLess;
        depth.depthWrite = 0;
        // The quad at 0.5 passes against the default depth of 1 and becomes green. Against the
        // requested 0.375 it fails, so the depth case expects black to remain; at the marked 0.25
        // it would fail too in the colour case and give blue.
        device.SetDepthState(device.CreateDepthState(depth));
        GfxStencilStateDesc stencil;
        stencil.enabled = c.stencilTarget ? 1 : 0;
        stencil.frontFunc = stencil.backFunc = kCompareEqual;
        // On the stencil target the quad passes only where the buffer holds 0, which tells the
        // cleared value from the marked 3.
        device.SetStencilState(device.CreateStencilState(stencil), 0);
        DrawColoredQuad(green);
        pixels = ReadBack();
        EXPECT_EQ((std::vector<int>{pixels[0], pixels[1], pixels[2]}), c.probed)
            << c.what << ": " << (c.stencilTarget ? "stencil" : "depth");
    }
}

TEST_P(GLESDevice, AScissorBoxOverTheWholeTargetClearsWithTheTestLeftOff)
{
    GfxDevice& device = *m_Device;
    const float red[4] = {1, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    RenderSurfaceHandle color =
        device.CreateRenderColorSurface(device.AllocTextureID(), kSize, kSize, 1, kTextureDimension2D, kRTFormatARGB32, 0);
    device.SetRenderTargets(1, &color, nullptr, 0, -1);
    device.DisableScissor();
    device.Clear(kGfxClearColor, red, 1.0f, 0);
    // The check below that the test stays off means something only if GL has it off now.
    ASSERT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    device.SetScissorRect(0, 0, kSize, kSize);
    device.Clear(kGfxClearColor, blue, 1.0f, 0);
    // A box equal to the target clips nothing, so switching the test on would cost a call without
    // changing a pixel. The colour must still be cleared, which the last comparisons confirm.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    device.SetScissorRect(0, 0, kSize, kSize - 1);
    device.Clear(kGfxClearColor, red, 1.0f, 0);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST)) << "a box a row short clips";
    device.DisableScissor();
    const Pixels pixels = ReadBack();
    // The byte offset of the first pixel in the top row, the one the shorter box left out. It
    // keeps the blue of the full clear, while pixel 0 in the bottom row is red.
    const size_t top = static_cast<size_t>(kSize - 1) * kSize * 4;
    EXPECT_EQ((std::vector<int>{pixels[top], pixels[top + 1], pixels[top + 2]}), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ((std::vector<int>{pixels[0], pixels[1], pixels[2]}), (std::vector<int>{255, 0, 0}));
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    // The surface is still the active target. The back buffer takes over first, because destroying
    // an active target makes the device complain and fall back by itself.
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
    device.DestroyRenderSurface(color);
}

/// The channels further than one step from Python's.
int CountBeyondOne(const GfxDeviceTests::Pixels& pixels, const std::vector<int>& expected)
{
    // Reads expected up to the length of pixels, so the caller must have checked that both are
    // equally long. The tests assert this just before they call it.
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        wrong += std::abs(pixels[i] - expected[i]) > 1;
    return wrong;
}

TEST_P(GLESDevice, EveryUncompressedFormatDrawsAsPythonConvertsIt)
{
    constexpr int kSide = DeviceTest::kSize;
    // Float textures have their own test; AlphaLum16 has no GL form and becomes Alpha8 on ES 2.
    const TextureFormat formats[] = {TextureFormat::Alpha8,  TextureFormat::ARGB4444, TextureFormat::RGB24,
                                     TextureFormat::RGBA32,  TextureFormat::ARGB32,   TextureFormat::RGB565,
                                     TextureFormat::BGR24,   TextureFormat::RGBA4444, TextureFormat::BGRA32,
                                     TextureFormat::AlphaLum16};
    for (TextureFormat format : formats)
    {
        if (format == TextureFormat::AlphaLum16 && Level() >= 3)
            continue;
        SCOPED_TRACE(static_cast<int>(format));
        // The format's number is the seed, so each format gets its own bytes and the same ones in
        // each run.
        const std::vector<uint8_t> source =
            RandomBytes(static_cast<size_t>(GetImageSize(kSide, kSide, format)), static_cast<unsigned>(format));
        const TextureID texture = m_Device->AllocTextureID();
        m_Device->UploadTexture2D(texture, kTextureDimension2D, source.data(), static_cast<int>(source.size()), kSide,
                                  kSide, format, 1, 0, 0, 0, 0);
        SetPassThroughState();
        DrawTexturedQuad(texture);
        const Pixels pixels = ReadBack();
        // The reference gets the raw source bytes as hex with the format and the size, and it
        // returns one integer per channel in the order of the read-back.
        const std::vector<int> expected = RunReference(
            {"texels", std::to_string(static_cast<int>(format)), std::to_string(kSide), std::to_string(kSide),
             Hex(source)});
        ASSERT_EQ(expected.size(), pixels.size());
        EXPECT_EQ(CountBeyondOne(pixels, expected), 0);
        m_Device->DeleteTexture(texture);
        // After the delete the id must map to no GL texture, so that a later use cannot reach a
        // name GL may have handed out again.
        EXPECT_EQ(m_Device->GetNativeTextureID(texture), 0);
    }
}

// One texture uploaded again and again: with the size and format of the last
// upload its pixels are replaced in place, otherwise its level is made anew;
// every upload draws as Python converts it, and one after the texture was
// deleted too.
TEST_P(GLESDevice, TextureUploadedAgainDrawsItsLatestPixels)
{
    constexpr int kSide = DeviceTest::kSize;
    // The pairs of equal formats take the path that replaces pixels, and the changes take the one
    // that makes the level anew. The last change keeps 4 bytes a pixel and alters only their
    // order, so comparing byte sizes would not be enough.
    const TextureFormat steps[] = {TextureFormat::RGBA32, TextureFormat::RGBA32, TextureFormat::RGB24,
                                   TextureFormat::RGB24,  TextureFormat::RGBA32, TextureFormat::ARGB32};
    TextureID texture = m_Device->AllocTextureID();
    unsigned seed = 40;
    auto uploadAndCheck = [&](TextureFormat format) {
        // The seed grows with each upload, so two uploads of one format differ and pixels left
        // over from the previous one are noticed.
        const std::vector<uint8_t> source =
            RandomBytes(static_cast<size_t>(GetImageSize(kSide, kSide, format)), ++seed);
        m_Device->UploadTexture2D(texture, kTextureDimension2D, source.data(), static_cast<int>(source.size()), kSide,
                                  kSide, format, 1, 0, 0, 0, 0);
        SetPassThroughState();
        DrawTexturedQuad(texture);
        const Pixels pixels = ReadBack();
        const std::vector<int> expected = RunReference(
            {"texels", std::to_string(static_cast<int>(format)), std::to_string(kSide), std::to_string(kSide),
             Hex(source)});
        // A fatal assertion in a lambda leaves only the lambda. The loop goes on with its next
        // step after a failure here.
        ASSERT_EQ(expected.size(), pixels.size());
        EXPECT_EQ(CountBeyondOne(pixels, expected), 0);
    };
    for (size_t step = 0; step < std::size(steps); ++step)
    {
        SCOPED_TRACE(step);
        uploadAndCheck(steps[step]);
    }
    m_Device->DeleteTexture(texture);
    SCOPED_TRACE("after the delete");
    // The id itself outlives the delete. Uploading to it again has to make a new texture with full
    // storage, without any memory of the size and format it had before.
    uploadAndCheck(TextureFormat::ARGB32);
    m_Device->DeleteTexture(texture);
}

TEST_P(GLESDevice, FloatPixelsDrawAsPythonConvertsThem)
{
    if (Level() >= 3)
        GTEST_SKIP() << "the ES 3 device takes float formats through its own table";
    // Values in 0..1 and a few beyond, alpha first as the engine keeps them.
    constexpr int kSide = DeviceTest::kSize;
    std::vector<float> floats(static_cast<size_t>(kSide) * kSide * 4);
    std::mt19937 random(6);
    // The values below 0 and above 1 have to be clamped on the way to a byte target, so the
    // conversion is tested at both ends as well.
    std::uniform_real_distribution<float> value(-0.1f, 1.1f);
    for (float& f : floats)
        f = value(random);
    std::vector<uint8_t> source(floats.size() * 4);
    // Copies the floats' bytes as they lie in memory, which is the form in which the upload takes
    // a float texture.
    std::memcpy(source.data(), floats.data(), source.size());
    const TextureID texture = m_Device->AllocTextureID();
    m_Device->UploadTexture2D(texture, kTextureDimension2D, source.data(), static_cast<int>(source.size()), kSide,
                              kSide, TextureFormat::ARGBFloat, 1, 0, 0, 0, 0);
    SetPassThroughState();
    DrawTexturedQuad(texture);
    const Pixels pixels = ReadBack();
    const std::vector<int> expected =
        RunReference({"texels", "6", std::to_string(kSide), std::to_string(kSide), Hex(source)});
    ASSERT_EQ(expected.size(), pixels.size());
    EXPECT_EQ(CountBeyondOne(pixels, expected), 0);
    m_Device->DeleteTexture(texture);
}

TEST_P(GLESDevice, LevelsAboveTheSizeLimitAreDroppedAndCounted)
{
    if (Level() >= 3)
        GTEST_SKIP() << "the ES 3 device leaves levels to the driver";
    GraphicsCaps& caps = GetGraphicsCaps();
    // Set on the live capabilities, so the limit applies to the upload below without the need for
    // a real GPU that is so small.
    caps.maxTextureSize = 4;
    const TextureID texture = m_Device->AllocTextureID();
    // 16, 8, 4, 2, 1: the first two are dropped, the 4x4 level becomes level 0.
    const int total = MipChainByteSize(16, 16, TextureFormat::RGBA32, 5);
    std::vector<uint8_t> data(static_cast<size_t>(total));
    // The 4x4 level starts behind 16 * 16 * 4 = 1024 and 8 * 8 * 4 = 256 bytes, at 1280.
    const int level4 = GetImageSize(16, 16, TextureFormat::RGBA32) + GetImageSize(8, 8, TextureFormat::RGBA32);
    // Only the sixteen pixels of the 4x4 level are filled. The rest of the chain stays zero, so
    // starting from a wrong level or a wrong offset would give a black pixel.
    for (int i = 0; i < 16; ++i)
        std::memcpy(&data[level4 + 4 * i], "\x10\x20\x30\x40", 4);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), total, 16, 16, TextureFormat::RGBA32, 5, 0, 0,
                              0, 0);
    // The target area is 4 pixels a side, the size of the first level that remains, so its texels
    // are drawn one to one.
    SetPassThroughState(4);
    DrawTexturedQuad(texture);
    const Pixels pixels = ReadBack(4);
    EXPECT_EQ(pixels[0], 0x10);
    EXPECT_EQ(pixels[3], 0x40);
}

TEST_P(GLESDevice, ADecodeThatFailsUploadsNothingAndSays)
{
    testsupport::LogCapture log;
    RecreateDevice(Level());
    const TextureID texture = m_Device->AllocTextureID();
    // ATC has no software decoder.
    std::vector<uint8_t> blocks(8 * 16, 0x55);
    m_Device->UploadTexture2D(texture, kTextureDimension2D, blocks.data(), static_cast<int>(blocks.size()), 16, 16,
                              TextureFormat::ATC_RGB4, 1, 0, 0, 0, 0);
    EXPECT_TRUE(log.Contains("could not be decoded"));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_Device->GetNativeTextureID(texture)));
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           static_cast<GLuint>(m_Device->GetNativeTextureID(texture)), 0);
    // A texture without an image cannot complete a framebuffer. The check would fail if the device
    // had allocated the level before it found out that decoding does not work.
    EXPECT_NE(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE))
        << "the texture has no storage";
    glDeleteFramebuffers(1, &framebuffer);
    GLES::SetHiddenExtensions({});
}

TEST_P(GLESDevice, RenderTextureReadBackAndAutomaticMipmaps)
{
    GfxDevice& device = *m_Device;
    constexpr int kSide = 8;
    const TextureID texture = device.AllocTextureID();
    RenderSurfaceHandle color = device.CreateRenderColorSurface(texture, kSide, kSide, 1, kTextureDimension2D,
                                                                kRTFormatARGB32, 2 | 0x80);
    RenderSurfaceHandle depth = device.CreateRenderDepthSurface(TextureID(), kSide, kSide, 1, kTextureDimension2D,
                                                                1, 0);
    ASSERT_NE(color, nullptr);
    device.SetRenderTargets(1, &color, depth, 0, -1);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), color);
    SetPassThroughState(kSide);
    const ColorRGBAf corners[4] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1),
                                   ColorRGBAf(1, 1, 1, 0)};
    DrawColoredQuad(corners);
    // Read while the surface is still the target. These pixels are the input from which the
    // reference computes level 1.
    const Pixels level0 = ReadBack(kSide);

    // The mipmaps come when another target is applied.
    RenderSurfaceHandle back = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
    const float black[4] = {0, 0, 0, 1};
    // Setting the target alone is not enough, as the device binds lazily. The clear applies the
    // back buffer and with it ends the rendering into the texture, which is when its mipmaps are
    // made.
    device.Clear(kGfxClearColor, black, 1.0f, 0);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           static_cast<GLuint>(device.GetNativeTextureID(texture)), 1);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Evaluated from left to right, 8 / 2 * 8 / 2 * 4 is 64: a level of 4x4 pixels with 4 bytes
    // each.
    Pixels level1(kSide / 2 * kSide / 2 * 4);
    glReadPixels(0, 0, kSide / 2, kSide / 2, GL_RGBA, GL_UNSIGNED_BYTE, level1.data());
    glDeleteFramebuffers(1, &framebuffer);
    const std::vector<int> expected =
        RunReference({"box", std::to_string(kSide), std::to_string(kSide), DeviceTest::Hex(level0)});
    ASSERT_EQ(expected.size(), level1.size());
    // The reference averages boxes of the level above. One step either way is allowed for a driver
    // that rounds the averages differently.
    for (size_t i = 0; i < level1.size(); ++i)
        EXPECT_NEAR(level1[i], expected[i], 1) << "byte " << i;
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
    // Destroying takes the handle by reference and clears it, so the caller is not left with a
    // pointer to a surface that is gone.
    EXPECT_EQ(color, nullptr);
}

TEST_P(GLESDevice, TargetsViewportsAndClearValuesReachGLAsTheyDifferFromWhatItHolds)
{
    GfxDevice& device = *m_Device;
    // Reads state of four values. Returned as a vector, it can be compared whole, and a failure
    // prints all four numbers.
    const auto rect = [](GLenum name) {
        GLint value[4] = {-1, -1, -1, -1};
        glGetIntegerv(name, value);
        return std::vector<GLint>(value, value + 4);
    };
    const std::vector<GLint> viewport = {1, 2, 8, 9}, scissor = {0, 1, 5, 6}, outside = {0, 0, 3, 3};
    RenderSurfaceHandle color =
        device.CreateRenderColorSurface(device.AllocTextureID(), 4, 4, 1, kTextureDimension2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle backBuffer = device.GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device.GetBackBufferDepthSurface();
    const float green[4] = {0, 1, 0, 1};
    device.SetViewport(1, 2, 8, 9);
    device.SetScissorRect(0, 1, 5, 6);
    // Viewport, scissor and target are sent when something needs them. The clear makes the device
    // apply them before GL is asked.
    device.Clear(kGfxClearColor, green, 1.0f, 0);
    const GLint backFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING);
    EXPECT_EQ(rect(GL_VIEWPORT), viewport);
    EXPECT_EQ(rect(GL_SCISSOR_BOX), scissor);

    // Set behind the device's back within a frame, the same values are not
    // sent again; after each boundary they are, and GL holds the device's.
    const struct
    {
        const char* what;
        std::function<void()> boundary;
    } boundaries[] = {
        {"a frame's start", [&] { device.BeginFrame(); }},
        {"a present", [&] { device.PresentFrame(); }},
        {"the state invalidated", [&] { device.InvalidateState(); }},
    };
    GLuint other = 0;
    glGenFramebuffers(1, &other);
    for (const auto& c : boundaries)
    {
        // Both targets are cleared in each round, so both are known to the device and the back
        // buffer is the bound one when GL is changed behind its back.
        device.SetRenderTargets(1, &color, nullptr, 0, -1);
        device.Clear(kGfxClearColor, green, 1.0f, 0);
        device.SetRenderTargets(1, &backBuffer, backDepth, 0, -1);
        device.Clear(kGfxClearColor, green, 1.0f, 0);
        glViewport(0, 0, 3, 3);
        glScissor(0, 0, 3, 3);
        // The same values the device has already sent, so it must filter them and leave GL at the
        // 3x3 rects set just above.
        device.SetViewport(1, 2, 8, 9);
        device.SetScissorRect(0, 1, 5, 6);
        EXPECT_EQ(rect(GL_VIEWPORT), outside) << c.what << ": the device holds its own viewport sent";
        // Everything a wrong record could hide is changed in GL: the binding and all three clear
        // values. None of them matches what the device asked for last.
        glBindFramebuffer(GL_FRAMEBUFFER, other);
        glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
        glClearDepthf(0.25f);
        glClearStencil(3);
        c.boundary();
        device.SetViewport(1, 2, 8, 9);
        device.SetScissorRect(0, 1, 5, 6);
        // Goes to the other target and back without a draw. A device that trusted its record would
        // find the back buffer already bound and clear the wrong framebuffer.
        device.SetRenderTargets(1, &color, nullptr, 0, -1);
        device.SetRenderTargets(1, &backBuffer, backDepth, 0, -1);
        // Applies all pending state at once. The queries after it must show the device's values
        // for the rects, the binding and the three clears, with nothing left over from the direct
        // calls.
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, green, 1.0f, 0);
        EXPECT_EQ(rect(GL_VIEWPORT), viewport) << c.what;
        EXPECT_EQ(rect(GL_SCISSOR_BOX), scissor) << c.what;
        EXPECT_EQ(GetInteger(GL_FRAMEBUFFER_BINDING), backFramebuffer) << c.what;
        GLfloat clearColor[4] = {-1, -1, -1, -1}, clearDepth = -1;
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
        EXPECT_EQ(std::vector<GLfloat>(clearColor, clearColor + 4), std::vector<GLfloat>(green, green + 4)) << c.what;
        EXPECT_EQ(clearDepth, 1.0f) << c.what;
        EXPECT_EQ(GetInteger(GL_STENCIL_CLEAR_VALUE), 0) << c.what;
        device.EndFrame();
    }
    glDeleteFramebuffers(1, &other);
    device.DestroyRenderSurface(color);
}

TEST_P(GLESDevice, TargetsAreBoundLazilyAndDestroyingTheActiveOneFallsBack)
{
    testsupport::LogCapture log;
    GfxDevice& device = *m_Device;
    RenderSurfaceHandle color =
        device.CreateRenderColorSurface(device.AllocTextureID(), 4, 4, 1, kTextureDimension2D, kRTFormatARGB32, 0);
    // The counter is read before and compared as a difference, because creating the device and the
    // surface may already have counted changes.
    const int changes = device.GetFrameStats().stateChanges[4];
    device.SetRenderTargets(1, &color, nullptr, 0, -1);
    device.SetRenderTargets(1, &color, nullptr, 0, -1);
    EXPECT_EQ(device.GetFrameStats().stateChanges[4], changes + 1) << "the same targets count once";
    // Taken after the new target was set and still the old binding, as nothing has been drawn. The
    // clear below must change it.
    const GLint before = GetInteger(GL_FRAMEBUFFER_BINDING);
    const float green[4] = {0, 1, 0, 1};
    device.Clear(kGfxClearColor, green, 1.0f, 0);
    EXPECT_NE(GetInteger(GL_FRAMEBUFFER_BINDING), before) << "bound at the first clear";
    device.DestroyRenderSurface(color);
    EXPECT_TRUE(log.Contains("Destroying active render texture"));
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), device.GetBackBufferColorSurface());
    // The fallback has to reach GL at once and not at the next draw, since the framebuffer that
    // was bound belonged to the destroyed surface.
    EXPECT_EQ(GetInteger(GL_FRAMEBUFFER_BINDING), before);
}

TEST_P(GLESDevice, AnIncompleteFramebufferIsReportedOnceAtCreation)
{
    testsupport::LogCapture log;
    GfxDevice& device = *m_Device;
    // A texture of no size has no image to render into.
    RenderSurfaceHandle empty =
        device.CreateRenderColorSurface(device.AllocTextureID(), 0, 0, 1, kTextureDimension2D, kRTFormatARGB32, 0);
    // Creation reports the problem in the log but still gives a handle, so setting and clearing it
    // must work without a crash.
    ASSERT_NE(empty, nullptr);
    const float black[4] = {0, 0, 0, 1};
    // Three rounds of switching to the surface and away from it. Checking the framebuffer at each
    // bind would fill the log with one message per round.
    for (int i = 0; i < 3; ++i)
    {
        device.SetRenderTargets(1, &empty, nullptr, 0, -1);
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        RenderSurfaceHandle back = device.GetBackBufferColorSurface();
        device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
        device.Clear(kGfxClearColor, black, 1.0f, 0);
    }
    // Named by the status GL gave.
    int reports = 0;
    // Adds one for each entry that contains the text. The count must be exactly one: none would
    // mean that the failure passed unnoticed.
    for (const auto& entry : log.Entries())
        reports += entry.message.find("Framebuffer is not complete: INCOMPLETE_ATTACHMENT") != std::string::npos;
    EXPECT_EQ(reports, 1);
    device.DestroyRenderSurface(empty);
}

// What the capabilities offer must complete a framebuffer: ES 3 once made
// its half and full floats unsized, which it cannot render into (an
// incomplete attachment), so HDR cameras drew nothing.
TEST_P(GLESDevice, EveryColourFormatTheCapabilitiesOfferCompletesAFramebuffer)
{
    testsupport::LogCapture log;
    GfxDevice& device = *m_Device;
    const struct
    {
        int format;
        const char* name;
    } formats[] = {{kRTFormatARGB32, "ARGB32"},     {kRTFormatARGBHalf, "ARGBHalf"}, {kRTFormatARGBFloat, "ARGBFloat"},
                   {kRTFormatRGHalf, "RGHalf"},     {kRTFormatRGFloat, "RGFloat"},   {kRTFormatRHalf, "RHalf"},
                   {kRTFormatRFloat, "RFloat"},     {kRTFormatR8, "R8"},             {kRTFormatRGB565, "RGB565"},
                   {kRTFormatARGB4444, "ARGB4444"}, {kRTFormatARGB1555, "ARGB1555"}};
    int offered = 0;
    for (const auto& f : formats)
    {
        // A format the driver does not offer is no failure. The count of those offered makes sure
        // that the loop does not skip its way to a pass.
        if (!GetGraphicsCaps().supportsRenderTextureFormat[f.format])
            continue;
        ++offered;
        RenderSurfaceHandle color =
            device.CreateRenderColorSurface(device.AllocTextureID(), 4, 4, 1, kTextureDimension2D, f.format, 0);
        RenderSurfaceHandle depth =
            device.CreateRenderDepthSurface(TextureID(), 4, 4, 1, kTextureDimension2D, 1, 0);
        ASSERT_NE(color, nullptr) << f.name;
        device.SetRenderTargets(1, &color, depth, 0, -1);
        const float clear[4] = {0.5f, 0.25f, 0.0f, 1.0f};
        device.Clear(kGfxClearColor | kGfxClearDepth, clear, 1.0f, 0);
        // The clear has bound the surface's framebuffer, so GL is asked about the target under
        // test and not about the back buffer.
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE))
            << f.name << " on ES " << Level();
        RenderSurfaceHandle back = device.GetBackBufferColorSurface();
        // The back buffer becomes the target first, so that neither surface is active when it is
        // destroyed.
        device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
        device.DestroyRenderSurface(color);
        device.DestroyRenderSurface(depth);
    }
    EXPECT_GE(offered, 5);
    if (Level() == 3)
    {
        EXPECT_TRUE(GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf]) << "Mesa's ES 3 has them";
    }
    // The device's own report must be silent too, which also covers a failure noticed when the
    // surface was created.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("not complete"), std::string::npos) << entry.message;
}

// ES 3's own formats, from a texture and from a render buffer (whose
// storage once had no format on ES 3): 10-bit colour and packed floats keep
// what the device clears into them, HDR values above 1 included, and the
// integer formats hold signed integers; each read back as GL stores it.
TEST_P(GLESDevice, TheFormatsOnlyES3RendersIntoKeepWhatIsWrittenIntoThem)
{
    if (Level() < 3)
        GTEST_SKIP() << "formats of ES 3";
    testsupport::LogCapture log;
    GfxDevice& device = *m_Device;
    constexpr int kSide = 4;
    const struct
    {
        int format;
        const char* name;
        int channels;
    } formats[] = {{kRTFormatARGB2101010, "ARGB2101010", 4}, {kRTFormatDefaultHDR, "DefaultHDR", 3},
                   {kRTFormatARGBInt, "ARGBInt", 4},         {kRTFormatRGInt, "RGInt", 2},
                   {kRTFormatRInt, "RInt", 1}};
    for (const auto& f : formats)
        for (const bool texture : {true, false})
        {
            SCOPED_TRACE(std::string(f.name) + (texture ? " texture" : " render buffer"));
            ASSERT_TRUE(GetGraphicsCaps().supportsRenderTextureFormat[f.format]) << "Mesa's ES 3 has it";
            // An empty id asks for a render buffer and a real one for a texture. The two get their
            // storage through different GL calls, so each format is tried with both.
            RenderSurfaceHandle color = device.CreateRenderColorSurface(texture ? device.AllocTextureID() : TextureID(),
                                                                        kSide, kSide, 1, kTextureDimension2D, f.format, 0);
            ASSERT_NE(color, nullptr);
            device.SetRenderTargets(1, &color, nullptr, 0, -1);
            // Blue is 2 for the HDR format to show that values above 1 are kept. An alpha of a
            // third is exactly one of the three steps that two bits can hold.
            const float clear[4] = {0.5f, 0.25f, f.format == kRTFormatDefaultHDR ? 2.0f : 1.0f, 1.0f / 3.0f};
            device.Clear(kGfxClearColor, clear, 1.0f, 0);
            ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            if (f.format == kRTFormatARGB2101010)
            {
                std::vector<uint32_t> packed(kSide * kSide);
                // In this packing red has the lowest ten bits and alpha the top two. Half of 1023
                // is 511.5 and a quarter 255.75, so 512 and 256 are accepted with one step either
                // way, while 1 must give exactly 1023.
                glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, packed.data());
                for (const uint32_t pixel : packed)
                {
                    EXPECT_NEAR(static_cast<int>(pixel & 0x3FF), 512, 1);
                    EXPECT_NEAR(static_cast<int>((pixel >> 10) & 0x3FF), 256, 1);
                    EXPECT_EQ(static_cast<int>((pixel >> 20) & 0x3FF), 1023);
                    EXPECT_EQ(static_cast<int>(pixel >> 30), 1);
                }
            }
            else if (f.format == kRTFormatDefaultHDR)
            {
                std::vector<float> rgba(kSide * kSide * 4);
                glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_FLOAT, rgba.data());
                for (int i = 0; i < kSide * kSide; ++i)
                    EXPECT_EQ(std::vector<float>(&rgba[i * 4], &rgba[i * 4 + 4]),
                              (std::vector<float>{0.5f, 0.25f, 2.0f, 1.0f}))
                        << "no alpha stored; 2 stays above 1";
            }
            else
            {
                // Integer colour is cleared through its own entry point.
                const GLint values[4] = {-7, 123456, 5, -2};
                // Works on the framebuffer that the device's clear has just bound. Negative
                // numbers and one above 65535 show that the channels are signed and wider than 16
                // bits.
                glClearBufferiv(GL_COLOR, 0, values);
                std::vector<GLint> rgba(kSide * kSide * 4);
                glReadPixels(0, 0, kSide, kSide, GL_RGBA_INTEGER, GL_INT, rgba.data());
                // GL fills channels the format lacks with 0, and alpha with 1. For two channels
                // the expected pixel becomes -7, 123456, 0, 1, and for one it stays -7, 0, 0, 1.
                std::vector<GLint> expected = {-7, 0, 0, 1};
                for (int channel = 1; channel < f.channels; ++channel)
                    expected[channel] = values[channel];
                for (int i = 0; i < kSide * kSide; ++i)
                    EXPECT_EQ(std::vector<GLint>(&rgba[i * 4], &rgba[i * 4 + 4]), expected);
            }
            // A read with a format or type that does not suit the buffer raises a GL error, which
            // would otherwise show up only as wrong numbers.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            RenderSurfaceHandle back = device.GetBackBufferColorSurface();
            device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
            device.DestroyRenderSurface(color);
        }
    // Render buffers of every format ES 3 offers multisample, but for the
    // integer ones, which it cannot.
    for (int format = 0; format < kRTFormatCount; ++format)
    {
        if (!GetGraphicsCaps().supportsRenderTextureFormat[format] || format == kRTFormatDepth ||
            format == kRTFormatShadowMap)
            continue;
        RenderSurfaceHandle color =
            device.CreateRenderColorSurface(TextureID(), kSide, kSide, 4, kTextureDimension2D, format, 0);
        ASSERT_NE(color, nullptr) << format;
        const bool integer = format == kRTFormatARGBInt || format == kRTFormatRGInt || format == kRTFormatRInt;
        // The sample count is asked of the render buffer itself, for which the handle is cast to
        // the device's own surface type to get its GL name.
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<RenderSurfaceGLES20*>(color)->renderbufferName);
        GLint samples = -1;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
        // A driver may give more samples than the four asked for, so the test only tells several
        // from one.
        EXPECT_EQ(samples > 1, !integer) << "format " << format << ": " << samples << " samples";
        device.SetRenderTargets(1, &color, nullptr, 0, -1);
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE))
            << "format " << format;
        RenderSurfaceHandle back = device.GetBackBufferColorSurface();
        device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
        device.DestroyRenderSurface(color);
    }
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("not complete"), std::string::npos) << entry.message;
}

// ES 3's depth buffers, as texture and as render buffer: a stencil beside
// the depth whatever bits are asked, while shadow maps keep depth alone at
// the bits asked.
TEST_P(GLESDevice, ES3DepthHasAStencilButInShadowMaps)
{
    if (Level() < 3)
        GTEST_SKIP() << "the depth formats of ES 3";
    GfxDevice& device = *m_Device;
    const struct
    {
        int depthFormat;
        uint32_t flags;
        GLint depthBits;
        // Without flag 8 both depths asked give 24 bits with 8 of stencil. With it the depth has
        // exactly the bits asked for and no stencil.
        GLint stencilBits;
    } cases[] = {{kDepthFormat16, 0, 24, 8}, {kDepthFormat24, 0, 24, 8}, {kDepthFormat16, 8, 16, 0},
                 {kDepthFormat24, 8, 24, 0}};
    for (const auto& c : cases)
        for (const bool texture : {true, false})
        {
            SCOPED_TRACE(std::to_string(c.depthFormat) + " flags " + std::to_string(c.flags) +
                         (texture ? " texture" : " render buffer"));
            RenderSurfaceHandle color =
                device.CreateRenderColorSurface(TextureID(), 4, 4, 1, kTextureDimension2D, kRTFormatARGB32, 0);
            RenderSurfaceHandle depth = device.CreateRenderDepthSurface(
                texture ? device.AllocTextureID() : TextureID(), 4, 4, 1, kTextureDimension2D, c.depthFormat, c.flags);
            ASSERT_NE(depth, nullptr);
            device.SetRenderTargets(1, &color, depth, 0, -1);
            const float black[4] = {0, 0, 0, 1};
            device.Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
            ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            GLint bits = -1;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
            EXPECT_EQ(bits, c.depthBits);
            // Asking for the stencil size of an attachment that does not exist is a GL error, and
            // this test expects none. The type is therefore queried first, and the size stays 0
            // where there is no stencil.
            GLint stencilType = -1;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
            GLint stencilBits = 0;
            if (stencilType != GL_NONE)
                glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                                      GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
            EXPECT_EQ(stencilBits, c.stencilBits);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            RenderSurfaceHandle back = device.GetBackBufferColorSurface();
            device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
            device.DestroyRenderSurface(color);
            device.DestroyRenderSurface(depth);
        }
}

TEST_P(GLESDevice, ReadBackRefusesFormatsAndAreasItCannotFill)
{
    const float blue[4] = {0, 0, 1, 1};
    m_Device->SetViewport(0, 0, kSize, kSize);
    m_Device->Clear(kGfxClearColor, blue, 1.0f, 0);
    std::vector<uint8_t> memory(kSize * kSize * 4, 0xAB);
    // A quarter of the rows at 16 bytes a pixel fills the memory exactly. The size is right, so
    // the refusal can only be about the format.
    ImageReference floats(kSize, kSize / 4, kSize * 16, TextureFormat::ARGBFloat, memory.data());
    EXPECT_FALSE(m_Device->ReadbackImage(floats, 0, 0, kSize, kSize / 4, 0, 0));
    // The image takes 4 rows of 16 bytes, 64 in all, of the larger memory. Byte 64 is the first
    // one past it and must keep its filling after the refused read of 8x8 pixels.
    ImageReference small(4, 4, 16, TextureFormat::RGBA32, memory.data());
    EXPECT_FALSE(m_Device->ReadbackImage(small, 0, 0, 8, 8, 0, 0)) << "would write past the image";
    EXPECT_EQ(memory[64], 0xAB);

    // RGB24 through the conversion, at an offset.
    std::vector<uint8_t> rgb(8 * 8 * 3, 0);
    ImageReference image(8, 8, 24, TextureFormat::RGB24, rgb.data());
    // Pixel (2, 3) of the image is number 3 * 8 + 2 = 26 and starts at byte 78. Its blue byte, 80,
    // must be full and its red one zero, while byte 0 lies outside the rect and stays as it was.
    EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, 4, 4, 2, 3));
    EXPECT_EQ(rgb[(3 * 8 + 2) * 3 + 2], 255);
    EXPECT_EQ(rgb[(3 * 8 + 2) * 3 + 0], 0);
    EXPECT_EQ(rgb[0], 0);
}

// Four colours in the quadrants, a rect across them read at an offset into
// each format the read-back takes: every pixel equals Mesa's own RGBA read of
// the rect, in the image's byte order, and the pixels around it stay as they were.
TEST_P(GLESDevice, ReadBackOfARectEqualsGLsOwnReadInEveryFormat)
{
    m_Device->SetViewport(0, 0, kSize, kSize);
    const float colors[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {1, 1, 1, 0}};
    const int half = kSize / 2;
    for (int quadrant = 0; quadrant < 4; ++quadrant)
    {
        // The quadrants run from the bottom left: number 1 is at (half, 0), number 2 at (0, half)
        // and number 3 at (half, half). The colours and alphas differ, so swapped channels or
        // flipped rows are noticed.
        m_Device->SetScissorRect(quadrant % 2 * half, quadrant / 2 * half, half, half);
        m_Device->Clear(kGfxClearColor, colors[quadrant], 1.0f, 0);
    }
    m_Device->DisableScissor();
    const int left = 3, bottom = 5, width = kSize - 7, height = kSize - 9, destX = 2, destY = 1;
    // GL's own read of the same rect serves as the reference, taken before the device reads. With
    // an alignment of 1 its rows follow each other without gaps.
    std::vector<uint8_t> oracle(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, oracle.data());

    struct Case
    {
        TextureFormat format;
        int bytes;
        int rgba[4]; // the image byte of R, G, B, A; -1 for none
        bool fullWidth;
    };
    const Case cases[] = {
        {TextureFormat::RGBA32, 4, {0, 1, 2, 3}, false}, {TextureFormat::RGBA32, 4, {0, 1, 2, 3}, true},
        {TextureFormat::ARGB32, 4, {1, 2, 3, 0}, false}, {TextureFormat::ARGB32, 4, {1, 2, 3, 0}, true},
        {TextureFormat::RGB24, 3, {0, 1, 2, -1}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.format) * 10 + c.fullWidth);
        // With fullWidth the image is just as wide as the rect, so rows lie end to end in memory.
        // Otherwise 2 pixels on the left and 4 on the right remain and must keep their filling.
        const int imageWidth = c.fullWidth ? width : width + destX + 4;
        const int x = c.fullWidth ? 0 : destX;
        // One row below the rect and two above it are left over, so writes past either end are
        // caught too.
        const int imageHeight = height + destY + 2;
        std::vector<uint8_t> memory(static_cast<size_t>(imageWidth) * imageHeight * c.bytes, 0xAB);
        ImageReference image(imageWidth, imageHeight, imageWidth * c.bytes, c.format, memory.data());
        ASSERT_TRUE(m_Device->ReadbackImage(image, left, bottom, width, height, x, destY));
        EXPECT_EQ(CountBytesUnlikeGLsRead(memory, imageWidth, imageHeight, c.bytes, c.rgba, x, destY, width, height,
                                          oracle),
                  0);
    }
}

// Random pixels on a wider target, read in rows long enough for the
// converters' blocks of 16 pixels and odd enough to leave a remainder, at
// offsets into wider images and as whole rows: every byte equals Mesa's own
// RGBA read of the rect, in the image's byte order, and none around it moves.
TEST_P(GLESDevice, ReadBackOfLongOddRowsOfRandomPixelsEqualsGLsOwnRead)
{
    constexpr int kWidth = 64, kHeight = 32;
    // The usual target is square. A width different from the height reveals a read-back that mixes
    // up the two, and it leaves room for longer rows.
    RecreateDevice(Level(), kWidth, kHeight);
    const std::vector<uint8_t> source = RandomBytes(static_cast<size_t>(kWidth) * kHeight * 4, 77);
    const TextureID texture = m_Device->AllocTextureID();
    m_Device->UploadTexture2D(texture, kTextureDimension2D, source.data(), static_cast<int>(source.size()), kWidth,
                              kHeight, TextureFormat::RGBA32, 1, 0, 0, 0, 0);
    SetPassThroughState(kWidth, kHeight);
    DrawTexturedQuad(texture);

    struct Format
    {
        TextureFormat format;
        int bytes;
        int rgba[4];
    };
    const Format formats[] = {
        {TextureFormat::ARGB32, 4, {1, 2, 3, 0}},
        {TextureFormat::RGB24, 3, {0, 1, 2, -1}},
        {TextureFormat::Alpha8, 1, {-1, -1, -1, 0}},
        {TextureFormat::RGBA32, 4, {0, 1, 2, 3}},
    };
    struct Rect
    {
        int left, bottom, width, height, destX, destY, imageWidth;
    };
    // Rows of 37 and 53 pixels are two and three blocks of 16 with 5 left over, while 64 and 16
    // leave no remainder. In the second rect 3 pixels stay free on the left and 45 - 3 - 37 = 5 on
    // the right.
    const Rect rects[] = {
        {0, 0, kWidth, kHeight, 0, 0, kWidth},
        {5, 7, 37, 13, 3, 2, 45},
        {1, 0, 53, kHeight, 0, 0, 53},
        {9, 4, 16, 3, 1, 1, 20},
    };
    for (const Format& f : formats)
        for (const Rect& r : rects)
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(f.format)) + ": " + std::to_string(r.width) + " x " +
                         std::to_string(r.height) + " from " + std::to_string(r.left) + ", " +
                         std::to_string(r.bottom));
            std::vector<uint8_t> oracle(static_cast<size_t>(r.width) * r.height * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(r.left, r.bottom, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, oracle.data());
            // One spare row above the rect, and destY below it, keep the filling unless the
            // read-back runs over.
            const int imageHeight = r.height + r.destY + 1;
            std::vector<uint8_t> memory(static_cast<size_t>(r.imageWidth) * imageHeight * f.bytes, 0xAB);
            ImageReference image(r.imageWidth, imageHeight, r.imageWidth * f.bytes, f.format, memory.data());
            ASSERT_TRUE(m_Device->ReadbackImage(image, r.left, r.bottom, r.width, r.height, r.destX, r.destY));
            EXPECT_EQ(CountBytesUnlikeGLsRead(memory, r.imageWidth, imageHeight, f.bytes, f.rgba, r.destX, r.destY,
                                              r.width, r.height, oracle),
                      0);
        }
    m_Device->DeleteTexture(texture);
}

TEST_P(GLESDevice, DrawCountersCountTheDrawsMade)
{
    SetPassThroughState();
    // Reset after the state is set up, so that only the draws below are counted.
    m_Device->GetFrameStats().ResetCounters();
    const ColorRGBAf corners[4] = {ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1),
                                   ColorRGBAf(1, 1, 1, 1)};
    DrawColoredQuad(corners);
    DrawColoredQuad(corners);
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    // Six separate vertices are two triangles; in immediate mode none of them is shared. The
    // positions do not matter, as only the counters are looked at.
    for (int i = 0; i < 6; ++i)
        m_Device->ImmediateVertex(static_cast<float>(i % 2), static_cast<float>(i / 2 % 2), 0.0f);
    m_Device->ImmediateEnd();
    // The strip must leave all three counters alone, so its two vertices are missing from the sum
    // expected below.
    m_Device->ImmediateBegin(kPrimitiveLineStrip);
    m_Device->ImmediateVertex(0, 0, 0);
    m_Device->ImmediateVertex(1, 1, 0);
    m_Device->ImmediateEnd();
    const GfxDeviceStats& stats = m_Device->GetFrameStats();
    EXPECT_EQ(stats.drawCalls, 3) << "an immediate line strip draws nothing";
    EXPECT_EQ(stats.triangles, 2 + 2 + 2);
    EXPECT_EQ(stats.vertices, 4 + 4 + 6);
}

// Position and colour, as meshes and chunks lay them out.
struct ColoredVertex
{
    // 12 bytes of position and 4 of colour make a stride of 16 without padding. The mesh below
    // names the colour's offset of 12 as a plain number, so a change here has to be made there
    // too.
    float position[3];
    uint8_t color[4];
};

/// Two triangles per cell of a grid over the viewport, all in one colour.
void FillGrid(int cells, const uint8_t color[4], ColoredVertex* vertices, uint16_t* indices)
{
    // The caller provides (cells + 1) squared vertices and cells * cells * 6 indices. Vertices on
    // the border between cells are shared, and both arrays are filled row by row from the bottom
    // left.
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x)
        {
            ColoredVertex& v = vertices[y * (cells + 1) + x];
            v.position[0] = -1.0f + 2.0f * x / cells;
            v.position[1] = -1.0f + 2.0f * y / cells;
            v.position[2] = 0.0f;
            std::memcpy(v.color, color, 4);
        }
    for (int y = 0, i = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
        {
            // Indices have 16 bits, so a grid may have at most 255 cells a side: 256 * 256
            // vertices end at index 65535.
            const uint16_t a = static_cast<uint16_t>(y * (cells + 1) + x);
            const uint16_t b = static_cast<uint16_t>(a + 1);
            const uint16_t c = static_cast<uint16_t>(a + cells + 1);
            const uint16_t d = static_cast<uint16_t>(c + 1);
            // Both triangles run counterclockwise and share the diagonal from a to d. With 30
            // cells the first cell has a = 0, b = 1, c = 31 and d = 32, which gives 0, 1, 32 and
            // 0, 32, 31.
            for (uint16_t index : {a, b, d, a, d, c})
                indices[i++] = index;
        }
}

ChannelAssigns PositionAndColor()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    return channels;
}

TEST_P(GLESDevice, MeshesAndLargeDynamicChunksDrawTheirPixels)
{
    SetPassThroughState();
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf corners[4] = {white, white, white, white};
    DrawColoredQuad(corners);  // the vertex-colour combiner stays set
    const float black[4] = {0, 0, 0, 1};

    // A chunk of 30x30 cells: 5400 indices, far above the first index block.
    constexpr int kCells = 30;
    constexpr uint32_t kVertices = (kCells + 1) * (kCells + 1);
    constexpr uint32_t kIndices = kCells * kCells * 6;
    const uint8_t orange[4] = {255, 128, 0, 255};
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // The chunk's memory belongs to the dynamic buffer and is only lent for writing. The channel
    // mask must match the layout FillGrid writes, position first and then colour.
    ASSERT_TRUE(dynamic.GetChunk(1u << kShaderChannelVertex | 1u << kShaderChannelColor, kVertices, kIndices,
                                 kDrawIndexedTriangles, &vertices, &indices));
    ASSERT_NE(indices, nullptr);
    FillGrid(kCells, orange, static_cast<ColoredVertex*>(vertices), static_cast<uint16_t*>(indices));
    // The chunk is handed back with the counts really written, here all 961 vertices and 5400
    // indices, and only then drawn.
    dynamic.ReleaseChunk(kVertices, kIndices);
    dynamic.DrawChunk(PositionAndColor());
    Pixels pixels = ReadBack();
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 128);
    // The third byte from the end is the green of the last pixel, in the top right corner.
    // Together with pixel 0 it shows that the grid was drawn from its first cell to its last.
    EXPECT_EQ(pixels[pixels.size() - 3], 128);

    // The same grid as a mesh in buffer objects.
    const uint8_t teal[4] = {0, 128, 128, 255};
    std::vector<ColoredVertex> meshVertices(kVertices);
    std::vector<uint16_t> meshIndices(kIndices);
    FillGrid(kCells, teal, meshVertices.data(), meshIndices.data());
    VertexBufferData data;
    // The description only points into the vector, so the vector has to live until the upload
    // below has been made.
    data.buffer = reinterpret_cast<uint8_t*>(meshVertices.data());
    data.bufferSize = meshVertices.size() * sizeof(ColoredVertex);
    data.vertexCount = static_cast<int>(kVertices);
    data.streams[0].channelMask = 1u << kShaderChannelVertex | 1u << kShaderChannelColor;
    data.streams[0].stride = sizeof(ColoredVertex);
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    // The colour is one unit of four bytes at offset 12 of stream 0, where the position is three
    // floats at offset 0.
    data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
    VBO* vbo = m_Device->CreateVBO();
    vbo->SetStreamMode(0, kStreamModeWritePersist);
    vbo->UploadVertexData(data);
    vbo->UploadIndexData(meshIndices.data(), static_cast<int>(kIndices));
    // Clears the orange grid away. The mesh has another colour as well, so pixels of the first
    // draw cannot pass for those of the second.
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    m_Device->GetFrameStats().ResetCounters();
    vbo->DrawIndexed(PositionAndColor(), 0, kIndices, kPrimitiveTriangles, 0, kVertices);
    EXPECT_EQ(m_Device->GetFrameStats().drawCalls, 1);
    EXPECT_EQ(m_Device->GetFrameStats().triangles, static_cast<int>(kIndices / 3));
    pixels = ReadBack();
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 128);
    // The second byte from the end is the last pixel's blue, which the orange grid had at zero.
    EXPECT_EQ(pixels[pixels.size() - 2], 128);
    m_Device->DeleteVBO(vbo);
}

// 64 x 64 one-pixel quads in one Begin and End, five times: eight batches a
// time end at the device's limit, each over 2 KB and so in a GL buffer (on
// ES 3 the immediate ring of 32, gone round more than once), and every pixel
// has its quad's colour.
TEST_P(GLESDevice, ManyImmediateQuadsDrawEachPixelInItsQuadsColour)
{
    constexpr int kSide = 64;
    RecreateDevice(Level(), kSide, kSide);
    SetPassThroughState(kSide);
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf corners[4] = {white, white, white, white};
    DrawColoredQuad(corners); // leaves the vertex-colour combiner set
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    // Red tells the column and green the row, so a quad drawn in a wrong place or with a
    // neighbour's colour shows. Pixel (10, 3) gets 40, 12, (70 + 39) % 256 = 109 and 255.
    auto colourOf = [](int x, int y) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                                    static_cast<uint8_t>((x * 7 + y * 13) % 256), 255};
    };
    m_Device->GetFrameStats().ResetCounters();
    constexpr int kTimes = 5;
    for (int pass = 0; pass < kTimes; ++pass)
    {
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                const std::vector<uint8_t> colour = colourOf(x, y);
                // Half a step up: the device truncates colours to bytes.
                m_Device->ImmediateColor((colour[0] + 0.5f) / 255, (colour[1] + 0.5f) / 255,
                                         (colour[2] + 0.5f) / 255, 1);
                // Each quad covers one pixel exactly: 2 / 64 is a power of two, so the edges are
                // exact floats and neighbours meet without a gap or an overlap.
                const float left = -1.0f + 2.0f * x / kSide, right = -1.0f + 2.0f * (x + 1) / kSide;
                const float bottom = -1.0f + 2.0f * y / kSide, top = -1.0f + 2.0f * (y + 1) / kSide;
                m_Device->ImmediateVertex(left, bottom, 0);
                m_Device->ImmediateVertex(right, bottom, 0);
                m_Device->ImmediateVertex(right, top, 0);
                m_Device->ImmediateVertex(left, top, 0);
            }
        m_Device->ImmediateEnd();
    }
    // 64 * 64 quads have 16384 vertices. Eight full batches take 8 * 2044 = 16352, and the 32 that
    // remain, eight quads, make the ninth draw.
    EXPECT_EQ(m_Device->GetFrameStats().drawCalls, kTimes * 9) << "8 batches of 2044 vertices and the rest";
    const Pixels pixels = ReadBack(kSide, kSide);
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
            // Compared without tolerance: the target holds the same bytes the colours were made
            // from, so a pixel one step off already counts as wrong.
            wrong += std::vector<uint8_t>(pixel, pixel + 4) != colourOf(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

// Each test runs as ES2 and as ES3. Tests that suit one level only skip themselves, so a skipped
// result is expected for them in the other.
INSTANTIATE_TEST_SUITE_P(Levels, GLESDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
