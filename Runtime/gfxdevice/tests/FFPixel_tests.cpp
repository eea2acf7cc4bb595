// Generated programs give the right pixels: quads drawn with raw GL through
// a lit program (four lights of three kinds, with specular) and through a
// two-stage combiner program, read back from Mesa and compared with the
// same fixed-function equations evaluated in Python (ff_reference.py),
// within one step of 255.

#include "Runtime/gfxdevice/builtins/BuiltinShaderParamValues.h"
#include "Runtime/gfxdevice/gles/FFProgramGLES.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

using GfxDeviceTests::GLContextTest;

namespace
{
// Draws a full-target quad with a generated program and compares sampled pixels with those a
// Python script computes for the same scene. Each test describes its inputs twice, as program
// parameters and as lines of scene text, and the two have to stay in step or the comparison fails
// for no fault of the generator. The order of calls matters: the values are applied first, then
// the matrices, then the draw, and the target is read last. The matrix helper uses plain glUniform
// calls, which write to whichever program is current.
constexpr int kSize = 16;

// Tightly packed floats: the normal starts at byte 12, the coordinates at byte 24, and the size is
// 32. Draw has these offsets written out, so a change of layout must be made there too.
struct Vertex
{
    float position[3];
    float normal[3];
    float uv[2];
};

class FFPixels : public GLContextTest
{
protected:
    // Returns null when the program cannot be built, which the tests assert before going on.
    std::unique_ptr<FFProgramGLES> Build(const FFProgramKeyGLES& key) { return BuildFFProgram(key, GLSLVersion()); }

    /// The per-draw matrices the device would upload: all identity here.
    static void SetIdentityMatrices(const FFProgramGLES& program)
    {
        // With identity matrices the vertex positions are clip and eye coordinates at once, so
        // light positions and normals can be given directly in eye space.
        const BuiltinShaderParamIndices& indices = program.GetParams().GetBuiltinParams();
        const float identity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int matrix : {kInstanceMatrixMVP, kInstanceMatrixMV})
        {
            // A negative index means that the program has no such uniform, as happens when its key
            // does not need the matrix.
            if (indices.mat[matrix].gpuIndex >= 0)
                glUniformMatrix4fv(indices.mat[matrix].gpuIndex, 1, GL_FALSE, identity4);
        }
        if (indices.mat[kInstanceMatrixNormalMatrix].gpuIndex >= 0)
            glUniformMatrix3fv(indices.mat[kInstanceMatrixNormalMatrix].gpuIndex, 1, GL_FALSE, identity3);
    }

    /// Draws the triangles with positions, normals and both coordinate sets
    /// fed from the fixed attribute locations.
    static void Draw(const std::vector<Vertex>& vertices)
    {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        // While a buffer is bound, the last argument of glVertexAttribPointer is a byte offset
        // into it and not an address.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        // Both coordinate sets read the same uv, so the two textures of a two-stage program are
        // sampled at the same place.
        for (GLuint coordinates : {3u, 4u})
        {
            glEnableVertexAttribArray(coordinates);
            glVertexAttribPointer(coordinates, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
        }
        // Attribute 1 has no array enabled, so all vertices read this constant white.
        glVertexAttrib4f(1, 1, 1, 1, 1);
        // Depth testing could reject fragments and blending would mix them with the cleared
        // colour. With both off, the target holds what the shader wrote.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        // The arrays are switched off before their buffer is deleted, so a later draw does not
        // fetch from it.
        for (GLuint attribute : {0u, 2u, 3u, 4u})
            glDisableVertexAttribArray(attribute);
        glDeleteBuffers(1, &buffer);
    }

    /// Python's pixels for the scene, compared with the target's.
    void ExpectPixels(const std::string& scene, const std::vector<uint8_t>& pixels)
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised test names contain a slash, which would be taken for a folder. The level
        // stays in the name, as in scene-ALitQuadMatchesTheLightingEquations-ES2.txt, so the two
        // levels do not overwrite each other's file.
        std::replace(name.begin(), name.end(), '/', '-');
        const std::string path = GfxDeviceTests::TestFolder() + "/scene-" + name + ".txt";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Python opens it.
        std::ofstream(path) << scene;
        const std::string expected = GfxDeviceTests::RunPythonScript("ff_reference.py", {path});
        ASSERT_FALSE(expected.empty()) << "ff_reference.py failed on\n" << scene;
        std::istringstream lines(expected);
        int samples = 0;
        // Reads six integers per sample and stops at the end of the output or at the first thing
        // that is not a number.
        for (int x, y, r, g, b, a; lines >> x >> y >> r >> g >> b >> a; ++samples)
        {
            // Four bytes per pixel, row after row: pixel (2, 6) starts at byte (6 * 16 + 2) * 4 =
            // 392.
            const uint8_t* got = pixels.data() + (static_cast<size_t>(y) * kSize + x) * 4;
            const int want[4] = {r, g, b, a};
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(got[channel], want[channel], 1)
                    << "pixel (" << x << ", " << y << ") channel " << channel;
        }
        // Output that breaks off early would otherwise pass with few or no pixels compared.
        EXPECT_GT(samples, 8);
    }
};

std::string Vector(const Vector4f& v)
{
    std::ostringstream text;
    // Nine significant digits are enough to restore any float exactly, so rounding in the text
    // adds no difference between the two sides.
    text << std::setprecision(9) << v.x << ' ' << v.y << ' ' << v.z << ' ' << v.w;
    return text.str();
}

TEST_P(FFPixels, ALitQuadMatchesTheLightingEquations)
{
    const FFProgramKeyGLES key = BuildCatalogueKey(*FindFFCatalogueEntry("lit_four_specular"));
    GfxDeviceTests::OffscreenTarget target(kSize, kSize);
    ASSERT_TRUE(target.IsComplete());
    auto program = Build(key);
    ASSERT_NE(program, nullptr);

    BuiltinShaderParamValues values;
    const Vector4f lightModel(0.2f, 0.1f, 0.3f, 1);
    const Vector4f emission(0.05f, 0.1f, 0.0f, 1);
    const Vector4f ambient(0.5f, 0.5f, 1.0f, 1);
    const Vector4f diffuse(0.8f, 0.6f, 0.4f, 0.75f);
    const Vector4f specular(0.3f, 0.3f, 0.2f, 1);
    const float shininess = 8.0f;
    values.SetVectorParam(kBuiltinLightModelAmbient, lightModel);
    values.SetVectorParam(kBuiltinFrontMaterialEmission, emission);
    values.SetVectorParam(kBuiltinFrontMaterialAmbient, ambient);
    values.SetVectorParam(kBuiltinFrontMaterialDiffuse, diffuse);
    values.SetVectorParam(kBuiltinFrontMaterialSpecular, specular);
    // The parameter is a vector with the exponent in x, whereas the scene text takes the plain
    // number.
    values.SetVectorParam(kBuiltinFrontMaterialShininess, Vector4f(shininess, 0, 0, 0));
    // Directional, point, spot, directional: colour, position, spot direction, attenuation.
    const struct
    {
        // Goes to the scene text only. The program's light types are fixed by its key, so the
        // order of this table has to agree with the catalogue entry.
        int type;
        Vector4f color, position, spot, atten;
    } lights[4] = {
        {kLightDirectional, Vector4f(0.6f, 0.6f, 0.5f, 1), Vector4f(0.0f, 0.6f, 0.8f, 0), Vector4f(0, 0, 1, 0),
         Vector4f(-1, 1, 0, 0)},
        {kLightPoint, Vector4f(0.5f, 0.2f, 0.2f, 1), Vector4f(0.5f, -0.5f, 1.0f, 1), Vector4f(0, 0, 1, 0),
         Vector4f(-1, 1, 0.8f, 4)},
        {kLightSpot, Vector4f(0.2f, 0.7f, 0.3f, 1), Vector4f(-0.3f, 0.2f, 1.5f, 1), Vector4f(0.1f, -0.1f, -0.99f, 0),
         Vector4f(0.6f, 3.0f, 0.1f, 9)},
        {kLightDirectional, Vector4f(0.1f, 0.1f, 0.4f, 1), Vector4f(0.6f, 0.0f, 0.8f, 0), Vector4f(0, 0, 1, 0),
         Vector4f(-1, 1, 0, 0)},
    };
    std::ostringstream scene;
    scene << "target " << kSize << ' ' << kSize << "\nmode lit\n";
    scene << "lightmodel " << Vector(lightModel) << "\nemission " << Vector(emission) << "\nambient "
          << Vector(ambient) << "\ndiffuse " << Vector(diffuse) << "\nspecular " << Vector(specular)
          << "\nshininess " << shininess << "\nspecularon 1\n";
    for (int i = 0; i < 4; ++i)
    {
        // Relies on the parameter IDs of the four lights being consecutive in each of the four
        // groups.
        values.SetVectorParam(kBuiltinLightColor0 + i, lights[i].color);
        values.SetVectorParam(kBuiltinLightPosition0 + i, lights[i].position);
        values.SetVectorParam(kBuiltinSpotDirection0 + i, lights[i].spot);
        values.SetVectorParam(kBuiltinLightAtten0 + i, lights[i].atten);
        scene << "light " << lights[i].type << ' ' << Vector(lights[i].color) << ' ' << Vector(lights[i].position)
              << ' ' << lights[i].spot.x << ' ' << lights[i].spot.y << ' ' << lights[i].spot.z << ' '
              << Vector(lights[i].atten) << '\n';
    }

    // One quad over the target, its corners with normals leaning four ways.
    const Vertex corners[4] = {{{-1, -1, 0.1f}, {-0.5f, -0.4f, 1}, {0, 0}}, {{1, -1, 0.2f}, {0.6f, -0.3f, 1}, {1, 0}},
                               {{1, 1, -0.1f}, {0.4f, 0.7f, 0.8f}, {1, 1}}, {{-1, 1, 0.0f}, {-0.3f, 0.5f, 1}, {0, 1}}};
    // The triangles 0-1-2 and 0-2-3 share the edge from the lower left to the upper right corner,
    // which runs through the centres of the pixels with x equal to y.
    const std::vector<Vertex> vertices = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    for (size_t t = 0; t < vertices.size(); t += 3)
    {
        scene << "triangle";
        for (size_t v = t; v < t + 3; ++v)
            scene << ' ' << vertices[v].position[0] << ' ' << vertices[v].position[1] << ' ' << vertices[v].position[2]
                  << ' ' << vertices[v].normal[0] << ' ' << vertices[v].normal[1] << ' ' << vertices[v].normal[2];
        scene << '\n';
    }
    // Pixels clear of the diagonal the two triangles share.
    for (int y = 0; y < kSize; y += 3)
    {
        for (int x = 0; x < kSize; x += 3)
        {
            // On the shared edge, which triangle covers a pixel is up to the rasteriser, so those
            // pixels are left out. Six columns by six rows less the six on the diagonal leave 30
            // samples.
            if (x != y)
                scene << "sample " << x << ' ' << y << '\n';
        }
    }

    program->Apply(values);
    SetIdentityMatrices(*program);
    Draw(vertices);
    ExpectPixels(scene.str(), target.ReadPixels());
}

// Leaves the new texture bound to whichever unit is active, so a caller that needs several has to
// bind each one to its own unit afterwards.
GLuint MakeTexture(int width, int height, const std::vector<uint8_t>& rgba)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The default minifying filter expects mipmaps, and with a single level the texture would be
    // incomplete. Nearest filtering also returns texel values unblended, so the script needs no
    // filtering of its own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

TEST_P(FFPixels, ATwoStageCombinerMatchesItsWords)
{
    // Stage 0: texture times the constant vertex colour, doubled, all channels.
    // Stage 1: colour mixed from the previous to the texture by the constant's
    // alpha; alpha the previous minus one minus the texture's alpha.
    FixedFunctionStateGLES state;
    // Without a vertex colour attribute the program takes the colour from a uniform, which is set
    // below through kBuiltinFFColor.
    state.SetFFHasVertexColor(false);
    state.textureUnitCount = 2;
    state.units[0].colorCombiner = state.units[0].alphaCombiner =
        MakeCombiner(kFFModulate, kFFSourceTexture, kFFModifierValue, kFFSourceVertexColor, kFFModifierValue, 2);
    // For texel 5 the reds are 80 and 87. Stage 0 gives 80 * 0.6 * 2 = 96, and the mix at 0.35
    // gives 96 * 0.65 + 87 * 0.35 = 92.85, so about 93 is read back.
    state.units[1].colorCombiner = MakeCombiner3(kFFLerp, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious,
                                                 kFFModifierValue, kFFSourceConstant, 0);
    // For texel 0 the alphas are 128 and 68. Stage 0 gives 128 * 0.8 * 2 = 204.8, and subtracting
    // 255 - 68 = 187 leaves 17.8, so about 18.
    state.units[1].alphaCombiner =
        MakeCombiner(kFFSubtract, kFFSourcePrevious, kFFModifierValue, kFFSourceTexture, kFFModifierOneMinusAlpha);
    FFProgramKeyGLES key;
    BuildFFProgramKey(state, GfxFogParams(), key);

    GfxDeviceTests::OffscreenTarget target(kSize, kSize);
    ASSERT_TRUE(target.IsComplete());
    auto program = Build(key);
    ASSERT_NE(program, nullptr);

    // Two 4x4 textures whose every texel differs.
    std::vector<uint8_t> texels[2];
    for (int unit = 0; unit < 2; ++unit)
    {
        for (int i = 0; i < 16; ++i)
        {
            // Red peaks at 247, green goes down to 20 and alpha runs from 68 to 248, so these fit
            // a byte as they are. Only blue needs the modulo.
            texels[unit].push_back(static_cast<uint8_t>(16 * i + 7 * unit));
            texels[unit].push_back(static_cast<uint8_t>(255 - 13 * i - 40 * unit));
            texels[unit].push_back(static_cast<uint8_t>((37 * i + 90 * unit) % 256));
            texels[unit].push_back(static_cast<uint8_t>(128 + 8 * i - 60 * unit));
        }
    }
    const GLuint textures[2] = {MakeTexture(4, 4, texels[0]), MakeTexture(4, 4, texels[1])};
    // Creating the second texture replaced the first on the active unit, so both are bound again,
    // each to the unit that its sampler reads.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glActiveTexture(GL_TEXTURE0);

    const Vector4f vertexColor(0.6f, 0.45f, 0.9f, 0.8f);
    const Vector4f constant(0.3f, 0.7f, 0.1f, 0.35f);
    BuiltinShaderParamValues values;
    values.SetVectorParam(kBuiltinFFColor, vertexColor);
    values.SetVectorParam(kBuiltinTextureEnvColor0 + 1, constant);
    // Stage 0 reads no constant. Zeros here mean that if stage 1 took this slot by mistake, its
    // mix would return the previous colour unchanged and the comparison would show it.
    values.SetVectorParam(kBuiltinTextureEnvColor0, Vector4f(0, 0, 0, 0));
    program->Apply(values);
    SetIdentityMatrices(*program);

    std::ostringstream scene;
    scene << "target " << kSize << ' ' << kSize << "\nmode combiners\ncolor " << Vector(vertexColor) << '\n';
    for (int unit = 0; unit < 2; ++unit)
    {
        scene << "texture " << unit << " 4 4";
        // The cast is needed because a stream prints uint8_t as a character.
        for (uint8_t byte : texels[unit])
            scene << ' ' << static_cast<int>(byte);
        // The combiner words are written in hexadecimal. Without the switch back to decimal, the
        // texel bytes of the next texture would be printed in hexadecimal as well.
        scene << "\nunit " << unit << ' ' << std::hex << state.units[unit].colorCombiner << ' '
              << state.units[unit].alphaCombiner << std::dec << ' '
              << Vector(unit == 1 ? constant : Vector4f(0, 0, 0, 0)) << '\n';
    }
    // Each texel's centre.
    for (int y = 2; y < kSize; y += 4)
    {
        // Each texel covers 4 by 4 pixels, and pixel 2 has its centre at 2.5 / 4 = 0.625 of a
        // texel, well away from the borders. Pixels on the diagonal can stay here, because the
        // coordinates run evenly across both triangles.
        for (int x = 2; x < kSize; x += 4)
            scene << "sample " << x << ' ' << y << '\n';
    }

    const Vertex corners[4] = {{{-1, -1, 0}, {0, 0, 1}, {0, 0}}, {{1, -1, 0}, {0, 0, 1}, {1, 0}},
                               {{1, 1, 0}, {0, 0, 1}, {1, 1}}, {{-1, 1, 0}, {0, 0, 1}, {0, 1}}};
    Draw({corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
    ExpectPixels(scene.str(), target.ReadPixels());
    // Still reached when the comparison fails, since an assertion in ExpectPixels returns from
    // that function only.
    glDeleteTextures(2, textures);
}

INSTANTIATE_TEST_SUITE_P(Levels, FFPixels, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
