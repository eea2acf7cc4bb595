#pragma once
// Renderer components drawn by the OpenGL ES 2 and ES 3 devices on Mesa and
// read back: the shader runtime up with an error shader, materials of
// shader texts, an orthographic camera of one unit a pixel.

#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/objects/model/Object.h"

#include <string>
#include <vector>

class Material;

namespace componenttest
{
class DrawnComponents : public GfxDeviceTests::DeviceTest
{
protected:
    /// The back buffer is side x side pixels.
    explicit DrawnComponents(int side) : m_Side(side) {}
    void SetUp() override;
    void TearDown() override;

    /// A material of the text, kept until the test ends.
    Material* MaterialOf(const std::string& shaderText);
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    /// Pass-through state over width x height, then world units as pixels
    /// from the bottom left, the target cleared to transparent black.
    void BeginPixelCamera(int width, int height);

    std::vector<Object*> m_Objects;
    int m_Side;
};

/// A shader drawing _Color under the model-view-projection matrix, on both devices.
std::string FlatColorShaderText();
/// The text of a file, empty when it is missing.
std::string ReadTextFile(const std::string& path);
} // namespace componenttest
