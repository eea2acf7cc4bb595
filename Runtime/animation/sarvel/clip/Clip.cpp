/*
 * Samples a clip's curves, all at once or one by one, and manages the memory this needs. Curves
 * are numbered streamed first, then dense, then constant, and both ways of sampling keep to that
 * order. Only the streamed part has state: ClipMemory holds the latest key of each curve and the
 * read position, so moving forward in time reads just the new frames, while moving back restarts
 * the stream. The memory must be created from the same clip it is later used with, because the
 * cache is sized by that clip's streamed curve count.
 */
#include "Runtime/animation/sarvel/clip/Clip.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace sarvel
{
namespace
{
// Mirrors a key's byte layout in the stream. ReadFrame copies raw bytes into it, so the field
// order must not change.
struct StreamedKey
{
    uint32_t curve;
    float a, b, c, d;
};
static_assert(sizeof(StreamedKey) == 20, "a streamed key is 20 bytes");

const uint8_t* StreamBytes(const StreamedClip& clip) { return reinterpret_cast<const uint8_t*>(clip.data.Get()); }

float FrameTime(const uint8_t* frame)
{
    float time;
    // Copied instead of read through a float pointer, which keeps the access valid whatever the
    // alignment or declared type of the stream data.
    std::memcpy(&time, frame, sizeof(time));
    return time;
}

uint32_t FrameKeyCount(const uint8_t* frame)
{
    uint32_t count;
    std::memcpy(&count, frame + 4, sizeof(count));
    return count;
}

// Stores the frame's keys in the cache and returns the bytes it spans.
uint32_t ReadFrame(const uint8_t* frame, ClipMemory& memory)
{
    const float time = FrameTime(frame);
    const uint32_t count = FrameKeyCount(frame);
    const uint8_t* keys = frame + 8;
    for (uint32_t k = 0; k < count; ++k)
    {
        StreamedKey key;
        std::memcpy(&key, keys + 20 * k, sizeof(key));
        // Keys for curves outside the cache are skipped. A curve with no key in this frame keeps
        // its earlier cubic, which stays in force until a newer key replaces it.
        if (key.curve < memory.m_CacheCount)
            memory.m_Cache[key.curve] = StreamedKeyCache{time, key.a, key.b, key.c, key.d};
    }
    // Eight header bytes plus the keys: a frame with 3 keys spans 8 + 60 = 68 bytes.
    return 8 + 20 * count;
}

void RestartStream(ClipMemory& memory)
{
    // Minus infinity lies below every finite time, so the next seek is neither taken for a repeat
    // nor for a step back.
    memory.m_CachedTime = -std::numeric_limits<float>::infinity();
    memory.m_ReadPosition = 0;
    // A zeroed key evaluates to 0, so a curve that never receives a key reads as 0.
    if (memory.m_Cache != nullptr)
        std::memset(memory.m_Cache, 0, sizeof(StreamedKeyCache) * memory.m_CacheCount);
}

// Before a curve's first key its value is that key at x = 0.
float Evaluate(const StreamedKeyCache& key, float time)
{
    float x = time - key.time;
    // Written as a negated comparison so that a NaN also becomes 0.
    if (!(x > 0.0f))
        x = 0.0f;
    // Horner form of the cubic. With a=2, b=0, c=1, d=3 and x=0.5 the steps give 1, then 1.5, then
    // 3.75.
    return ((key.a * x + key.b) * x + key.c) * x + key.d;
}
} // namespace

ClipMuscleConstant::ClipMuscleConstant()
{
    // A negative index marks a slot without a curve. Zero could not, since it is a valid curve
    // number.
    for (int32_t& index : m_IndexArray)
        index = -1;
}

uint32_t GetClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return 0;
    return clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount + clip->m_ConstantClip.dataSize;
}

void CreateStreamedClipMemory(const Clip* clip, ClipMemory* memory, memory::Allocator& allocator)
{
    const uint32_t count = clip->m_StreamedClip.curveCount;
    memory->m_CacheCount = count;
    memory->m_Cache =
        count == 0 ? nullptr
                   : static_cast<StreamedKeyCache*>(allocator.Allocate(sizeof(StreamedKeyCache) * count, 4));
    // Must follow the two assignments above, since it clears m_CacheCount entries of m_Cache. It
    // also gives m_CachedTime its first value, which the struct leaves without an initialiser.
    RestartStream(*memory);
}

ClipMemory* CreateClipMemory(const Clip* clip, uint32_t usedCurveCount, memory::Allocator& allocator)
{
    ClipMemory* memory = memory::New<ClipMemory>(allocator, 4);
    const uint32_t fixed = clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount;
    // Constants get what the used count leaves after the streamed and dense curves, capped at what
    // the clip holds. With 30 such curves, a used count of 34 leaves 4 constants; 25 leaves 0
    // instead of wrapping around.
    const uint32_t constants = usedCurveCount > fixed ? usedCurveCount - fixed : 0;
    memory->m_ConstantCount =
        constants < clip->m_ConstantClip.dataSize ? constants : clip->m_ConstantClip.dataSize;
    CreateStreamedClipMemory(clip, memory, allocator);
    return memory;
}

void DestroyStreamedClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    memory::FreeIfNotNull(memory->m_Cache, allocator);
    memory->m_Cache = nullptr;
    memory->m_CacheCount = 0;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    DestroyStreamedClipMemory(memory, allocator);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t count, memory::Allocator& allocator)
{
    ClipOutput* output = memory::New<ClipOutput>(allocator, 4);
    // The values are not filled here; they hold nothing meaningful until a clip is sampled into
    // them.
    output->m_Values = count == 0 ? nullptr : static_cast<float*>(allocator.Allocate(sizeof(float) * count, 4));
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    memory::FreeIfNotNull(output->m_Values, allocator);
    allocator.Deallocate(output);
}

void SeekStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time)
{
    if (time == memory.m_CachedTime)
        return;
    // The cache keeps only the latest key per curve, so earlier keys are gone and must be read
    // again from the first frame.
    if (time < memory.m_CachedTime)
        RestartStream(memory);
    const uint8_t* bytes = StreamBytes(clip);
    // dataSize counts 32-bit words, hence the factor of 4 to get bytes.
    const size_t size = static_cast<size_t>(clip.dataSize) * 4u;
    size_t position = memory.m_ReadPosition;
    // A restart always takes the first frame, so a time before the clip's
    // start reads the first keys instead of an empty cache.
    if (position == 0 && size >= 8)
        position += ReadFrame(bytes, memory);
    // Bounded by the data too: a sampling time past the closing frame must
    // not read beyond the stream.
    while (position + 8 <= size && FrameTime(bytes + position) <= time)
    {
        __builtin_prefetch(bytes + position + 256);
        // Consumes each frame that has begun by the wanted time. With frames at 0, 0.5 and 1, a
        // seek to 0.6 reads the first two and leaves the third for later.
        position += ReadFrame(bytes + position, memory);
    }
    memory.m_ReadPosition = static_cast<uint32_t>(position);
    memory.m_CachedTime = time;
}

void SampleStreamedClip(const StreamedClip& clip, ClipMemory& memory, float time, float* out)
{
    // The seek must come first, because everything below reads only the cache.
    SeekStreamedClip(clip, memory, time);
    const uint32_t count = memory.m_CacheCount;
    const StreamedKeyCache* cache = memory.m_Cache;
    uint32_t i = 0;
    const __m128 t = _mm_set1_ps(time);
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4)
    {
        // Four keys of five floats: gather each field across the four curves.
        const float* k = &cache[i].time;
        // The stride of 5 relies on StreamedKeyCache being exactly five floats with time first.
        // Adding or moving a field breaks these indices.
        const __m128 kt = _mm_setr_ps(k[0], k[5], k[10], k[15]);
        const __m128 a = _mm_setr_ps(k[1], k[6], k[11], k[16]);
        const __m128 b = _mm_setr_ps(k[2], k[7], k[12], k[17]);
        const __m128 c = _mm_setr_ps(k[3], k[8], k[13], k[18]);
        const __m128 d = _mm_setr_ps(k[4], k[9], k[14], k[19]);
        // Operand order matters: _mm_max_ps returns its second operand when one is NaN, so zero
        // wins here just as it does in Evaluate.
        const __m128 x = _mm_max_ps(_mm_sub_ps(t, kt), zero);
        const __m128 value = _mm_add_ps(
            _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(a, x), b), x), c), x), d);
        _mm_storeu_ps(out + i, value);
    }
    // Handles the remainder: of 10 curves, 8 go through the lanes and 2 through here.
    for (; i < count; ++i)
        out[i] = Evaluate(cache[i], time);
}

float SampleStreamedClipCurve(const StreamedClip& clip, ClipMemory& memory, uint32_t curve, float time)
{
    SeekStreamedClip(clip, memory, time);
    return Evaluate(memory.m_Cache[curve], time);
}

void FindDenseClipFrames(const DenseClip& clip, float time, const float*& frame0, const float*& frame1,
                         float& fraction)
{
    // Converts time to a fractional frame. With a begin time of 1 and 30 samples per second, time
    // 1.25 gives 7.5, so frames 7 and 8 are mixed half and half.
    float f = (time - clip.m_BeginTime) * clip.m_SampleRate;
    // Past either end the frame index saturates anyway; clamping first keeps
    // the conversion to an integer defined for any time.
    const float last = static_cast<float>(clip.m_FrameCount);
    // The negated test also catches NaN, whose conversion to an integer would be undefined.
    if (!(f >= -1.0f))
        f = -1.0f;
    if (f > last)
        f = last;
    const int32_t whole = static_cast<int32_t>(f);
    fraction = f - static_cast<float>(whole);
    const int32_t lastFrame = clip.m_FrameCount - 1;
    auto clampFrame = [lastFrame](int32_t i) { return i < 0 ? 0 : (i > lastFrame ? lastFrame : i); };
    const float* samples = clip.m_SampleArray.Get();
    // Samples are stored frame by frame, one float per curve. With 10 frames and f = 9.5 both
    // indices clamp to 9, so the last frame is held.
    frame0 = samples + static_cast<size_t>(clampFrame(whole)) * clip.m_CurveCount;
    frame1 = samples + static_cast<size_t>(clampFrame(whole + 1)) * clip.m_CurveCount;
}

void SampleDenseClip(const DenseClip& clip, float time, float* out)
{
    const float* lower;
    const float* upper;
    float u;
    FindDenseClipFrames(clip, time, lower, upper, u);
    // Four curves at a time, then the rest one by one: the same arithmetic
    // in each lane.
    const uint32_t count = clip.m_CurveCount;
    const __m128 fraction = _mm_set1_ps(u);
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128 a = _mm_loadu_ps(lower + i);
        const __m128 b = _mm_loadu_ps(upper + i);
        _mm_storeu_ps(out + i, _mm_add_ps(a, _mm_mul_ps(fraction, _mm_sub_ps(b, a))));
    }
    for (; i < count; ++i)
        out[i] = lower[i] + u * (upper[i] - lower[i]);
}

float SampleDenseClipCurve(const DenseClip& clip, uint32_t curve, float time)
{
    const float* lower;
    const float* upper;
    float u;
    FindDenseClipFrames(clip, time, lower, upper, u);
    return lower[curve] + u * (upper[curve] - lower[curve]);
}

void SampleConstantClip(const ConstantClip& clip, uint32_t count, float* out)
{
    // A count of zero skips the copy, as memcpy requires valid pointers even for no bytes.
    if (count != 0)
        std::memcpy(out, clip.data.Get(), sizeof(float) * count);
}

float SampleConstantClipCurve(const ConstantClip& clip, uint32_t curve)
{
    return clip.data[curve];
}

void SampleClip(const Clip& clip, const float* time, ClipMemory& memory, ClipOutput& output)
{
    // Needs room for all streamed and dense curves plus m_ConstantCount values; the length is not
    // checked here.
    float* out = output.m_Values;
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    if (streamed > 0)
        SampleStreamedClip(clip.m_StreamedClip, memory, *time, out);
    if (dense > 0)
        SampleDenseClip(clip.m_DenseClip, *time, out + streamed);
    if (memory.m_ConstantCount != 0)
        SampleConstantClip(clip.m_ConstantClip, memory.m_ConstantCount, out + streamed + dense);
}

float SampleClipCurve(const Clip& clip, const float* time, ClipMemory& memory, uint32_t curve)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    if (curve < streamed)
        return SampleStreamedClipCurve(clip.m_StreamedClip, memory, curve, *time);
    // The subtraction cannot wrap, since smaller curve numbers returned above. With 3 streamed and
    // 4 dense curves, curve 5 is dense curve 2 and curve 8 is constant 1.
    if (curve - streamed < dense)
        return SampleDenseClipCurve(clip.m_DenseClip, curve - streamed, *time);
    return SampleConstantClipCurve(clip.m_ConstantClip, curve - streamed - dense);
}
} // namespace sarvel
