/*
 * Follows the GL state from the reported calls and works out how few calls would have drawn the
 * same frame. Most handlers only record the latest value in the one shared Model; OnDraw compares
 * that with what the previous draw used, so a state changed and changed back between draws costs
 * nothing. Uploads are told apart by a hash of their bytes. EndFrame turns the sets gathered by
 * the draws into counts and clears them, while bindings and last drawn values carry over to the
 * next frame.
 */
#include "bench/GLMinimalProgram.h"

#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

// Inside the model's namespace: a batched build puts this file beside others.
namespace GLMinimalProgram
{
namespace
{
// These equal GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER and GL_TEXTURE0, written out because this
// file includes no GL header.
constexpr unsigned kArrayBuffer = 0x8892;
constexpr unsigned kElementArrayBuffer = 0x8893;
constexpr unsigned kFirstTextureUnit = 0x84C0;

// Depends on the order of the bytes as well as their values. Equal hashes are taken as equal
// contents throughout the model; the bytes themselves are not kept.
uint64_t Hash(const void* bytes, size_t size, uint64_t hash = 1469598103934665603ull)
{
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ byte[i]) * 1099511628211ull;
    return hash;
}

/// Where a vertex array's draws read: its position source and index buffer.
struct VertexSource
{
    unsigned buffer = 0;
    const void* offset = nullptr;
    unsigned indices = 0;
};

using Mesh = std::tuple<unsigned, unsigned, const void*, unsigned>;

/// The first of a frame's distinct items is free when the frame before ended with it bound.
template <class Item>
uint64_t Binds(const std::set<Item>& used, bool firstWasBound)
{
    return used.size() - (firstWasBound ? 1 : 0);
}

struct Model
{
    bool observing = false;
    // The engine's state as its calls left it.
    unsigned activeUnit = 0;
    std::map<unsigned, unsigned> textures;
    unsigned program = 0;
    unsigned arrayBuffer = 0;
    unsigned vertexArray = 0;
    std::map<unsigned, VertexSource> sources;
    unsigned framebuffer = 0;
    std::map<uint64_t, uint64_t> fixed;
    std::map<std::pair<unsigned, int>, uint64_t> uniforms;
    // Borrowed from the driver and valid only until the unmap. One mapping is followed at a time,
    // so a second OnMap replaces the first.
    char* mapped = nullptr;
    size_t mappedLength = 0;
    bool explicitFlush = false;
    bool flushed = false;

    // What the hand-written program last drew with.
    std::map<uint64_t, uint64_t> drawnFixed;
    std::map<std::pair<unsigned, int>, uint64_t> drawnUniforms;
    bool drewBefore = false;
    unsigned lastProgram = 0;
    Mesh lastMesh{};
    std::set<unsigned> lastTextures;
    std::unordered_set<uint64_t> lastUploads;

    // The frame's.
    FrameCalls calls;
    std::set<unsigned> programs, drawnTextures, targets;
    std::set<Mesh> meshes;
    bool firstDraw = true, firstProgramBound = false, firstMeshBound = false;
    std::unordered_set<unsigned> firstTextures;
    std::unordered_set<uint64_t> uploads;
    bool fence = false, cleared = false;

    void Upload(uint64_t hash)
    {
        // The hash is inserted even when the frame before had it, so that the next frame knows it
        // too. Bytes sent in three frames running count 1, 0, 0; after a frame without them they
        // count again.
        if (uploads.insert(hash).second && lastUploads.count(hash) == 0)
            ++calls.uploads;
    }
};

Model& TheModel()
{
    static Model model;
    return model;
}
} // namespace

void SetObserving(bool on)
{
    Model& model = TheModel();
    // Drops everything, on stopping too. Bindings made before observing starts read as 0 until
    // they are set again.
    model = Model();
    model.observing = on;
}

FrameCalls& FrameCalls::operator+=(const FrameCalls& other)
{
    draws += other.draws;
    targets += other.targets;
    binds += other.binds;
    states += other.states;
    uniforms += other.uniforms;
    uploads += other.uploads;
    return *this;
}

bool IsObserving()
{
    return TheModel().observing;
}

FrameCalls EndFrame()
{
    Model& m = TheModel();
    if (!m.observing)
        return {};
    FrameCalls calls = m.calls;
    // Three targets with a clear and a fence give 3 + 1 + 1, plus 6 for their binds and viewports,
    // 11 in all; a single target gives 3.
    calls.targets = m.targets.size() + (m.cleared ? 1 : 0) + (m.fence ? 1 : 0);
    if (m.targets.size() > 1)
        calls.targets += 2 * m.targets.size();
    calls.binds = Binds(m.programs, m.firstProgramBound) + Binds(m.meshes, m.firstMeshBound);
    calls.binds += m.drawnTextures.size();
    // These textures were bound at the first draw, so they are all in drawnTextures: with 3, 5 and
    // 7 drawn and 3 and 5 left from before, one bind remains.
    for (unsigned texture : m.firstTextures)
        calls.binds -= m.drawnTextures.count(texture);
    m.lastUploads = std::move(m.uploads);
    // A moved-from set has no specified contents, so it is cleared explicitly.
    m.uploads.clear();
    m.calls = {};
    m.programs.clear();
    m.drawnTextures.clear();
    m.targets.clear();
    m.meshes.clear();
    m.firstTextures.clear();
    m.firstDraw = true;
    m.fence = m.cleared = false;
    return calls;
}

void OnEnable(unsigned cap, bool on)
{
    // Bit 32 keeps capabilities apart from the small State values in the same map; GL_BLEND,
    // 0x0BE2, becomes 0x100000BE2.
    TheModel().fixed[(1ull << 32) | cap] = on;
}

void OnState(State which, uint64_t value)
{
    TheModel().fixed[static_cast<uint64_t>(which)] = value;
}

void OnActiveTexture(unsigned unit)
{
    TheModel().activeUnit = unit - kFirstTextureUnit;
}

void OnBindTexture(unsigned texture)
{
    Model& m = TheModel();
    m.textures[m.activeUnit] = texture;
}

void OnUseProgram(unsigned program)
{
    TheModel().program = program;
}

void OnUniform(int location, const void* values, size_t bytes)
{
    Model& m = TheModel();
    // Locations mean something only within a program, so the current program is part of the key.
    m.uniforms[{m.program, location}] = Hash(values, bytes);
}

void OnBindBuffer(unsigned target, unsigned buffer)
{
    Model& m = TheModel();
    // The index buffer binding belongs to the vertex array, while the array buffer binding takes
    // effect only when OnAttribPointer captures it.
    if (target == kArrayBuffer)
        m.arrayBuffer = buffer;
    else if (target == kElementArrayBuffer)
        m.sources[m.vertexArray].indices = buffer;
}

void OnBindVertexArray(unsigned array)
{
    TheModel().vertexArray = array;
}

void OnAttribPointer(unsigned index, const void* pointer)
{
    Model& m = TheModel();
    // Attribute 0 alone identifies the mesh's vertex data.
    if (index != 0)
        return;
    VertexSource& source = m.sources[m.vertexArray];
    source.buffer = m.arrayBuffer;
    source.offset = pointer;
}

void OnUpload(const void* bytes, size_t size)
{
    // Orphaning a buffer (no bytes) uploads nothing.
    if (bytes != nullptr)
        TheModel().Upload(Hash(bytes, size));
}

void OnMap(void* mapped, size_t length, bool explicitFlush)
{
    Model& m = TheModel();
    m.mapped = static_cast<char*>(mapped);
    m.mappedLength = length;
    m.explicitFlush = explicitFlush;
    m.flushed = false;
}

void OnFlushMapped(size_t offset, size_t length)
{
    Model& m = TheModel();
    // Ranges outside the mapping are ignored.
    if (m.mapped != nullptr && offset + length <= m.mappedLength)
        m.Upload(Hash(m.mapped + offset, length));
    m.flushed = true;
}

void OnUnmap()
{
    Model& m = TheModel();
    // With explicit flushing the flushed pieces were counted already.
    if (m.mapped != nullptr && !m.explicitFlush && !m.flushed)
        m.Upload(Hash(m.mapped, m.mappedLength));
    m.mapped = nullptr;
}

void OnBindFramebuffer(unsigned framebuffer)
{
    TheModel().framebuffer = framebuffer;
}

void OnClear()
{
    Model& m = TheModel();
    m.targets.insert(m.framebuffer);
    m.cleared = true;
}

void OnFence()
{
    TheModel().fence = true;
}

void OnDraw()
{
    Model& m = TheModel();
    if (!m.observing)
        return;
    ++m.calls.draws;
    m.targets.insert(m.framebuffer);
    const VertexSource& source = m.sources[m.vertexArray];
    const Mesh mesh{m.vertexArray, source.buffer, source.offset, source.indices};
    std::set<unsigned> bound;
    // A set, so a texture bound to two units counts once.
    for (const auto& [unit, texture] : m.textures)
        if (texture != 0)
            bound.insert(texture);
    if (m.firstDraw)
    {
        // Must run before the last program and mesh are overwritten below.
        m.firstProgramBound = m.drewBefore && m.program == m.lastProgram;
        m.firstMeshBound = m.drewBefore && mesh == m.lastMesh;
        for (unsigned texture : bound)
            if (m.lastTextures.count(texture) != 0)
                m.firstTextures.insert(texture);
        m.firstDraw = false;
    }
    m.programs.insert(m.program);
    m.meshes.insert(mesh);
    m.drawnTextures.insert(bound.begin(), bound.end());
    for (const auto& [key, value] : m.fixed)
    {
        auto drawn = m.drawnFixed.find(key);
        if (drawn == m.drawnFixed.end() || drawn->second != value)
        {
            // A state first seen is the context's default until then: not a change.
            if (drawn != m.drawnFixed.end())
                ++m.calls.states;
            m.drawnFixed[key] = value;
        }
    }
    // The map is sorted by program and then location, so this visits just the current program's
    // uniforms.
    for (auto it = m.uniforms.lower_bound({m.program, INT32_MIN}); it != m.uniforms.end() && it->first.first == m.program;
         ++it)
    {
        // A uniform not drawn before starts at 0 here, so its first value counts as a send, unlike
        // a fixed state's.
        uint64_t& drawn = m.drawnUniforms[it->first];
        if (drawn != it->second)
        {
            ++m.calls.uniforms;
            drawn = it->second;
        }
    }
    m.drewBefore = true;
    m.lastProgram = m.program;
    m.lastMesh = mesh;
    m.lastTextures = std::move(bound);
}
} // namespace GLMinimalProgram
