// The texture bindings seen from scripts, on the ES 3 device over Mesa, each
// against a baseline of the same run: SetPixels32 + Apply of a 512 x 512
// RGBA32 texture against glTexSubImage2D of the same bytes, with each half
// alone beside it (the copy into the texture's pixels, the upload); EncodeToPNG of
// it against libpng called directly at the same compression level; and the
// GL objects one GetTemporary/ReleaseTemporary pair per frame makes after
// its first frame (a count, of texture, framebuffer and renderbuffer names).

#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/platform/ios/capture/RegisterWebCamCapture.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include <dlfcn.h>
#include <png.h>

#include <cstdio>
#include <vector>

// The GL objects the program makes: counted at the library boundary, then
// passed on to the driver.
namespace
{
// Raised by the glGen* wrappers below by the number of names asked for, not the number of calls:
// glGenTextures(3, ...) adds 3. Deleting names does not lower it, so main takes a snapshot and
// works with the difference. It is a plain integer without a lock, so the counted calls have to
// come from one thread.
uint64_t g_NamesMade = 0;

// RTLD_NEXT searches the libraries loaded after this program, which skips the wrapper of the same
// name defined here. An ordinary lookup could find that wrapper again and recurse without end. The
// result is null if no later library exports the name.
template <class Function>
Function Driver(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

// Defines a function with the GL entry point's own name, so calls linked against that name land
// here first. It stands outside the unnamed namespace because it needs external linkage to take
// the driver function's place. The static pointer is looked up once, on the first call, with the
// name spelled by the # operator.
#define VELTO_NAME_MAKER(name)                                                                                         \
    extern "C" GL_APICALL void GL_APIENTRY name(GLsizei n, GLuint* names)                                              \
    {                                                                                                                  \
        static auto driver = Driver<void(GL_APIENTRY*)(GLsizei, GLuint*)>(#name);                                     \
        g_NamesMade += static_cast<uint64_t>(n);                                                                       \
        driver(n, names);                                                                                              \
    }
// Names from other generators, such as glGenBuffers, are not counted.
VELTO_NAME_MAKER(glGenTextures)
VELTO_NAME_MAKER(glGenFramebuffers)
VELTO_NAME_MAKER(glGenRenderbuffers)
#undef VELTO_NAME_MAKER

namespace
{
// Shared by the managed texture and the native baselines, so both sides handle 512 * 512 * 4 =
// 1,048,576 bytes.
constexpr int kSide = 512;

// Compiled by main at run time. Method() finds these functions by name and parameter count, so a
// renamed function or a changed signature must be matched in the strings further down. Pixels
// fills a repeating pattern through byte casts that wrap: i = 1000 gives red 232, green 125, blue
// 7. Make passes false for mipmaps, so there is one level to upload, as in the glTexSubImage2D
// baseline.
const char* kSource = R"(
using VeltoEngine;
namespace VeltoBench
{
    public static class Textures
    {
        public static Texture2D Make(int side)
        {
            Texture2D t = new Texture2D(side, side, TextureFormat.RGBA32, false);
            Color32[] pixels = Pixels(side);
            t.SetPixels32(pixels);
            t.Apply(false);
            return t;
        }
        public static Color32[] Pixels(int side)
        {
            Color32[] pixels = new Color32[side * side];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = new Color32((byte)i, (byte)(i >> 3), (byte)(i >> 7), 255);
            return pixels;
        }
        public static int SetAndApply(Texture2D t, Color32[] pixels)
        {
            t.SetPixels32(pixels);
            t.Apply(false);
            return pixels.Length;
        }
        public static int SetOnly(Texture2D t, Color32[] pixels)
        {
            t.SetPixels32(pixels);
            return pixels.Length;
        }
        public static int ApplyOnly(Texture2D t)
        {
            t.Apply(false);
            return 1;
        }
        public static int Encode(Texture2D t)
        {
            return t.EncodeToPNG().Length;
        }
        public static int TemporaryPair()
        {
            RenderTexture temp = RenderTexture.GetTemporary(256, 256, 16);
            RenderTexture.active = temp;
            RenderTexture.active = null;
            RenderTexture.ReleaseTemporary(temp);
            return 1;
        }
    }
}
)";

// Main fills these before it runs the benchmarks, whose bodies read them on entry. The two object
// pointers are raw and stay valid through the pinned handles main holds.
MonoClass* g_Textures = nullptr;
MonoObject* g_Texture = nullptr;
MonoObject* g_Pixels = nullptr;
// Native copy of the pixel array, read by the GL and libpng baselines.
std::vector<uint8_t> g_Bytes;

MonoMethod* Method(const char* name, int parameters)
{
    // Mono returns null when no method has this name and this number of parameters.
    return mono_class_get_method_from_name(g_Textures, name, parameters);
}

void BM_SetPixels32Apply(benchmark::State& state)
{
    void* arguments[] = {g_Texture, g_Pixels};
    RunManagedLoop(state, Method("SetAndApply", 2), arguments, 1);
    // Waits for the queued uploads after the loop, so that they don't run on into the next
    // benchmark's time.
    glFinish();
}
BENCHMARK(BM_SetPixels32Apply);

void BM_SetPixels32Only(benchmark::State& state)
{
    void* arguments[] = {g_Texture, g_Pixels};
    RunManagedLoop(state, Method("SetOnly", 2), arguments, 1);
}
BENCHMARK(BM_SetPixels32Only);

void BM_ApplyOnly(benchmark::State& state)
{
    void* arguments[] = {g_Texture};
    RunManagedLoop(state, Method("ApplyOnly", 1), arguments, 1);
    glFinish();
}
BENCHMARK(BM_ApplyOnly);

void BM_TexSubImage(benchmark::State& state)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Creates the storage once, outside the timed loop, so the loop below pays for replacing the
    // contents and not for allocating them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, g_Bytes.data());
    for (auto _ : state)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, g_Bytes.data());
        benchmark::ClobberMemory();
    }
    glFinish();
    glDeleteTextures(1, &name);
}
BENCHMARK(BM_TexSubImage);

void BM_EncodeToPNG(benchmark::State& state)
{
    void* arguments[] = {g_Texture};
    RunManagedLoop(state, Method("Encode", 1), arguments, 1);
}
BENCHMARK(BM_EncodeToPNG);

// libpng calls this for each piece of output it has ready. The io pointer is the vector given to
// png_set_write_fn, so the pieces collect there in order.
void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void BM_LibpngDirect(benchmark::State& state)
{
    std::vector<png_bytep> rows(kSide);
    // Turns the image upside down, since PNG stores the top row first and the pixels start at the
    // bottom row. Row 0 points at byte 511 * 2048 = 1,046,528 and row 511 at byte 0.
    for (int y = 0; y < kSide; ++y)
        rows[y] = g_Bytes.data() + static_cast<size_t>(kSide - 1 - y) * kSide * 4;
    for (auto _ : state)
    {
        std::vector<uint8_t> out;
        out.reserve(4096);
        // A write struct serves one image, so creating and destroying it belongs to the cost of
        // each iteration.
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // With no error handler given, libpng reports a failure by jumping back here with a
        // nonzero value. The jump target has to be set before the calls that can fail.
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("libpng failed");
            return;
        }
        png_set_write_fn(png, &out, WriteToVector, nullptr);
        // Keep this equal to the level EncodeToPNG uses, or the ratio compares different amounts
        // of compression work.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LibpngDirect);

void RegisterClasses()
{
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    InitializeWebCamCapture();
    InitializeRenderBindings();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    // Must be set before the engine starts, because the setup is handed over in that call.
    setup.registerClasses = &RegisterClasses;
    if (!StartScriptingTestEngine(setup))
        return 1;
    BenchGLContext context(3);
    if (!context.IsReady())
    {
        std::fprintf(stderr, "no headless OpenGL ES 3 context\n");
        return 1;
    }
    // Started once the context is known to be ready. The render buffer manager follows the device,
    // and the teardown at the end goes the other way round.
    BenchOffscreenDevice target = StartBenchOffscreenDevice();
    InitializeRenderBufferManager();
    if (!CompileTestAssembly("BenchTextures.dll", {{"Textures.cs", kSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchTextures.dll"}));
    g_Textures = FindTestClass("VeltoBench", "Textures");
    if (g_Textures == nullptr)
        return 1;
    std::vector<ScriptingObjectHandle> handles;
    // Pinning stops the collector from moving or freeing the object while native code holds its
    // bare address. The handles last until handles.clear() near the end of main.
    auto keep = [&handles](MonoObject* object) {
        handles.emplace_back(object, ScriptingObjectHandle::kPinned);
        return object;
    };
    int side = kSide;
    // mono_runtime_invoke takes a value-type argument by address, hence the pointer to side.
    void* sideArgument[] = {&side};
    MonoObject* exception = nullptr;
    g_Texture = keep(mono_runtime_invoke(Method("Make", 1), nullptr, sideArgument, &exception));
    g_Pixels = keep(mono_runtime_invoke(Method("Pixels", 1), nullptr, sideArgument, &exception));
    // Both calls share one exception variable, so the results are tested too: a throw in the first
    // call still shows as a null texture.
    if (exception != nullptr || g_Texture == nullptr || g_Pixels == nullptr)
        return 1;
    MonoArray* pixels = reinterpret_cast<MonoArray*>(g_Pixels);
    const uint8_t* first = static_cast<const uint8_t*>(GetScriptingArrayElementAddress(pixels, 0, 4));
    // Pixels allocates side * side elements of four bytes, which is exactly the length copied
    // here.
    g_Bytes.assign(first, first + static_cast<size_t>(kSide) * kSide * 4);

    // One pair per frame: the first frame makes the texture, the rest reuse it.
    MonoMethod* pair = Method("TemporaryPair", 0);
    uint64_t afterFirst = 0;
    constexpr int kFrames = 30;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        mono_runtime_invoke(pair, nullptr, nullptr, &exception);
        // Runs between frames as the collection step. If it dropped the released texture too
        // early, the next frame would have to make a new one and the name count would rise.
        CollectTemporaryRenderTextures(RenderBufferManager::kUnusedFramesBeforeDestroy);
        if (frame == 0)
            afterFirst = g_NamesMade;
    }
    // Taken before the benchmarks run, because BM_TexSubImage makes a name of its own through the
    // counted wrapper. One new texture in each later frame would give 29 here, and full reuse
    // gives 0.
    const uint64_t laterNames = g_NamesMade - afterFirst;
    const int texturesMade = GetRenderBufferManager().GetCreatedCount();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("set_pixels32_apply_512_vs_tex_sub_image",
               reporter.Time("BM_SetPixels32Apply"), reporter.Time("BM_TexSubImage"),
               reporter.Unit("BM_SetPixels32Apply"), "at most 1.3");
    std::printf("ratio set_pixels32_only_512_vs_tex_sub_image: %.2f (no goal: the copy into the texture's pixels)\n",
                Ratio(reporter.Time("BM_SetPixels32Only"), reporter.Time("BM_TexSubImage")));
    std::printf("ratio apply_only_512_vs_tex_sub_image: %.2f (no goal: the upload of those pixels)\n",
                Ratio(reporter.Time("BM_ApplyOnly"), reporter.Time("BM_TexSubImage")));
    PrintRatio("encode_to_png_512_vs_libpng", reporter.Time("BM_EncodeToPNG"), reporter.Time("BM_LibpngDirect"),
               reporter.Unit("BM_EncodeToPNG"), "at most 1.1");
    std::printf("temporary_pair_per_frame: %llu GL names made in frames 2 to %d, %d render texture made "
                "(goal 0 names, 1 texture)\n",
                static_cast<unsigned long long>(laterNames), kFrames, texturesMade);
    benchmark::Shutdown();
    // The handles go before the Mono manager, and the pooled render textures are released while
    // the device is still running.
    handles.clear();
    GetRenderBufferManager().Cleanup();
    CleanupRenderBufferManager();
    DestroyObjectAndFree(manager);
    StopBenchOffscreenDevice(target);
    StopScriptingTestEngine();
    return 0;
}
