#pragma once
// The kit's two files, one container: a package (graphs as their author made
// them) and a linked binary (the graph instances a link kept, with the
// outputs the linker made from them). README.md gives the byte layout.
//
// Packages come from asset bundles and downloads, so the reader trusts
// nothing: every count, length and reference is checked before use and a
// file that fails any check is refused whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ProceduralKit
{
/// How an output's level-0 pixels are made (README.md gives the formulas).
enum class FillKind : uint8_t
{
    Solid = 0,
    Noise = 1,
    Checker = 2,
    Image = 3,
};
constexpr int kFillKindCount = 4;

struct PackageInput
{
    uint32_t uid = 0;
    uint8_t type = 0;
    std::string name;
    /// The default: floats for every type (integers are whole numbers).
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Linked binaries only: the value the linker fixed.
    bool fixed = false;
    int32_t fixedValue[4] = {0, 0, 0, 0};
};

struct PackageOutput
{
    uint32_t uid = 0;
    std::string name;
    FillKind fill = FillKind::Solid;
    /// RGBA used when colorInput is 0.
    uint8_t color[4] = {255, 255, 255, 255};
    /// A float4 input of the graph tinting the fill, or 0.
    uint32_t colorInput = 0;
    /// The image input an Image fill samples, or 0.
    uint32_t imageInput = 0;
    /// The request format the Image fill asks its input in.
    uint8_t imageFormat = 0;
    /// The UID the noise is keyed by: the package's own, kept through renames.
    uint32_t seedUID = 0;
};

struct PackageGraph
{
    std::string name;
    std::vector<PackageInput> inputs;
    std::vector<PackageOutput> outputs;
};

/// An output the linker made: a pixel format and four channels taken from
/// graph outputs.
struct FormattedOutput
{
    uint32_t uid = 0;
    uint8_t pixelFormat = 0;
    int32_t mipmaps = 0;
    uint32_t sourceUID[4] = {0, 0, 0, 0};
    uint32_t sourceChannel[4] = {0, 0, 0, 0};
    float levelLow[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float levelHigh[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool useLevels = false;
};

struct Package
{
    std::vector<PackageGraph> graphs;
};

struct LinkedBinary
{
    std::vector<PackageGraph> instances;
    std::vector<FormattedOutput> formatted;
};

// Limits a file may not pass.
constexpr size_t kMaxGraphs = 64;
constexpr size_t kMaxInputs = 256;
constexpr size_t kMaxOutputs = 64;
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxFormattedOutputs = 4096;
constexpr size_t kMaxInstances = 1024;

/// True when the four bytes are a kind of the container (a package or a binary).
bool IsContainer(const void* bytes, size_t size);

/// False, with the reason, for anything that is not a whole valid package.
bool ReadPackage(const void* bytes, size_t size, Package& package, std::string& error);
/// False, with the reason, when the package breaks a rule the reader checks.
bool WritePackage(const Package& package, std::vector<uint8_t>& bytes, std::string& error);

bool ReadLinkedBinary(const void* bytes, size_t size, LinkedBinary& binary, std::string& error);
bool WriteLinkedBinary(const LinkedBinary& binary, std::vector<uint8_t>& bytes, std::string& error);

/// The rules of one graph: names, counts, types, unique non-zero UIDs and
/// references to inputs of the right type.
bool CheckGraph(const PackageGraph& graph, std::string& error);

/// Components of an input type: 1-4 for numbers, 0 for images and texts.
int InputComponentCount(int type);
bool IsIntegerInput(int type);
bool IsValidImageFormat(int format);
bool IsValidPixelFormat(int format);
} // namespace ProceduralKit
