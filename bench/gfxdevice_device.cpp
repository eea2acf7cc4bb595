// The OpenGL ES 2 device on Mesa against bare GL doing the same work:
// 1,000 indexed draws switching blend state and texture through the device
// against a minimal program making only the GL calls the draws need, with
// program, buffers and attributes bound once (goal: at most 1.3x); the GL
// calls of 1,000 draws of one mesh with a texture switch each, through the
// device and through the minimal program (bind once, then a texture bind and
// a draw a draw; goal: at most 1.1x), counted by name at the GL library's
// boundary; a 1024x1024 RGBA32 upload with its mipmaps against bare
// glTexImage2D (goal: at most 1.1x), and the time of a 1024x1024 PVRTC upload
// decoded in software; dynamic quads streamed through the dynamic VBO against
// glBufferData of the same bytes. Also the ES 3 buffer pool's hit rate and
// trims for requests between 1x and 2x of the pooled sizes.
// Processor time, three repetitions, the medians.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/FFProgramGLES.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"

#include "bench/BenchGLContext.h"
#include "bench/GLCallCounter.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// Draws in one pass; a pass is one benchmark iteration, and also the unit the GL calls are counted
// over.
constexpr int kDraws = 1000;
// Side of the uploaded textures in texels. Halving 1024 down to 1 gives eleven mipmap levels.
constexpr int kSide = 1024;

// Set by main before the benchmarks run and deleted by it after them; the benchmarks share this
// one device and its GL context.
GfxDeviceGLES20* g_Device = nullptr;
GLuint g_Framebuffer = 0;

/// The GL calls of one untimed pass of the draws, by name.
struct DrawCalls
{
    // Difference of the counter's running count across the pass, while byName is the counter's own
    // tally by function.
    uint64_t total = 0;
    std::map<std::string, uint64_t> byName;
};
/// By scenario: blend and texture switching, a texture switch a draw.
DrawCalls g_DeviceCalls[2];
// Indexed by scenario like g_DeviceCalls; entry 1 of both gives the call ratio main prints.
DrawCalls g_RawCalls[2];

/// Counts the GL calls of the draws run.
template <class Draws>
void CountCalls(DrawCalls& into, Draws draws)
{
    // Tallying is on just around this one pass, so the timed loops run without it.
    GLCallCounter::SetTallying(true);
    // The counter keeps running over the whole program, so the pass is measured as a difference
    // from here.
    const uint64_t before = GLCallCounter::GetCount();
    draws();
    into.total = GLCallCounter::GetCount() - before;
    into.byName = GLCallCounter::GetTally();
    GLCallCounter::SetTallying(false);
}

// Interleaved vertex of 20 bytes with uv at byte 12. That offset is written out as a number in
// QuadData and in the raw glVertexAttribPointer calls, so a change of layout has to be made there
// too.
struct QuadVertex
{
    float position[3];
    float uv[2];
};

// Corners run from -1 to 1, so under identity matrices the quad fills the whole viewport.
const QuadVertex kQuad[4] = {{{-1, -1, 0}, {0, 0}}, {{1, -1, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}, {{-1, 1, 0}, {0, 1}}};
// Two triangles sharing the diagonal from corner 0 to corner 2.
const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

ChannelAssigns PositionAndUV()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    return channels;
}

// Describes the quad for UploadVertexData. The returned data points into memory, which the caller
// owns and must keep alive and unchanged for as long as the data is used. The buffer is 4 * 20 =
// 80 bytes.
VertexBufferData QuadData(std::vector<uint8_t>& memory)
{
    memory.assign(reinterpret_cast<const uint8_t*>(kQuad), reinterpret_cast<const uint8_t*>(kQuad) + sizeof(kQuad));
    VertexBufferData data;
    data.buffer = memory.data();
    data.bufferSize = memory.size();
    data.vertexCount = 4;
    data.streams[0].channelMask = 1u << kShaderChannelVertex | 1u << kShaderChannelTexCoord0;
    data.streams[0].stride = sizeof(QuadVertex);
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    // The 12 is the byte offset of uv, behind the three position floats.
    data.channels[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
    return data;
}

// Makes small textures with the same bytes in all of them, so switching between them costs state
// changes without altering the picture.
std::vector<TextureID> MakeTextures(int count)
{
    std::vector<TextureID> textures;
    // 4 x 4 texels of 4 bytes make the 64 bytes passed as the size below. DeviceDraws looks for
    // the value 200 in the target afterwards.
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    for (int i = 0; i < count; ++i)
    {
        textures.push_back(g_Device->AllocTextureID());
        g_Device->UploadTexture2D(textures.back(), kTextureDimension2D, pixels.data(), 64, 4, 4,
                                  TextureFormat::RGBA32, 1, 0, 0, 0, 0);
        g_Device->SetTextureParams(textures.back(), kTextureDimension2D, 0, 1, 1, false);
    }
    return textures;
}

/// Scenario 0 switches blend every draw and texture every other draw;
/// scenario 1 keeps the blend and switches texture every draw.
int TextureOfDraw(int scenario, int draw)
{
    // Draws 0 to 7 use textures 0,0,1,1,0,0,1,1 in scenario 0 and 0,1,0,1,0,1,0,1 in scenario 1.
    // As blend follows draw & 1 in scenario 0, four draws in a row go through all pairs of blend
    // and texture.
    return scenario == 0 ? (draw >> 1) & 1 : draw & 1;
}

// Sets up everything outside the timed loop, times passes of kDraws draws, then runs one more pass
// for the call count and reads a pixel back to prove that drawing took place. RawDraws mirrors
// this setup, so a change to the state here needs its match there.
void DeviceDraws(benchmark::State& state, int scenario)
{
    std::vector<uint8_t> memory;
    VBO* vbo = g_Device->CreateVBO();
    vbo->UploadVertexData(QuadData(memory));
    vbo->UploadIndexData(kQuadIndices, 6);
    const std::vector<TextureID> textures = MakeTextures(2);
    GfxBlendStateDesc alpha;
    alpha.srcColor = alpha.srcAlpha = 5;
    alpha.dstColor = alpha.dstAlpha = 10;
    // Entry 0 is the default description and entry 1 the alpha one; scenario 0 alternates between
    // them and scenario 1 stays with entry 0.
    DeviceBlendState* blends[2] = {g_Device->CreateBlendState(GfxBlendStateDesc()), g_Device->CreateBlendState(alpha)};
    TextureCombinerBinding binding;
    // The same combiner arguments go into the raw program's key, so both sides shade the quad from
    // the texture alone.
    binding.colorCombiner = binding.alphaCombiner = MakeCombiner(kFFReplace, kFFSourceTexture, kFFModifierValue, 0, 0);
    TextureCombinersHandle combiners = g_Device->CreateTextureCombiners(1, &binding, nullptr, false, false);
    const ChannelAssigns channels = PositionAndUV();
    // Matches the 64 x 64 renderbuffer main attaches.
    g_Device->SetViewport(0, 0, 64, 64);
    // The raw program's state: identity matrices (the device's start at
    // zero, which would collapse every vertex), no depth test or culling.
    g_Device->SetProjectionMatrix(Matrix4x4f::identity);
    g_Device->SetViewMatrix(Matrix4x4f::identity);
    g_Device->SetWorldMatrix(Matrix4x4f::identity);
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = kCompareDisabled;
    g_Device->SetDepthState(g_Device->CreateDepthState(depth));
    GfxRasterStateDesc raster;
    raster.cullMode = 0;
    g_Device->SetRasterState(g_Device->CreateRasterState(raster));
    // One body serves the timed loop and the counted pass, so the calls counted are those of the
    // work that was timed.
    auto draws = [&] {
        for (int draw = 0; draw < kDraws; ++draw)
        {
            // Scenario 1 hands over the same state for each draw, so whatever the device does
            // about a repeated state is part of its cost.
            g_Device->SetBlendState(blends[scenario == 0 ? draw & 1 : 0], 0.0f);
            TexEnvData record;
            record.textureID = textures[TextureOfDraw(scenario, draw)];
            record.SetFlags(kTextureDimension2D, kTexGenDisabled, true);
            const Vector4f color(0, 0, 0, 0);
            g_Device->SetTextureCombinersThreadable(combiners, &record, &color);
            // Draws the quad's 6 indices over its 4 vertices, with the channels chosen once above.
            vbo->DrawIndexed(channels, 0, 6, kPrimitiveTriangles, 0, 4);
        }
    };
    for (auto _ : state)
    {
        draws();
        // Waits until GL has finished the pass, so its rendering is paid for in its own iteration
        // and does not pile up into a later one.
        glFinish();
    }
    // Assigns instead of adding, so when the library runs this function several times the counts
    // are those of the last run. The glFinish follows outside the count.
    CountCalls(g_DeviceCalls[scenario], draws);
    glFinish();
    // The quads were drawn: the texture's texels cover the target.
    uint8_t pixel[4] = {};
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    if (pixel[0] != 200)
        state.SkipWithError("the device drew nothing");
    g_Device->DeleteTextureCombiners(combiners);
    g_Device->DeleteVBO(vbo);
}

void BM_DeviceDraws(benchmark::State& state)
{
    DeviceDraws(state, 0);
}
// Repetitions(3) puts /repeats:3 at the end of the reported name, and main looks the times up by
// that full name. A different count here needs the same change there.
BENCHMARK(BM_DeviceDraws)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_DeviceTextureSwitches(benchmark::State& state)
{
    DeviceDraws(state, 1);
}
BENCHMARK(BM_DeviceTextureSwitches)->Unit(benchmark::kMillisecond)->Repetitions(3);

/// A minimal hand-written program drawing the same: program, buffers,
/// attributes, matrix and blend function set once; each draw sends only the
/// state that changes from the last and the draw.
void RawDraws(benchmark::State& state, int scenario)
{
    // The program comes from the fixed-function generator, with a key built from one texture unit
    // and the combiner DeviceDraws uses, so the comparison is about the calls around the draws and
    // not about a different shader.
    FFProgramKeyGLES key;
    FixedFunctionStateGLES ffState;
    ffState.textureUnitCount = 1;
    ffState.units[0].colorCombiner = ffState.units[0].alphaCombiner =
        MakeCombiner(kFFReplace, kFFSourceTexture, kFFModifierValue, 0, 0);
    BuildFFProgramKey(ffState, GfxFogParams(), key);
    std::unique_ptr<FFProgramGLES> program = BuildFFProgram(key, 200);
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    // Both buffers stay bound for the whole run, which is why the draw and the position attribute
    // can pass a null pointer: it means offset 0 in the bound buffer.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    // The same 64 bytes as in MakeTextures.
    const std::vector<uint8_t> pixels(64, 200);
    for (GLuint texture : textures)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's default minifying filter reads mipmaps. With just level 0 uploaded the texture
        // would be incomplete and sample as black, so a filter without mipmaps is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    // Location of the matrix uniform, which is written once below because the matrix is the same
    // for all draws.
    const GLint mvp = program->GetParams().GetBuiltinParams().mat[kInstanceMatrixMVP].gpuIndex;
    glViewport(0, 0, 64, 64);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The function is set once while blending is off; a draw then needs no more than glEnable or
    // glDisable to switch.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program->GetGLProgram());
    glUniformMatrix4fv(mvp, 1, GL_FALSE, Matrix4x4f::identity.GetPtr());
    // Attribute 0 takes the position and attribute 3 the uv, read from the array buffer bound
    // above.
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(12));
    // A pass in scenario 1 is 1,000 binds and 1,000 draws, 2,000 calls, so the goal of 1.1 leaves
    // the device 2,200. Scenario 0 makes 1,000 blend switches, 500 binds and 1,000 draws, 2,500
    // calls.
    auto draws = [&] {
        for (int draw = 0; draw < kDraws; ++draw)
        {
            if (scenario == 0)
            {
                if (draw & 1)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
            }
            // A texture bound the draw before is not bound again.
            if (draw == 0 || TextureOfDraw(scenario, draw) != TextureOfDraw(scenario, draw - 1))
                glBindTexture(GL_TEXTURE_2D, textures[TextureOfDraw(scenario, draw)]);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
    };
    for (auto _ : state)
    {
        draws();
        glFinish();
    }
    // Counted over the same lambda as the timed loop, and after it, as in DeviceDraws.
    CountCalls(g_RawCalls[scenario], draws);
    glFinish();
    glDeleteTextures(2, textures);
    glDeleteBuffers(2, buffers);
    // The calls above changed bindings and state without the device's knowledge. It has to drop
    // what it remembers before a later benchmark draws through it.
    g_Device->InvalidateState();
}

void BM_RawDraws(benchmark::State& state)
{
    RawDraws(state, 0);
}
BENCHMARK(BM_RawDraws)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_RawTextureSwitches(benchmark::State& state)
{
    RawDraws(state, 1);
}
BENCHMARK(BM_RawTextureSwitches)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Bytes for a full mipmap chain of a kSide square. RGBA32 has 1,398,101 texels over eleven levels,
// so 5,592,404 bytes.
std::vector<uint8_t> MipChain(TextureFormat format)
{
    std::vector<uint8_t> data(static_cast<size_t>(FullMipChainByteSize(kSide, kSide, format)));
    // The fixed seed gives the same bytes in each run, so the device and the raw upload send
    // identical data.
    std::mt19937 random(1);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());
    return data;
}

// Times a texture's whole life: a new id, the upload, the wait for GL and the deletion.
// BM_RawUpload times the same four steps.
void BM_DeviceUpload(benchmark::State& state)
{
    const std::vector<uint8_t> data = MipChain(TextureFormat::RGBA32);
    const int mips = MipLevelCountForSize(kSide, kSide, 1);
    for (auto _ : state)
    {
        const TextureID texture = g_Device->AllocTextureID();
        g_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), static_cast<int>(data.size()), kSide,
                                  kSide, TextureFormat::RGBA32, mips, 0, 0, 0, 0);
        glFinish();
        // Deleted inside the iteration so textures do not gather up over the run.
        g_Device->DeleteTexture(texture);
    }
}
BENCHMARK(BM_DeviceUpload)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_RawUpload(benchmark::State& state)
{
    const std::vector<uint8_t> data = MipChain(TextureFormat::RGBA32);
    const int mips = MipLevelCountForSize(kSide, kSide, 1);
    for (auto _ : state)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const uint8_t* level = data.data();
        // Walks the sides 1024, 512 and so on to 1; the max keeps a side from reaching 0.
        for (int mip = 0, side = kSide; mip < mips; ++mip, side = std::max(side / 2, 1))
        {
            glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
            // The levels lie one after another in the data: 4,194,304 bytes after the first, then
            // 1,048,576, and so on.
            level += GetImageSize(side, side, TextureFormat::RGBA32);
        }
        glFinish();
        glDeleteTextures(1, &texture);
    }
    // The texture binding and the unpack alignment were changed past the device.
    g_Device->InvalidateState();
}
BENCHMARK(BM_RawUpload)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_PVRTCSoftwareUpload(benchmark::State& state)
{
    const std::vector<uint8_t> data = MipChain(TextureFormat::PVRTC_RGBA4);
    // This hook prints nothing, so a message logged by an upload does not add printing to the
    // time. It is taken off again after the loop.
    SetPrintHook([](int, const char*, va_list) { return 0; });
    for (auto _ : state)
    {
        const TextureID texture = g_Device->AllocTextureID();
        // A level count of 1 uploads the top level alone, although the data holds a whole chain.
        g_Device->UploadTexture2D(texture, kTextureDimension2D, data.data(), static_cast<int>(data.size()), kSide,
                                  kSide, TextureFormat::PVRTC_RGBA4, 1, 0, 0, 0, 0);
        glFinish();
        g_Device->DeleteTexture(texture);
    }
    SetPrintHook(nullptr);
}
BENCHMARK(BM_PVRTCSoftwareUpload)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Makes 2,000 vertices and 3,000 indices a draw, which 16-bit indices can address.
constexpr int kDynamicQuads = 500;

// Each iteration goes through the chunk's fixed order: get it, write the vertices through the
// returned pointer, release it with the counts written, draw it. The pointer is not used after the
// release.
void BM_DynamicChunks(benchmark::State& state)
{
    const uint32_t mask = 1u << kShaderChannelVertex | 1u << kShaderChannelTexCoord0;
    const ChannelAssigns channels = PositionAndUV();
    DynamicVBO& dynamic = g_Device->GetDynamicVBO();
    for (auto _ : state)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        // Asks for 4 vertices a quad and no indices, as the quad draw mode leaves the indices to
        // the VBO.
        if (!dynamic.GetChunk(mask, kDynamicQuads * 4, 0, kDrawQuads, &vertices, &indices))
            state.SkipWithError("no chunk");
        for (int quad = 0; quad < kDynamicQuads; ++quad)
            std::memcpy(static_cast<QuadVertex*>(vertices) + quad * 4, kQuad, sizeof(kQuad));
        dynamic.ReleaseChunk(kDynamicQuads * 4, 0);
        dynamic.DrawChunk(channels);
        glFinish();
    }
}
BENCHMARK(BM_DynamicChunks)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// Streams the same vertex bytes with plain GL. The indices never change, so they are built and
// uploaded once before the loop.
void BM_BufferDataStream(benchmark::State& state)
{
    std::vector<QuadVertex> vertices(kDynamicQuads * 4);
    std::vector<uint16_t> indices;
    for (int quad = 0; quad < kDynamicQuads; ++quad)
    {
        // Quad 2 starts at vertex 8 and gets 9, 10, 8 and 10, 11, 8. The last quad starts at 1996,
        // so the highest index is 1999.
        const uint16_t k = static_cast<uint16_t>(quad * 4);
        indices.insert(indices.end(), {uint16_t(k + 1), uint16_t(k + 2), k, uint16_t(k + 2), uint16_t(k + 3), k});
    }
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    for (auto _ : state)
    {
        // Refilled each iteration even though the bytes stay the same, because the chunk version
        // also pays for writing its vertices.
        for (int quad = 0; quad < kDynamicQuads; ++quad)
            std::memcpy(vertices.data() + quad * 4, kQuad, sizeof(kQuad));
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // Sends 2,000 * 20 = 40,000 bytes. Giving the buffer a whole new store lets the driver
        // hand out fresh memory instead of waiting for an earlier draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(12));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    glDeleteBuffers(2, buffers);
    g_Device->InvalidateState();
}
BENCHMARK(BM_BufferDataStream)->Unit(benchmark::kMicrosecond)->Repetitions(3);

/// A frame's requests between 1x and 2x of sizes the pool already holds.
void ReportPool()
{
    // The pool is shared and its counters only mean something as differences here, so their values
    // are noted before the requests start.
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    // A fixed seed, so each run asks for the same row of sizes.
    std::mt19937 random(4);
    std::vector<DataBufferGLES30*> frame;
    const uint64_t hits = pool.GetHits();
    const uint64_t misses = pool.GetMisses();
    const uint64_t trims = pool.GetTrims();
    // 300 frames of 20 requests are 6,000 requests in all.
    for (int f = 0; f < 300; ++f)
    {
        for (int request = 0; request < 20; ++request)
        {
            // Bases run from 1,024 to 32,768 bytes and repeat after six requests.
            const int base = 1024 << (request % 6);
            // Adds less than one base, so request 3 with base 8,192 asks for 8,192 to 16,383 bytes
            // and never for the full double.
            const int size = base + static_cast<int>(random() % static_cast<uint32_t>(base));
            DataBufferGLES30* buffer = pool.AcquireBuffer(size, kDataBufferDynamicVertex);
            buffer->MarkRendered();
            frame.push_back(buffer);
        }
        // The frame's buffers are held until all 20 are acquired, so a request cannot be served by
        // a buffer from its own frame.
        for (DataBufferGLES30* buffer : frame)
            buffer->Release();
        frame.clear();
        // Ends the frame after the releases, so the pool does its end-of-frame work with these
        // buffers already given back.
        pool.EndFrame();
    }
    const uint64_t served = pool.GetHits() - hits;
    const uint64_t made = pool.GetMisses() - misses;
    std::printf("count pool_hit_rate: %.3f (%llu of %llu requests from free buffers; %llu trims)\n",
                static_cast<double>(served) / static_cast<double>(served + made),
                static_cast<unsigned long long>(served), static_cast<unsigned long long>(served + made),
                static_cast<unsigned long long>(pool.GetTrims() - trims));
    // Empties the pool while the GL context still exists.
    pool.DeleteAll();
}
} // namespace

int main(int argc, char** argv)
{
    // Declared first, so it is destroyed last, after the device deleted at the end of main.
    // Nothing below can make a GL call without it.
    BenchGLContext context(2);
    if (!context.IsReady())
        return 1;
    glGenFramebuffers(1, &g_Framebuffer);
    GLuint color = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // A 64 x 64 offscreen target, the size of the viewport in both draw benchmarks. It stays
    // bound, and DeviceDraws reads its pixel from it.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 64, 64);
    glBindFramebuffer(GL_FRAMEBUFFER, g_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // Silences the log while the device is created, so start-up messages do not mix with the
    // benchmark's output.
    SetPrintHook([](int, const char*, va_list) { return 0; });
    // The cast gives the benchmarks GfxDeviceGLES20's own interface, which they use through
    // g_Device.
    g_Device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    SetPrintHook(nullptr);
    SetGfxDevice(g_Device);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Keeps the times by benchmark name, so the ratios can be worked out after all benchmarks have
    // run.
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio device_draws_vs_raw_gl: %.3f (goal: at most 1.3; %d draws switching blend and texture, "
                "against a minimal program)\n",
                Ratio(reporter.Time("BM_DeviceDraws/repeats:3"), reporter.Time("BM_RawDraws/repeats:3")), kDraws);
    std::printf("ratio device_texture_switches_vs_raw_gl: %.3f (%d draws with a texture switch each)\n",
                Ratio(reporter.Time("BM_DeviceTextureSwitches/repeats:3"),
                      reporter.Time("BM_RawTextureSwitches/repeats:3")),
                kDraws);
    // The max avoids dividing by zero when the raw benchmark did not run, for example under a
    // filter, and its count stayed 0.
    std::printf("ratio gl_calls_device_vs_minimal: %.3f (goal: at most 1.1; %llu against %llu GL calls for %d draws "
                "with a texture switch each)\n",
                static_cast<double>(g_DeviceCalls[1].total) / static_cast<double>(std::max<uint64_t>(g_RawCalls[1].total, 1)),
                static_cast<unsigned long long>(g_DeviceCalls[1].total),
                static_cast<unsigned long long>(g_RawCalls[1].total), kDraws);
    std::printf("ratio device_upload_vs_glTexImage2D: %.3f (goal: at most 1.1; 1024x1024 RGBA32 with mipmaps)\n",
                Ratio(reporter.Time("BM_DeviceUpload/repeats:3"), reporter.Time("BM_RawUpload/repeats:3")));
    // The divisor is the raw upload of the full RGBA32 chain, while the PVRTC side decodes one
    // level.
    std::printf("ratio pvrtc_software_upload_vs_rgba32_upload: %.3f (1024x1024, one level decoded)\n",
                Ratio(reporter.Time("BM_PVRTCSoftwareUpload/repeats:3"), reporter.Time("BM_RawUpload/repeats:3")));
    std::printf("ratio dynamic_vbo_vs_glBufferData: %.3f (%d quads a draw)\n",
                Ratio(reporter.Time("BM_DynamicChunks/repeats:3"), reporter.Time("BM_BufferDataStream/repeats:3")),
                kDynamicQuads);
    // Not a registered benchmark: it runs once, whatever filter was given on the command line.
    ReportPool();
    // In scenario order, as the index also picks the entry of g_DeviceCalls and g_RawCalls.
    const char* const kScenarios[2] = {"blend_and_texture", "texture_switches"};
    for (int scenario = 0; scenario < 2; ++scenario)
    {
        std::printf("count gl_calls_device_%s: %llu (%d draws)\n", kScenarios[scenario],
                    static_cast<unsigned long long>(g_DeviceCalls[scenario].total), kDraws);
        std::printf("count gl_calls_minimal_%s: %llu (%d draws)\n", kScenarios[scenario],
                    static_cast<unsigned long long>(g_RawCalls[scenario].total), kDraws);
        // Breaks the device's total down by function, in name order as the map is sorted; it shows
        // which calls to look at when the ratio grows.
        for (const auto& entry : g_DeviceCalls[scenario].byName)
            std::printf("count gl_calls_device_%s_%s: %llu\n", kScenarios[scenario], entry.first.c_str(),
                        static_cast<unsigned long long>(entry.second));
    }
    benchmark::Shutdown();
    // Deleted by hand before main returns, while the local GL context is still alive.
    delete g_Device;
    SetGfxDevice(nullptr);
    return 0;
}
