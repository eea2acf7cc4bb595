#pragma once
// Running the Python packer beside the mesh tests and reading its answers.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

constexpr int ClassID_MeshMessageRecorder = 219;

/// Keeps the names of the mesh messages it hears, or only counts them (a
/// name kept is a heap call).
class MeshMessageRecorder : public Component
{
    REGISTER_DERIVED_CLASS(MeshMessageRecorder, Component)

    MeshMessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();

    std::vector<std::string> messages;
    bool keepNames = true;
    int heard = 0;
};
void RegisterClass_MeshMessageRecorder();

namespace meshtest
{
/// Owns a mesh made by the object factory; destroys it as the engine does.
struct MeshDeleter
{
    void operator()(Object* object) const { DestroyObjectAndFree(object); }
};
using MeshPtr = std::unique_ptr<Mesh, MeshDeleter>;

/// The indices of one submesh.
inline std::vector<int> Indices(const Mesh& mesh, int submesh)
{
    std::vector<int> out;
    mesh.GetIndices(out, submesh);
    return out;
}

/// The packer's output for the arguments; fails the test when it does not run.
inline std::string RunBitPacking(const std::string& arguments)
{
    const ShellTests::RunResult result = ShellTests::RunCommand(ShellTests::Quoted(VELTO_PYTHON) + " " +
                                                                ShellTests::Quoted(VELTO_BIT_PACKING_SCRIPT) + " " +
                                                                arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
}

inline std::string FloatBits(float value)
{
    unsigned bits;
    std::memcpy(&bits, &value, sizeof(bits));
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", bits);
    return text;
}

inline std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string text;
    char pair[4];
    for (unsigned char byte : bytes)
    {
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        text += pair;
    }
    return text;
}
} // namespace meshtest
