// The hand-written program the steady-frame benchmarks divide by: for a
// frame of draws as the GL call counter reports them, the calls such a
// program needs, counted by hand for each case below (a frame with draws
// clears its target once).

#include "bench/GLMinimalProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
namespace gl = GLMinimalProgram;

constexpr unsigned kFirstUnit = 0x84C0;
constexpr unsigned kVertexTarget = 0x8892;
constexpr unsigned kBlendCap = 0x0BE2;

/// A mesh of its own vertex array, vertex buffer and index buffer.
void BindMesh(unsigned mesh)
{
    // The vertex array comes first because it records the attribute pointer and index buffer set
    // after it. The vertex buffer must be bound before the pointer, which refers to it. Mesh 1
    // uses buffers 101 and 201.
    gl::OnBindVertexArray(mesh);
    gl::OnBindBuffer(kVertexTarget, 100 + mesh);
    gl::OnAttribPointer(0, nullptr);
    gl::OnBindBuffer(0x8893, 200 + mesh);
}

// Reports every call a program that remembers nothing would make, repeats included. The counts
// expected below are what remains once the needless ones are dropped.
void Draw(unsigned program, unsigned texture, unsigned mesh, float matrix)
{
    gl::OnUseProgram(program);
    gl::OnActiveTexture(kFirstUnit);
    gl::OnBindTexture(texture);
    BindMesh(mesh);
    gl::OnUniform(1, &matrix, sizeof matrix);
    gl::OnDraw();
}

struct Case
{
    std::string what;
    /// One frame's calls, given the frame's number (the second is counted).
    std::function<void(int)> frame;
    // A count not named in a case keeps its default and is still compared.
    gl::FrameCalls expected;
};

TEST(GLMinimalProgram, CountsWhatAHandWrittenProgramCallsForTheFramesDraws)
{
    const unsigned char mesh[16] = {1, 2, 3};
    const std::vector<Case> cases = {
        {"the same draw again: nothing bound, set or sent again; the clear and its colour",
         [](int) {
             // The reported clear costs two calls, the clear and its colour. The cases that report
             // none still expect one, as a frame with draws clears its target.
             gl::OnClear();
             Draw(1, 7, 1, 0.5f);
         },
         {.draws = 1, .targets = 2}},
        {"programs and textures taken in turn: each bound once a frame, as sorted draws would be",
         [](int) {
             for (int i = 0; i < 4; ++i)
                 Draw(1 + i % 2, 7 + i % 2, 1, 0.5f);
         },
         {.draws = 4, .targets = 1, .binds = 4}},
        {"each draw its own mesh and matrix",
         [](int) {
             for (unsigned i = 0; i < 3; ++i)
                 Draw(1, 7, 1 + i, static_cast<float>(i));
         },
         {.draws = 3, .targets = 1, .binds = 3, .uniforms = 3}},
        {"blending switched on and off between draws, kept in the draws' order",
         [](int) {
             for (int i = 0; i < 3; ++i)
             {
                 // Off, on, off makes two changes. The frame before also ended with blending off,
                 // so the first draw needs none, and the blend function never changes.
                 gl::OnEnable(kBlendCap, i % 2 == 1);
                 gl::OnState(gl::State::BlendFunc, 1);
                 Draw(1, 7, 1, 0.5f);
             }
         },
         {.draws = 3, .targets = 1, .states = 2}},
        {"a mesh uploaded unchanged and one changed each frame: only the changed sent",
         [&mesh](int frame) {
             gl::OnUpload(mesh, sizeof mesh);
             // The byte is 0 in the first frame and 1 in the second, so this upload is needed,
             // while the mesh's bytes stay equal. The null upload below brings no data and is not
             // counted.
             const unsigned char moved[4] = {static_cast<unsigned char>(frame)};
             gl::OnUpload(moved, sizeof moved);
             gl::OnUpload(nullptr, 64);
             Draw(1, 7, 1, 0.5f);
         },
         {.draws = 1, .targets = 1, .uploads = 1}},
        {"a mapped range flushed: its bytes are the upload",
         [](int frame) {
             unsigned char mapped[8] = {static_cast<unsigned char>(frame)};
             gl::OnMap(mapped, sizeof mapped, true);
             // Only the first 4 of the 8 mapped bytes are flushed; the one that changes with the
             // frame is among them.
             gl::OnFlushMapped(0, 4);
             gl::OnUnmap();
             Draw(1, 7, 1, 0.5f);
         },
         {.draws = 1, .targets = 1, .uploads = 1}},
        {"two targets: each bound, its viewport set and cleared; a fence",
         [](int) {
             gl::OnBindFramebuffer(3);
             gl::OnClear();
             Draw(1, 7, 1, 0.5f);
             gl::OnBindFramebuffer(0);
             gl::OnClear();
             Draw(1, 7, 1, 0.5f);
             gl::OnFence();
         },
         {.draws = 2, .targets = 2 + 1 + 1 + 4}},
    };
    for (const Case& c : cases)
    {
        gl::SetObserving(true);
        // Frame 0 only sets the state and contents that the next frame is compared with, so its
        // counts are dropped.
        c.frame(0);
        gl::EndFrame();
        c.frame(1);
        const gl::FrameCalls counted = gl::EndFrame();
        gl::SetObserving(false);
        EXPECT_EQ(counted.draws, c.expected.draws) << c.what;
        EXPECT_EQ(counted.targets, c.expected.targets) << c.what;
        EXPECT_EQ(counted.binds, c.expected.binds) << c.what;
        EXPECT_EQ(counted.states, c.expected.states) << c.what;
        EXPECT_EQ(counted.uniforms, c.expected.uniforms) << c.what;
        EXPECT_EQ(counted.uploads, c.expected.uploads) << c.what;
    }
}
} // namespace
