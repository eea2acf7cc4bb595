#pragma once
// What a hand-written GLES program would call to draw the draws a frame
// made, as the GL call counter saw them: the baseline of the GL calls a
// frame. Fed by the counter's entry points while it is on, it follows the
// state each draw ran with and counts, a frame:
//   - each draw, and one clear per target drawn or cleared, the clear colour
//     once, a target bind and viewport each when there is more than one
//     target, the fence when the frame made one;
//   - a bind per distinct program, texture and mesh (vertex array, vertex
//     source and index buffer) the draws used, the one still bound from the
//     frame before not again: a hand-written program sorts its draws;
//   - each fixed-function state a draw needs that the draw before ran
//     without (blend, depth, cull, colour mask, scissor), in the draws'
//     order, which transparency fixes;
//   - each uniform whose value at a draw differs from what the program held
//     at its last draw;
//   - each upload of bytes the frame before did not upload: a mesh that did
//     not change stays in its buffer.
// The engine's own calls are counted by the GL call counter; their ratio to
// this is the frame's overhead in calls.

#include <cstddef>
#include <cstdint>

namespace GLMinimalProgram
{
/// The fixed-function states set by a call of their own (enables apart).
enum class State : unsigned
{
    BlendFunc,
    BlendEquation,
    DepthFunc,
    DepthMask,
    CullFace,
    FrontFace,
    ColorMask,
    PolygonOffset,
    StencilFunc,
    StencilOp,
    StencilMask,
};

/// Starts following the state (forgetting what it knew) or stops.
void SetObserving(bool on);
bool IsObserving();
/// A frame's calls by kind.
struct FrameCalls
{
    uint64_t draws = 0, targets = 0, binds = 0, states = 0, uniforms = 0, uploads = 0;
    uint64_t Total() const { return draws + targets + binds + states + uniforms + uploads; }
    FrameCalls& operator+=(const FrameCalls& other);
};
/// Closes a frame: the calls a hand-written program would have made in it.
FrameCalls EndFrame();

// The counter's entry points report here, only while observing: the model takes from the heap.
void OnEnable(unsigned cap, bool on);
void OnState(State which, uint64_t value);
void OnActiveTexture(unsigned unit);
void OnBindTexture(unsigned texture);
void OnUseProgram(unsigned program);
void OnUniform(int location, const void* values, size_t bytes);
void OnBindBuffer(unsigned target, unsigned buffer);
void OnBindVertexArray(unsigned array);
void OnAttribPointer(unsigned index, const void* pointer);
void OnUpload(const void* bytes, size_t size);
void OnMap(void* mapped, size_t length, bool explicitFlush);
void OnFlushMapped(size_t offset, size_t length);
void OnUnmap();
void OnBindFramebuffer(unsigned framebuffer);
void OnClear();
void OnFence();
void OnDraw();
} // namespace GLMinimalProgram
