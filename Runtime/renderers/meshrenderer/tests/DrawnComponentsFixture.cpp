/*
 * Starts the shader runtime on a freshly sized device for each test and takes it down again, and
 * offers helpers for materials, a pixel-exact camera and file text. SetUp makes an error shader
 * and serves it through a resource lookup; the shader is held at file scope so that the
 * capture-free lambda and TearDown can both reach it. Objects passed to Keep gather in one list,
 * which TearDown destroys newest first, before the shader runtime's own state and the device go.
 */
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include <fstream>
#include <sstream>

namespace componenttest
{
namespace
{
// Draws opaque magenta regardless of depth, so a material that fell back to it reads back as 255 0
// 255 255.
const char kErrorText[] = R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass {
    Cull Off ZTest Always ZWrite Off Color (1, 0, 1, 1) } } })";

Shader* g_ComponentsErrorShader = nullptr;
} // namespace

void DrawnComponents::SetUp()
{
    DeviceTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function. Without this check the
    // lines below would go on to use a device that may not exist.
    if (HasFatalFailure())
        return;
    RecreateDevice(Level(), m_Side, m_Side);
    Tintora::InitializeRuntime();
    GlobalShaderKeywords().Reset();
    // Stored before anything is asserted on it, because TearDown runs even after a failed SetUp
    // and frees the shader through this pointer.
    g_ComponentsErrorShader = ProduceObject<Shader>();
    ASSERT_TRUE(g_ComponentsErrorShader->SetScript(kErrorText));
    ShaderServices services;
    services.findBuiltinResource = [](int classID, const char* name) -> Object* {
        return classID == ClassID(Shader) && std::string(name) == "Internal-ErrorShader.shader"
                   ? g_ComponentsErrorShader
                   : nullptr;
    };
    SetShaderServices(&services);
    ASSERT_EQ(Shader::GetDefault(), g_ComponentsErrorShader);
}

void DrawnComponents::TearDown()
{
    // Newest first, so a material from MaterialOf goes before the shader it was made from, which
    // was kept just ahead of it.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroyObjectAndFree(*object);
    m_Objects.clear();
    // Game objects the renderers made on demand (the hidden identity
    // transform of static batches): the player's end destroys them too.
    std::vector<Object*> left;
    Object::FindObjectsOfClass(ClassID(GameObject), &left, false);
    for (Object* gameObject : left)
        renderertest::DestroyGameObjectWithComponents(static_cast<GameObject*>(gameObject));
    // Runs while the error shader still exists, since the shader class has been handing it out as
    // its default.
    Shader::StaticCleanup();
    if (g_ComponentsErrorShader != nullptr)
        DestroyObjectAndFree(g_ComponentsErrorShader);
    g_ComponentsErrorShader = nullptr;
    SetShaderServices(nullptr);
    DeviceTest::TearDown();
}

Material* DrawnComponents::MaterialOf(const std::string& shaderText)
{
    Shader* shader = Keep(ProduceObject<Shader>());
    // A non-fatal check, because the fatal kind returns void and cannot be used in a function that
    // returns a pointer.
    EXPECT_TRUE(shader->SetScript(shaderText));
    return Keep(Material::CreateMaterial(shader, 0));
}

void DrawnComponents::BeginPixelCamera(int width, int height)
{
    SetPassThroughState(width, height);
    Matrix4x4f projection;
    // World x = 16 in a width of 32 maps to clip x = 0, the edge between pixels 15 and 16. Corners
    // at whole units therefore fall on pixel edges and no pixel is partly covered; meshes at z = 0
    // lie inside the depth range of -1 to 1.
    projection.SetOrtho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetViewMatrix(Matrix4x4f::identity);
    const float clear[4] = {0, 0, 0, 0};
    m_Device->Clear(kGfxClearColor, clear, 1.0f, 0);
}

std::string FlatColorShaderText()
{
    // Both stages sit in the vertex program's text, split by VERTEX and FRAGMENT, so the fragment
    // program's entries hold nothing but their headers.
    return R"(Shader "Drawn/FlatColor" {
Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
SubShader { Pass { Cull Off ZTest Always ZWrite Off
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Matrix 0 [glstate_matrix_mvp] Vector 4 [_Color] "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex Matrix 0 [glstate_matrix_mvp] Vector 4 [_Color] "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _Color;
out highp vec4 _glesFragColor;
void main() { _glesFragColor = _Color; }
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace componenttest
