// The race's background sprites of one flat colour (the sky, the far hills'
// foot): the atlas texture is read at the vertices, not at every pixel, and
// drawn without blending or depth, over what the camera cleared. On a
// software driver the texture read at every pixel was most of such a
// pixel's cost. GLSL on both devices.
Shader "Game/FlatSprite" {
    Properties {
        _MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            ZTest Always
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform sampler2D _MainTex;
varying lowp vec4 v_color;
void main ()
{
  v_color = texture2DLod(_MainTex, _glesMultiTexCoord0.xy, 0.0) * _glesColor;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 v_color;
void main ()
{
  gl_FragData[0] = v_color;
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform sampler2D _MainTex;
out lowp vec4 v_color;
void main ()
{
  v_color = textureLod(_MainTex, _glesMultiTexCoord0.xy, 0.0) * _glesColor;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
in lowp vec4 v_color;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = v_color;
}
#endif
"
}
            }
            Program "fp" {
SubProgram "gles " {
"!!GLES"
}
SubProgram "gles3 " {
"!!GLES3"
}
            }
        }
    }
    Fallback Off
}
