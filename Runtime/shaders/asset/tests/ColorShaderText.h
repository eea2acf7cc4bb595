#pragma once
// A shader text whose one pass draws its _Color property through GLSL, with
// the OpenGL ES 2 program, the ES 3 one or both; each device keeps the one
// it can run. Drawn checks and the SetPass benchmark draw with it.

#include <string>

namespace ShaderAssetTests
{
inline std::string ColorShaderText(bool withEs2, bool withEs3 = true)
{
    const char* es2 = R"(SubProgram "gles " { Bind "vertex" Vertex Vector 0 [_Color] "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
" })";
    const char* es3 = R"(SubProgram "gles3 " { Bind "vertex" Vertex Vector 0 [_Color] "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp vec4 _Color;
out highp vec4 _glesFragColor;
void main() { _glesFragColor = _Color; }
#endif
" })";
    return std::string(R"(Shader "Drawn/MaterialColor" {
Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
SubShader { Pass { Cull Off ZTest Always ZWrite Off
Program "vp" { )") +
           (withEs2 ? es2 : "") + (withEs3 ? es3 : "") + R"( }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";
}
} // namespace ShaderAssetTests
