/*
 * Reads a recorded stream of GL and EGL events and issues each one again on the given display,
 * collecting counts, timings and mismatches in a GLReplayResult. ReplayGLRecording opens the
 * stream and hands it to a Replayer, whose Run loop sends EGL events to RunEGLEvent and GL ops
 * through the kCalls table to a Call instantiation typed for that function. Call reads the raw
 * parameters, lets the Replayer rebuild pointers and handles, makes the call, then compares the
 * result and outputs with the recorded ones. The stream has no index to seek by, so every field
 * must be consumed in the order it was written, even when its value goes unused. The first failure
 * is kept in m_Failed, after which Get reads nothing more and the loop ends.
 */
#include "bench/GLReplay.h"

#include "bench/GLRecording.h"

#include <EGL/egl.h>
#include <dlfcn.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using namespace GLRecording;

// Room for an output whose size the recorder did not know (glGetIntegerv of a list, say).
constexpr size_t kDefaultOutputRoom = 64 << 10;
constexpr size_t kReadBuffer = 64 << 10;
// One slot per parameter (the longest GL parameter list has 11) and one for mapped bytes.
constexpr size_t kSlots = 16;
// Slot 15 lies above any parameter's slot, so it also serves as scratch space for recorded outputs
// and fault texts without overwriting an argument.
constexpr size_t kMappedSlot = kSlots - 1;
// Client-side vertex arrays keep their bytes in slots of their own, one per attribute.
constexpr size_t kClientSlots = 16;

template <class T>
struct NoOpCallback;

// Matching on the function pointer type gives a stub with exactly the signature the driver
// expects. It ignores its arguments and returns a zero value where a result is due.
template <class R, class... A>
struct NoOpCallback<R(GL_APIENTRY*)(A...)>
{
    static R GL_APIENTRY Call(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R();
    }
};

// Holds the stream's own numbers for surfaces and contexts, not EGL handles. Zero means none, so a
// default Binding stands for nothing current.
struct Binding
{
    uint32_t draw = 0;
    uint32_t read = 0;
    uint32_t context = 0;
    bool operator==(const Binding&) const = default;
};

// Owns the stream and every context and surface it makes. The options and the result are held by
// reference and must outlive it.
class Replayer
{
public:
    Replayer(FILE* stream, const GLReplayOptions& options, GLReplayResult& result)
        : m_Stream(stream), m_Options(options), m_Result(result), m_Start(std::chrono::steady_clock::now())
    {
        // setvbuf has to come before the first read of the stream.
        std::setvbuf(m_Stream, m_ReadBuffer.data(), _IOFBF, m_ReadBuffer.size());
        m_Display = options.display;
        m_Config = options.config;
    }

    ~Replayer()
    {
        // EGL puts off destroying a context or surface that is still current, so everything is
        // unbound first.
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        for (const auto& [index, context] : m_Contexts)
            eglDestroyContext(m_Display, context);
        for (const auto& [index, surface] : m_Surfaces)
            eglDestroySurface(m_Display, surface);
        // Before the read buffer it was given goes.
        std::fclose(m_Stream);
    }

    /// Replays events until the stream ends, fails or the options stop it.
    void Run()
    {
        char magic[sizeof(kMagic)] = {};
        if (std::fread(magic, 1, sizeof(magic), m_Stream) != sizeof(magic) ||
            std::memcmp(magic, kMagic, sizeof(magic)) != 0)
            return Fail("not a GL recording");
        while (!m_Failed && !m_Stopped)
        {
            uint16_t op = 0;
            // Read without Get so that a stream ending between two events is reported differently
            // from one cut off inside an event.
            if (std::fread(&op, sizeof(op), 1, m_Stream) != 1)
                return Fail("the recording has no end: the run stopped before its process ended");
            m_Thread = Get<uint8_t>();
            if (op == kEnd)
                break;
            // The range checks also guard the table: RunGLCall indexes kCalls with op unchecked.
            if (op >= kFirstEGLEvent)
                RunEGLEvent(op);
            else if (op < static_cast<uint16_t>(Function::Count))
                RunGLCall(op);
            else
                Fail("an unknown op " + std::to_string(op));
        }
        // Also true when m_Stopped ended the loop after the first frame. Differences from the run
        // do not clear it; they are only counted.
        m_Result.completed = !m_Failed;
    }

    // --- Reading ----------------------------------------------------------------

    template <class T>
    T Get()
    {
        // After a failure this returns zero without reading, so a caller may fetch several fields
        // in a row and test m_Failed once at the end.
        T value{};
        if (!m_Failed && std::fread(&value, sizeof(T), 1, m_Stream) != 1)
            Fail("the recording ends inside an event");
        return value;
    }

    /// u32 size and the bytes, into slot; the bytes' address (null for none).
    uint8_t* GetBytes(size_t slot, uint32_t& size)
    {
        // The address stays good only until the slot is next filled. On an empty blob or a
        // failure, size is 0 and the result null.
        size = Get<uint32_t>();
        if (m_Failed || size == 0)
            return nullptr;
        uint8_t* bytes = Room(m_Blobs[slot], size);
        if (std::fread(bytes, 1, size, m_Stream) != size)
        {
            Fail("the recording ends inside an argument's bytes");
            size = 0;
            return nullptr;
        }
        return bytes;
    }

    // Returns storage for at least the given bytes, aligned to 8 because it is made of 64-bit
    // words: 13 bytes take (13 + 7) / 8 = 2 words. Growing a slot may move it, so addresses taken
    // from it earlier must not be used afterwards.
    uint8_t* Room(std::vector<uint64_t>& slot, size_t bytes)
    {
        const size_t words = (bytes + 7) / 8;
        if (slot.size() < words)
        {
            // Slots never shrink, so this running sum is also the peak.
            m_OwnBytes += (words - slot.size()) * 8;
            slot.resize(words);
            m_Result.ownBufferBytes = std::max(m_Result.ownBufferBytes, m_OwnBytes + m_ReadBuffer.size());
        }
        return reinterpret_cast<uint8_t*>(slot.data());
    }

    // --- Arguments ------------------------------------------------------------

    template <class T>
    T Prepare(int param, const uint64_t* raw)
    {
        // The kind decides how much is read from the stream: nothing for scalars, syncs and
        // callbacks, a tag and perhaps data for strings and inputs, a capacity for outputs.
        // Parameters must therefore be prepared exactly once each, in order.
        constexpr ParamKind kind = KindOf<T>();
        if constexpr (kind == ParamKind::Scalar)
            return FromRaw<T>(raw[param]);
        else if constexpr (kind == ParamKind::Sync)
        {
            // The raw value is the run's handle, which means nothing to this driver; the map gives
            // the fence the replay made in its place.
            const auto found = m_Syncs.find(raw[param]);
            return found != m_Syncs.end() ? found->second : nullptr;
        }
        else if constexpr (kind == ParamKind::Callback)
            return raw[param] != 0 ? &NoOpCallback<T>::Call : nullptr;
        else if constexpr (kind == ParamKind::Strings)
            return PrepareStrings(param);
        else if constexpr (kind == ParamKind::Input)
        {
            // An offset tag means the raw value is passed on unchanged. A byte tag is followed by
            // the data, and with any other tag the argument becomes null and no data is read.
            const uint8_t tag = Get<uint8_t>();
            if (tag == kOffset)
                return FromRaw<T>(raw[param]);
            if (tag != kBytes)
                return nullptr;
            uint32_t size = 0;
            return reinterpret_cast<T>(GetBytes(param, size));
        }
        else
        {
            const uint32_t capacity = Get<uint32_t>();
            if (capacity == kPassPointer)
                return FromRaw<T>(raw[param]);
            if (raw[param] == 0)
                return nullptr;
            // The capacity is a lower bound: a recorded 16 bytes still gets 65536, while 1 MiB
            // gets the full 1 MiB.
            return reinterpret_cast<T>(Room(m_Outputs[param], std::max<size_t>(capacity, kDefaultOutputRoom)));
        }
    }

    const GLchar* const* PrepareStrings(int param)
    {
        if (Get<uint8_t>() != kStrings)
            return nullptr;
        const uint32_t count = Get<uint32_t>();
        std::vector<std::string>& texts = m_Strings[param];
        // The vector gets its full size before any c_str() is taken. Growing it string by string
        // could move short strings, whose characters live inside the object, and leave the
        // gathered pointers dangling.
        texts.assign(m_Failed ? 0 : count, std::string());
        m_StringPointers[param].clear();
        for (std::string& text : texts)
        {
            uint32_t size = 0;
            const uint8_t* bytes = GetBytes(param, size);
            // Each string passes through the same blob slot, so it must be copied out before the
            // next one is read.
            text.assign(reinterpret_cast<const char*>(bytes), bytes != nullptr ? size : 0);
            m_StringPointers[param].push_back(text.c_str());
        }
        return m_StringPointers[param].data();
    }

    /// The bytes the program wrote into a mapped range, copied into the replay's mapping.
    void ApplyMappedBytes(Function function, const uint64_t* raw)
    {
        uint32_t size = 0;
        const uint8_t* bytes = GetBytes(kMappedSlot, size);
        if (size == 0)
            return;
        const auto found = m_Mappings.find({m_Current.context, FromRaw<GLenum>(raw[0])});
        if (found == m_Mappings.end() || found->second == nullptr)
            return Differ(function, "the buffer is not mapped in the replay");
        // A flush gives its offset from the start of the mapped range, so 64 bytes at offset 256
        // land on bytes 256 to 319 of the mapping. For the other functions the bytes start at the
        // beginning.
        const bool flush = function == Function::glFlushMappedBufferRange || function == Function::glFlushMappedBufferRangeEXT;
        const size_t offset = flush ? static_cast<size_t>(FromRaw<GLintptr>(raw[1])) : 0;
        std::memcpy(found->second + offset, bytes, size);
    }

    template <class T>
    void CompareOutput(Function function, int param, T argument)
    {
        if constexpr (KindOf<T>() == ParamKind::Output)
        {
            uint32_t size = 0;
            // Reading comes before the null test so that the stream moves past the blob even when
            // there is nothing to compare. The slot is free by now, since mapped bytes were used
            // before the call.
            const uint8_t* recorded = GetBytes(kMappedSlot, size);
            if (size == 0 || argument == nullptr)
                return;
            ++m_Result.outputsCompared;
            const uint8_t* written = reinterpret_cast<const uint8_t*>(m_Outputs[param].data());
            size_t differing = 0;
            for (uint32_t i = 0; i < size; ++i)
                differing += recorded[i] != written[i];
            // One output counts as one difference however many of its bytes are wrong.
            if (differing != 0)
                Differ(function, std::to_string(differing) + " of " + std::to_string(size) +
                                     " bytes written differ from the run's");
        }
    }

    template <class R>
    void AfterResult(Function function, const uint64_t* raw, uint64_t recorded, R result)
    {
        // Addresses vary between processes, so pointer results are not compared. Those needed
        // later are remembered instead: mapped ranges for ApplyMappedBytes, fences for Prepare.
        if constexpr (std::is_pointer_v<R>)
        {
            if constexpr (std::is_same_v<R, void*>)
            {
                if (MapsBuffer(function))
                    m_Mappings[{m_Current.context, FromRaw<GLenum>(raw[0])}] = static_cast<uint8_t*>(result);
            }
            else if constexpr (std::is_same_v<R, GLsync>)
                CountFrame(recorded, result);
        }
        else if (function != Function::glClientWaitSync && recorded != ToRaw(result))
        {
            Differ(function, "returned " + std::to_string(ToRaw(result)) + ", the run " + std::to_string(recorded));
        }
    }

    // Runs after the driver call because Prepare and ApplyMappedBytes still need the entries
    // erased here. Fences are keyed by the run's handle, which is what raw[0] holds.
    void AfterCall(Function function, const uint64_t* raw)
    {
        CountTriangles(function, raw);
        if (function == Function::glDeleteSync)
            m_Syncs.erase(raw[0]);
        else if (function == Function::glUnmapBuffer || function == Function::glUnmapBufferOES)
            m_Mappings.erase({m_Current.context, FromRaw<GLenum>(raw[0])});
        ++m_Result.calls;
    }

    /// Triangles a draw call made, instances counted: lists, strips and fans.
    void CountTriangles(Function function, const uint64_t* raw)
    {
        const bool arrays = function == Function::glDrawArrays || function == Function::glDrawArraysInstanced;
        const bool elements = function == Function::glDrawElements || function == Function::glDrawElementsInstanced;
        if (!arrays && !elements)
            return;
        const GLenum mode = FromRaw<GLenum>(raw[0]);
        // The count is the third parameter of the array draws but the second of the element draws;
        // the instance count is likewise fourth or fifth. A strip of 6 vertices drawn with 10
        // instances adds (6 - 2) * 10 = 40.
        const int64_t count = FromRaw<GLsizei>(raw[arrays ? 2 : 1]);
        int64_t instances = 1;
        if (function == Function::glDrawArraysInstanced || function == Function::glDrawElementsInstanced)
            instances = FromRaw<GLsizei>(raw[arrays ? 3 : 4]);
        int64_t triangles = 0;
        if (mode == GL_TRIANGLES)
            triangles = count / 3;
        else if ((mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN) && count >= 3)
            triangles = count - 2;
        if (triangles > 0 && instances > 0)
            m_Result.triangles += static_cast<uint64_t>(triangles * instances);
    }

    bool Failed() const { return m_Failed; }

    void* Real(Function function)
    {
        // Looked up on first use and kept. eglGetProcAddress covers functions that the loaded
        // libraries do not export as symbols. A null return comes with Fail, so callers must test
        // Failed() before calling through it.
        void*& real = m_Real[static_cast<size_t>(function)];
        if (real == nullptr)
        {
            const char* name = FunctionName(static_cast<uint16_t>(function));
            real = dlsym(RTLD_DEFAULT, name);
            if (real == nullptr)
                real = reinterpret_cast<void*>(eglGetProcAddress(name));
            if (real == nullptr)
                Fail(std::string("the driver has no ") + name);
        }
        return real;
    }

    /// Makes current what the calling thread of the run had current.
    void EnsureCurrent()
    {
        // All recorded threads share the replay's single thread, so a change of m_Thread between
        // events can mean a real eglMakeCurrent here. A thread not seen before gets an empty
        // Binding, which unbinds everything.
        const Binding& wanted = m_Bindings[m_Thread];
        if (wanted == m_Current)
            return;
        if (!eglMakeCurrent(m_Display, Surface(wanted.draw), Surface(wanted.read), Context(wanted.context)))
            return Fail("eglMakeCurrent failed in the replay");
        m_Current = wanted;
    }

private:
    // Defined below kCalls, whose entries need the complete class.
    void RunGLCall(uint16_t op);

    void RunEGLEvent(uint16_t op)
    {
        switch (op)
        {
        case kCreateContext:
        {
            const uint32_t share = Get<uint32_t>();
            const std::vector<EGLint> attributes = GetAttributes();
            const uint32_t made = Get<uint32_t>();
            // Tested only after all fields are read, so a skipped creation leaves the stream at
            // the next event. It also keeps 0 from ever becoming a key, which lets 0 mean none in
            // the lookups.
            if (made == 0 || m_Failed)
                return;
            const EGLContext context = eglCreateContext(m_Display, m_Config, Context(share), attributes.data());
            if (context == EGL_NO_CONTEXT)
                return Fail("eglCreateContext failed in the replay");
            m_Contexts[made] = context;
            return;
        }
        case kDestroyContext:
        {
            const uint32_t index = Get<uint32_t>();
            // The test against 0 matters because m_Current.context is 0 when nothing is bound.
            return Release(m_Contexts, index, index != 0 && m_Current.context == index, eglDestroyContext);
        }
        case kCreatePbufferSurface:
        {
            const std::vector<EGLint> attributes = GetAttributes();
            const uint32_t made = Get<uint32_t>();
            if (made == 0 || m_Failed)
                return;
            const EGLSurface surface = eglCreatePbufferSurface(m_Display, m_Config, attributes.data());
            if (surface == EGL_NO_SURFACE)
                return Fail("eglCreatePbufferSurface failed in the replay");
            m_Surfaces[made] = surface;
            return;
        }
        case kDestroySurface:
        {
            const uint32_t index = Get<uint32_t>();
            return Release(m_Surfaces, index, index != 0 && (m_Current.draw == index || m_Current.read == index),
                           eglDestroySurface);
        }
        case kMakeCurrent:
        {
            Binding binding;
            binding.draw = Get<uint32_t>();
            binding.read = Get<uint32_t>();
            binding.context = Get<uint32_t>();
            // Stored per recorded thread, so the binding can be restored when that thread's events
            // come up again after another's.
            m_Bindings[m_Thread] = binding;
            return EnsureCurrent();
        }
        case kSwapBuffers:
        {
            const uint32_t index = Get<uint32_t>();
            // The swap needs the recorded thread's context to be current. Swaps do not advance the
            // frame count; fences do.
            EnsureCurrent();
            eglSwapBuffers(m_Display, Surface(index));
            return;
        }
        case kClientArray:
            return RunClientArray();
        case kRecordingFault:
        {
            uint32_t size = 0;
            const uint8_t* text = GetBytes(kMappedSlot, size);
            if (text != nullptr)
            {
                // A recorder fault does not stop the replay. Several are joined into one text,
                // such as "first; second".
                if (!m_Result.recorderFaults.empty())
                    m_Result.recorderFaults += "; ";
                m_Result.recorderFaults.append(reinterpret_cast<const char*>(text), size);
            }
            return;
        }
        default:
            return Fail("an unknown EGL event " + std::to_string(op));
        }
    }

    /// Lets go of a replayed context or surface; one in use is unbound first.
    template <class Handle>
    void Release(std::map<uint32_t, Handle>& made, uint32_t index, bool inUse,
                 EGLBoolean (*destroy)(EGLDisplay, Handle))
    {
        if (inUse)
        {
            eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            // Keeps the record in step with EGL, so that the next EnsureCurrent does not mistake
            // the old binding for the present one.
            m_Current = {};
        }
        if (const auto found = made.find(index); found != made.end())
        {
            destroy(m_Display, found->second);
            made.erase(found);
        }
    }

    /// Points the attribute at the array's bytes, for the draw that follows.
    void RunClientArray()
    {
        const uint32_t index = Get<uint32_t>();
        const GLint size = Get<int32_t>();
        const GLenum type = Get<uint32_t>();
        const GLboolean normalized = Get<uint8_t>();
        const bool integer = Get<uint8_t>() != 0;
        const GLsizei stride = Get<int32_t>();
        uint32_t bytes = 0;
        // GL reads a client array only when the draw happens, so the bytes must outlast this
        // event. Attribute 3 uses slot 16 + 3 = 19, which no call argument touches. An index of 16
        // or more, or an empty array, ends the replay.
        const uint8_t* data = index < kClientSlots ? GetBytes(kSlots + index, bytes) : nullptr;
        if (m_Failed || data == nullptr)
            return Fail("a client-side vertex array the replay cannot read");
        // Must come before the query below, which reads the state of whichever context is current.
        EnsureCurrent();
        // A client array is one given while no array buffer is bound; the run
        // may have bound one since (its next draw's), which would make the
        // pointer an offset into it.
        GLint arrayBuffer = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        if (arrayBuffer != 0)
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (integer)
            glVertexAttribIPointer(index, size, type, stride, data);
        else
            glVertexAttribPointer(index, size, type, normalized, stride, data);
        // Puts back the binding the run had, since later calls rely on it. The GL calls made here
        // go straight to the driver and are not counted in the result.
        if (arrayBuffer != 0)
            glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    }

    std::vector<EGLint> GetAttributes()
    {
        const uint32_t count = Get<uint32_t>();
        std::vector<EGLint> attributes;
        for (uint32_t i = 0; i < count && !m_Failed; ++i)
            attributes.push_back(Get<int32_t>());
        // EGL needs the list terminated, and the terminator is added here: a count of 2 gives 3
        // entries, a count of 0 just EGL_NONE.
        attributes.push_back(EGL_NONE);
        return attributes;
    }

    EGLContext Context(uint32_t index) const
    {
        const auto found = m_Contexts.find(index);
        return found != m_Contexts.end() ? found->second : EGL_NO_CONTEXT;
    }

    EGLSurface Surface(uint32_t index) const
    {
        const auto found = m_Surfaces.find(index);
        return found != m_Surfaces.end() ? found->second : EGL_NO_SURFACE;
    }

    void CountFrame(uint64_t recorded, GLsync made)
    {
        // Later waits and deletes name the fence by the run's handle, so that is the key.
        m_Syncs[recorded] = made;
        if (m_Result.frames++ != 0)
            return;
        // Processor time counts from the start of the process, whereas the wall time below counts
        // from the Replayer's construction.
        m_Result.firstFrameProcessorSeconds = ProcessorSeconds();
        m_Result.firstFrameWallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
        // Only ends the loop in Run once this event is finished, so the rest of this call is still
        // read, and the call counted.
        m_Stopped = m_Options.firstFrameOnly;
    }

    void Differ(Function function, const std::string& what)
    {
        // All differences are counted but only the first is described. The call number is how many
        // GL calls finished before this one, so the first call is 0.
        if (m_Result.differences++ == 0)
            m_Result.firstDifference = std::string(FunctionName(static_cast<uint16_t>(function))) + " (frame " +
                                       std::to_string(m_Result.frames) + ", call " + std::to_string(m_Result.calls) +
                                       "): " + what;
    }

    void Fail(const std::string& why)
    {
        // Keeps the first reason, as later failures tend to be consequences of it.
        if (m_Failed)
            return;
        m_Failed = true;
        m_Result.error = why;
    }

    FILE* m_Stream;
    const GLReplayOptions& m_Options;
    GLReplayResult& m_Result;
    std::chrono::steady_clock::time_point m_Start;
    std::array<char, kReadBuffer> m_ReadBuffer{};
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLConfig m_Config = nullptr;
    bool m_Failed = false;
    bool m_Stopped = false;
    // Set by Run for each event; selects the entry of m_Bindings that applies.
    uint8_t m_Thread = 0;
    std::map<uint32_t, EGLContext> m_Contexts;
    std::map<uint32_t, EGLSurface> m_Surfaces;
    std::map<uint8_t, Binding> m_Bindings;
    // What EGL really has current, as opposed to what each recorded thread wants in m_Bindings.
    Binding m_Current;
    std::map<uint64_t, GLsync> m_Syncs;
    // Keyed by context number and buffer target. The value is where the replay's driver mapped the
    // range, and may be null if mapping failed.
    std::map<std::pair<uint32_t, GLenum>, uint8_t*> m_Mappings;
    std::array<void*, static_cast<size_t>(Function::Count)> m_Real{};
    std::array<std::vector<uint64_t>, kSlots + kClientSlots> m_Blobs;
    std::array<std::vector<uint64_t>, kSlots> m_Outputs;
    std::array<std::vector<std::string>, kSlots> m_Strings;
    // Points into m_Strings, so both must be refilled together.
    std::array<std::vector<const GLchar*>, kSlots> m_StringPointers;
    size_t m_OwnBytes = 0;
};

template <Function F, class Signature>
struct Call;

// Splits a function's type into result and parameters, so that one body can replay every listed
// function with its exact types.
template <Function F, class R, class... A>
struct Call<F, R(GL_APIENTRYP)(A...)>
{
    static void Run(Replayer& replayer) { RunIndexed(replayer, std::index_sequence_for<A...>()); }

    template <size_t... I>
    static void RunIndexed(Replayer& replayer, std::index_sequence<I...>)
    {
        // The extra element avoids an array of length zero for functions without parameters. All
        // raw values come first in the stream, ahead of the data belonging to any of them.
        uint64_t raw[sizeof...(A) + 1] = {};
        for (size_t i = 0; i < sizeof...(A); ++i)
            raw[i] = replayer.Get<uint64_t>();
        std::tuple<A...> arguments{};
        // A comma fold runs left to right, as the recorder wrote the parameters.
        ((std::get<I>(arguments) = replayer.Prepare<A>(static_cast<int>(I), raw)), ...);
        if constexpr (CarriesMappedBytes(F))
            replayer.ApplyMappedBytes(F, raw);
        replayer.EnsureCurrent();
        const auto real = reinterpret_cast<R(GL_APIENTRYP)(A...)>(replayer.Real(F));
        // Stops before the driver is reached with a null function or arguments that were only
        // partly read.
        if (replayer.Failed())
            return;
        if constexpr (std::is_void_v<R>)
            std::apply(real, arguments);
        else
        {
            const R result = std::apply(real, arguments);
            // The recorded result lies after the arguments and before the recorded outputs, so it
            // is read here even when AfterResult does not compare it.
            replayer.AfterResult<R>(F, raw, replayer.Get<uint64_t>(), result);
        }
        (replayer.CompareOutput<A>(F, static_cast<int>(I), std::get<I>(arguments)), ...);
        replayer.AfterCall(F, raw);
    }
};

using CallFunction = void (*)(Replayer&);

// Indexed by op, so the list included here must follow the order of Function's values.
const CallFunction kCalls[] = {
#define VELTO_GL(name, ret, params, args) &Call<Function::name, ret(GL_APIENTRYP) params>::Run,
#define VELTO_GL_EXT(name, ret, params, args) &Call<Function::name, ret(GL_APIENTRYP) params>::Run,
#include "bench/GLRecordedFunctions.h"
#undef VELTO_GL_EXT
#undef VELTO_GL
};

void Replayer::RunGLCall(uint16_t op)
{
    kCalls[op](*this);
    if (m_Options.tally)
        ++m_Result.tally[FunctionName(op)];
}
} // namespace

GLReplayResult ReplayGLRecording(const std::string& path, const GLReplayOptions& options)
{
    GLReplayResult result;
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
    {
        result.error = "cannot read " + path;
        return result;
    }
    // The temporary is destroyed at the end of this statement, so contexts are released and the
    // stream closed before the result is returned.
    Replayer(stream, options, result).Run();
    return result;
}

double ProcessorSeconds()
{
    // The clock covers all threads of the process, including any the driver starts. A reading of 2
    // s and 500000000 ns gives 2.5.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
