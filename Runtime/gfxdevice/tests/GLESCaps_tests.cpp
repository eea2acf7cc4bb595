// The shared OpenGL ES capability step and entry-point tables on Mesa's
// contexts of both levels: what the driver says against the record, entry
// points taken only for listed extensions, hidden extensions, other drivers'
// exports, multisample detection, and the uniform buffers of constant buffers.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/ConstantBuffersGLES.h"
#include "Runtime/gfxdevice/gles/GLESCaps.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles/GLESProcAddress.h"
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using GfxDeviceTests::GLContextTest;

// What follows the number is the driver: "OpenGL ES 3.2 Mesa 22.3.6" gives "Mesa 22.3.6". The
// answer is "n/a" when nothing follows the number, when there is no number, or when the string
// does not begin with the OpenGL ES prefix, as with WebGL.
TEST(GLESDriverVersion, TheWordsAfterTheVersionNumber)
{
    const struct
    {
        const char* version;
        const char* driver;
    } cases[] = {
        {"OpenGL ES 2.0 IMGSGX543-124.1", "IMGSGX543-124.1"},
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES-CM 1.1", "n/a"},
        {"OpenGL ES-CM 1.1 build 7", "build 7"},
        {"OpenGL ES 2.0", "n/a"},
        {"OpenGL ES beta driver", "n/a"},
        {"WebGL 1.0 (OpenGL ES 2.0 Chromium)", "n/a"},
        {"", "n/a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDriverVersionFromVersionString(c.version), c.driver) << c.version;
}

TEST(GLESFindInString, PlainSearchWithinTheRange)
{
    EXPECT_EQ(FindInString("Adreno (TM) 320", "Adreno"), 0);
    // The search starts at offset 2, yet the result counts from the start of the string: 8, not 6.
    EXPECT_EQ(FindInString("PowerVR SGX 543", "SGX", 2), 8);
    // "SGX" takes offsets 8 to 10, so a range that ends at 9 cuts it off. A match has to lie
    // wholly inside the range.
    EXPECT_EQ(FindInString("PowerVR SGX 543", "SGX", 0, 9), -1) << "the match would run past the range";
    EXPECT_EQ(FindInString("Mali-400", "Tegra"), -1);
}

// Needs a current context: without one glGetString returns null, from which no string can be
// built.
std::string GLText(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

int GLInteger(GLenum name)
{
    // A name the context does not know leaves the value untouched, so the answer is then 0.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

using GLESCapsOnContext = GLContextTest;

TEST_P(GLESCapsOnContext, TheRecordIsWhatTheDriverSays)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.rendererString, GLText(GL_RENDERER));
    EXPECT_EQ(caps.vendorString, GLText(GL_VENDOR));
    EXPECT_EQ(caps.versionString, GLText(GL_VERSION));
    EXPECT_EQ(caps.gles.fullVersion, GLText(GL_VERSION));
    // What follows "OpenGL ES <number> ".
    const std::string version = GLText(GL_VERSION);
    // Each round steps past one more space. In "OpenGL ES 3.2 Mesa 22.3.6" the offset goes 7, 10,
    // 14, and the text from 14 on is "Mesa 22.3.6".
    size_t afterThirdWord = 0;
    for (int word = 0; word < 3; ++word)
        afterThirdWord = version.find(' ', afterThirdWord) + 1;
    EXPECT_EQ(caps.driverString, version.substr(afterThirdWord));
    EXPECT_EQ(caps.gles.maxVertexAttributes, GLInteger(GL_MAX_VERTEX_ATTRIBS));
    EXPECT_EQ(caps.maxVaryingVectors, GLInteger(GL_MAX_VARYING_VECTORS));
    EXPECT_EQ(caps.gles.maxVertexTextureUnits, GLInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS));
    EXPECT_TRUE(caps.gles.clearFrameAtStart);
    EXPECT_TRUE(caps.gles.isPowerVR) << "set for every GPU";
    EXPECT_FALSE(caps.gles.isMali);
    // Mesa lists neither, though eglGetProcAddress answers for both names.
    EXPECT_FALSE(caps.gles.hasDebugMarkers);
    EXPECT_EQ(GetGLESEntryPoints().glPushGroupMarker, nullptr);
    EXPECT_FALSE(caps.gles.hasAlphaTestQCOM);
    EXPECT_EQ(GetGLESEntryPoints().glAlphaFuncQCOM, nullptr);
    // Compared with the extension list instead of a fixed answer, so the check holds whether or
    // not the driver lists it.
    EXPECT_EQ(caps.gles.hasDebugOutput, GLES::QueryExtension("GL_KHR_debug"));
    EXPECT_TRUE(caps.gles.hasProgramBinary);
    EXPECT_TRUE(caps.gles.useProgramBinaryCache) << "llvmpipe offers one binary format";
    EXPECT_FALSE(caps.hasShadowCascades) << "the OpenGL ES renderers draw one shadow cascade";
}

TEST_P(GLESCapsOnContext, WithoutTheForcingTheFamilyIsTheRenderersOwn)
{
    // The flag outlives this test, so it is put back right after the record is filled and before
    // anything is checked. The record is a local one; the caps that the other tests read through
    // GetGraphicsCaps are not the one passed in.
    SetForcePowerVRFlag(false);
    GraphicsCaps caps;
    InitGLESCaps(caps);
    SetForcePowerVRFlag(true);
    EXPECT_FALSE(caps.gles.isPowerVR) << caps.rendererString;
    EXPECT_FALSE(caps.gles.isAdreno);
    EXPECT_FALSE(caps.gles.isTegra);
}

TEST_P(GLESCapsOnContext, UniformBlockEntriesOnlyWithTheCoreTable)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    const bool es3 = Level() >= 3;
    // These three entries are null at level 2 and present at level 3, whereas the program binary,
    // query and mapping entries below must be found at both levels.
    EXPECT_EQ(entries.glUniformBlockBinding != nullptr, es3);
    EXPECT_EQ(entries.glBindBufferBase != nullptr, es3);
    EXPECT_EQ(entries.glRenderbufferStorageMultisample != nullptr, es3);
    EXPECT_NE(entries.glGetProgramBinary, nullptr);
    EXPECT_NE(entries.glGenQueries, nullptr);
    EXPECT_NE(entries.glMapBufferRange, nullptr);
    // Follows the storage entry above: at level 2 there is no multisampled storage function and so
    // no multisampling.
    EXPECT_EQ(GetGraphicsCaps().gles.hasMultisample, es3);
}

TEST_P(GLESCapsOnContext, HiddenExtensionsTurnTheirFeaturesOff)
{
    // Hiding has to come before the capability step, which decides its features from the visible
    // extensions.
    GLES::SetHiddenExtensions({"GL_OES_get_program_binary", "GL_KHR_debug"});
    const bool es3 = Level() >= 3;
    GraphicsCaps caps;
    if (es3)
        InitGLES30SharedCaps(caps);
    else
        InitGLES20ExtensionCaps(caps);
    // Read while the names are still hidden; the list is then emptied so that later tests see the
    // driver's full string.
    const std::string extensions = GLES::GetExtensionString();
    GLES::SetHiddenExtensions({});

    EXPECT_FALSE(caps.gles.hasDebugOutput);
    EXPECT_EQ(extensions.find("GL_KHR_debug"), std::string::npos);
    // An extension that was not named stays listed, so hiding removes the given names and nothing
    // more.
    EXPECT_NE(extensions.find("GL_OES_mapbuffer"), std::string::npos);
    // Program binaries are core in ES 3; the ES 2 table finds them only through the extension.
    EXPECT_EQ(caps.gles.hasProgramBinary, es3);
    EXPECT_EQ(caps.gles.useProgramBinaryCache, es3);
    // The table was filled while the extension was hidden, and unhiding does not fill it again. At
    // level 2 the entry is therefore still null here.
    EXPECT_EQ(GetGLESEntryPoints().glProgramBinary != nullptr, es3);
}

// This function and the four after it stand in for driver exports. Nothing calls them; the tests
// compare their addresses, so each must keep an address of its own, above all the two storage
// functions, whose signatures and bodies are the same.
void FakeGenQueriesEXT(GLsizei, GLuint*)
{
}

void FakeStorageAPPLE(GLenum, GLsizei, GLenum, GLsizei, GLsizei)
{
}

void FakeResolveAPPLE()
{
}

void FakeStorageIMG(GLenum, GLsizei, GLenum, GLsizei, GLsizei)
{
}

void FakeTextureIMG(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei)
{
}

// Answers as the lookup of a driver with exactly these five exports, and null for any other name.
// It has no EXT multisample functions, on which the test of a listed but absent extension relies.
GLES::ProcAddress OtherDriver(const char* name)
{
    const struct
    {
        const char* name;
        GLES::ProcAddress function;
    } exports[] = {
        {"glGenQueriesEXT", reinterpret_cast<GLES::ProcAddress>(&FakeGenQueriesEXT)},
        {"glRenderbufferStorageMultisampleAPPLE", reinterpret_cast<GLES::ProcAddress>(&FakeStorageAPPLE)},
        {"glResolveMultisampleFramebufferAPPLE", reinterpret_cast<GLES::ProcAddress>(&FakeResolveAPPLE)},
        {"glRenderbufferStorageMultisampleIMG", reinterpret_cast<GLES::ProcAddress>(&FakeStorageIMG)},
        {"glFramebufferTexture2DMultisampleIMG", reinterpret_cast<GLES::ProcAddress>(&FakeTextureIMG)},
    };
    for (const auto& entry : exports)
    {
        if (std::strcmp(entry.name, name) == 0)
            return entry.function;
    }
    return nullptr;
}

TEST(GLESEntryPointTables, QueriesComeFromTheOnlyNameTheDriverExports)
{
    // The lookup and the table are shared by the whole process. Each test here therefore installs
    // the fake, loads, copies the results, and puts everything back before it checks them.
    GLES::SetProcAddressLookupForTests(&OtherDriver);
    LoadGLESExtensionEntryPoints();
    // A copy, not a reference: the reset two lines down would otherwise clear what is about to be
    // checked.
    const GLESEntryPoints entries = GetGLESEntryPoints();
    GLES::SetProcAddressLookupForTests(nullptr);
    ResetGLESEntryPoints();
    // Both sides become void pointers so that function pointers of different types can be
    // compared.
    EXPECT_EQ(reinterpret_cast<void*>(entries.glGenQueries), reinterpret_cast<void*>(&FakeGenQueriesEXT));
    // Only the generating function is exported, so its partner stays null: each entry is looked up
    // by itself.
    EXPECT_EQ(entries.glDeleteQueries, nullptr);
    EXPECT_EQ(entries.glGetProgramBinary, nullptr);
}

TEST(GLESEntryPointTables, TheRenderToTextureStorageWinsAndBothKindsAreFound)
{
    // Both extensions are listed and the fake driver exports the functions of both, so detection
    // has to choose where they compete.
    GLES::SetExtensionStringOverride("GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture");
    GLES::SetProcAddressLookupForTests(&OtherDriver);
    LoadGLESExtensionEntryPoints();
    const GLESMultisampleSupport support = DetectGLESMultisampleExtensions();
    const GLESEntryPoints entries = GetGLESEntryPoints();
    const GLESExtensionFunctions functions = GetGLESExtensionFunctions();
    GLES::SetProcAddressLookupForTests(nullptr);
    GLES::SetExtensionStringOverride(nullptr);
    ResetGLESEntryPoints();

    EXPECT_TRUE(support.resolve);
    EXPECT_TRUE(support.renderToTexture);
    // The enum for asking the sample limit comes from the same extension as the storage function
    // chosen below.
    EXPECT_EQ(support.maxSamplesQuery, static_cast<GLenum>(GL_MAX_SAMPLES_IMG));
    // Both extensions offer a storage function but the table has one slot for it. The IMG function
    // must be in it although APPLE is listed first.
    EXPECT_EQ(reinterpret_cast<void*>(entries.glRenderbufferStorageMultisample),
              reinterpret_cast<void*>(&FakeStorageIMG));
    // Losing the storage slot does not cost the APPLE extension its resolve function, which is
    // kept in a separate table beside the IMG attach function.
    EXPECT_EQ(reinterpret_cast<void*>(functions.glResolveMultisampleFramebuffer),
              reinterpret_cast<void*>(&FakeResolveAPPLE));
    EXPECT_EQ(reinterpret_cast<void*>(functions.glFramebufferTexture2DMultisample),
              reinterpret_cast<void*>(&FakeTextureIMG));
}

TEST(GLESEntryPointTables, AListedExtensionWithoutItsFunctionsIsNotSupported)
{
    // The string names the EXT extension while the fake driver exports only APPLE and IMG
    // multisample functions. Listing alone must not count as support.
    GLES::SetExtensionStringOverride("GL_EXT_multisampled_render_to_texture");
    GLES::SetProcAddressLookupForTests(&OtherDriver);
    LoadGLESExtensionEntryPoints();
    const GLESMultisampleSupport support = DetectGLESMultisampleExtensions();
    const GLESEntryPoints entries = GetGLESEntryPoints();
    GLES::SetProcAddressLookupForTests(nullptr);
    GLES::SetExtensionStringOverride(nullptr);
    ResetGLESEntryPoints();
    EXPECT_FALSE(support.renderToTexture);
    // With no usable extension there is no enum to ask the limit with, and zero says so.
    EXPECT_EQ(support.maxSamplesQuery, 0u);
    EXPECT_EQ(entries.glRenderbufferStorageMultisample, nullptr);
}

TEST(GLESExtensions, WholeWordsOfTheStringOnly)
{
    GLES::SetExtensionStringOverride("GL_OES_depth24 GL_EXT_a GL_EXT_b");
    EXPECT_TRUE(GLES::QueryExtension("GL_OES_depth24"));
    // A listed name that merely begins with the query is no match, and neither is one that merely
    // ends with it, as in the next check.
    EXPECT_FALSE(GLES::QueryExtension("GL_OES_depth"));
    EXPECT_FALSE(GLES::QueryExtension("OES_depth24"));
    EXPECT_TRUE(GLES::QueryExtension("GL_EXT_b"));
    EXPECT_FALSE(GLES::QueryExtension(""));
    EXPECT_FALSE(GLES::QueryExtension(nullptr));
    EXPECT_FALSE(GLES::QueryExtension("GL_EXT_a GL_EXT_b")) << "a name with a space spans two listed names";
    GLES::SetHiddenExtensions({"GL_EXT_a"});
    EXPECT_FALSE(GLES::QueryExtension("GL_EXT_a"));
    // The hidden word goes together with its separator: one space is left between its neighbours,
    // not two.
    EXPECT_EQ(GLES::GetExtensionString(), "GL_OES_depth24 GL_EXT_b");
    // An empty list hides nothing and a null override brings back the driver's own string. Both
    // settings are global, so leaving either in place would change later tests.
    GLES::SetHiddenExtensions({});
    GLES::SetExtensionStringOverride(nullptr);
}

// Same rule as above for a list given by the caller. In "GL_EXT_debug_markers GL_EXT_debug_marker"
// the first hit is only the start of a longer word, so the search must go on to the second. A null
// list or word finds nothing.
TEST(GLESExtensions, WholeWordsOfAnyList)
{
    const char* list = "GL_QCOM_alpha_test GL_EXT_debug_marker";
    struct Case
    {
        const char* list;
        const char* word;
        bool found;
    } cases[] = {
        {list, "GL_EXT_debug_marker", true},
        {list, "GL_QCOM_alpha_test", true},
        {list, "GL_EXT_debug", false},
        {list, "debug_marker", false},
        {list, "alpha_test GL_EXT", false},
        {"GL_EXT_debug_markers GL_EXT_debug_marker", "GL_EXT_debug_marker", true},
        {nullptr, "GL_EXT_debug_marker", false},
        {list, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLES::HasWholeWord(c.list, c.word), c.found) << (c.word != nullptr ? c.word : "(null)");
}

// Both levels are needed, since several of these tests expect opposite answers at 2 and at 3.
INSTANTIATE_TEST_SUITE_P(Levels, GLESCapsOnContext, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

// Reads uniform buffers back through GL, so the tests see what reached the driver and not the copy
// kept by ConstantBuffersGLES. Uniform buffers are core from ES 3 on, hence the single level
// below.
class ConstantBuffers : public GLContextTest
{
protected:
    /// The buffer's bytes as the driver holds them.
    static std::vector<uint8_t> DriverBytes(GLuint buffer, int size)
    {
        // Changes the general uniform buffer binding and leaves it changed; the numbered binding
        // points keep their buffers.
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        const void* mapped = glMapBufferRange(GL_UNIFORM_BUFFER, 0, size, GL_MAP_READ_BIT);
        // Copied out before the unmap, after which the mapped pointer is no longer valid. The size
        // must not exceed the buffer's, or the mapping fails.
        std::vector<uint8_t> bytes(static_cast<const uint8_t*>(mapped), static_cast<const uint8_t*>(mapped) + size);
        glUnmapBuffer(GL_UNIFORM_BUFFER);
        return bytes;
    }
};

TEST_P(ConstantBuffers, OneBufferPerNameAndSize)
{
    ConstantBuffersGLES buffers;
    const int key = buffers.Register(5, 64);
    // The size sits above the low 16 bits that hold the name: 5 and 64 give 5 + 4194304 = 4194309.
    // The same name with size 32 has another key and so a second buffer.
    EXPECT_EQ(key, 5 | (64 << 16));
    EXPECT_EQ(buffers.Register(5, 64), key);
    EXPECT_EQ(buffers.GetBufferCount(), 1);
    buffers.Register(5, 32);
    EXPECT_EQ(buffers.GetBufferCount(), 2);
    // The result is the buffer's index in order of registration, not its key: name 5 with size 32
    // came second, so 1. A name that was not registered gives -1.
    EXPECT_EQ(buffers.FindAndSetBinding(5, -1, 32), 1);
    EXPECT_EQ(buffers.FindAndSetBinding(6, 0, 32), -1);
}

TEST_P(ConstantBuffers, CommitUploadsWhatChangedAndBindsItsPoint)
{
    ConstantBuffersGLES buffers;
    buffers.Register(7, 32);
    // The index returned here is what the later calls take. The 3 is the binding point that Commit
    // must attach the buffer to.
    const int index = buffers.FindAndSetBinding(7, 3, 32);
    buffers.Commit();
    EXPECT_EQ(buffers.GetUploadCount(), 1) << "a new buffer starts dirty";
    GLint bound = 0;
    // The numbered query looks at point 3 itself; the plain one would report only the general
    // binding.
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 3, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), buffers.GetGLBuffer(index));

    // SetData compares before it marks: writing zeros over a new buffer's zeros leaves it clean,
    // and the next Commit uploads nothing.
    const float zeros[2] = {0, 0};
    buffers.SetData(index, 8, zeros, sizeof(zeros));
    EXPECT_FALSE(buffers.IsDirty(index)) << "the bytes were already zero";
    buffers.Commit();
    EXPECT_EQ(buffers.GetUploadCount(), 1);

    const float values[2] = {1.5f, -2.0f};
    buffers.SetData(index, 8, values, sizeof(values));
    EXPECT_TRUE(buffers.IsDirty(index));
    // 30 + 8 = 38 runs past the 32 bytes, so the write is dropped whole. The valid write before it
    // covers bytes 8 to 15 and still goes up with the next Commit, the second upload.
    buffers.SetData(index, 30, values, sizeof(values));
    buffers.Commit();
    EXPECT_EQ(buffers.GetUploadCount(), 2);
    const std::vector<uint8_t> bytes = DriverBytes(buffers.GetGLBuffer(index), 32);
    float read[2];
    // Copied as bytes because the vector holds no float objects that could be read through a cast.
    std::memcpy(read, bytes.data() + 8, sizeof(read));
    EXPECT_EQ(read[0], 1.5f);
    EXPECT_EQ(read[1], -2.0f);
    EXPECT_EQ(bytes[30], 0) << "a write past the end is refused";
    buffers.Clear();
    EXPECT_EQ(buffers.GetBufferCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ConstantBuffers, ::testing::Values(3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
