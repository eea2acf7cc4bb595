// The GUI's textures inside the current clip rect: the texture times the
// colour baked into each vertex, its alpha times the clip texture's at the
// vertex's second texture coordinates (the clip matrix applied to its GUI
// position when it was batched). GLSL ES for both devices.
Shader "Hidden/Internal-GUITextureClip" {
Properties {
    _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Overlay" }
    Pass {
        ZTest Always Cull Off ZWrite Off Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Bind "texcoord1" TexCoord1
Matrix 0 [glstate_matrix_mvp]
SetTexture 0 [_MainTex] 2D 0
SetTexture 1 [_GUIClipTexture] 2D 1
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main ()
{
  v_color = _glesColor;
  v_uv = _glesMultiTexCoord0.xy;
  v_clip = _glesMultiTexCoord1.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main ()
{
  lowp vec4 colour = texture2D(_MainTex, v_uv) * v_color;
  colour.a *= texture2D(_GUIClipTexture, v_clip).a;
  gl_FragData[0] = colour;
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Bind "texcoord1" TexCoord1
Matrix 0 [glstate_matrix_mvp]
SetTexture 0 [_MainTex] 2D 0
SetTexture 1 [_GUIClipTexture] 2D 1
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
in vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 v_color;
out mediump vec2 v_uv;
out highp vec2 v_clip;
void main ()
{
  v_color = _glesColor;
  v_uv = _glesMultiTexCoord0.xy;
  v_clip = _glesMultiTexCoord1.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
in lowp vec4 v_color;
in mediump vec2 v_uv;
in highp vec2 v_clip;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 colour = texture(_MainTex, v_uv) * v_color;
  colour.a *= texture(_GUIClipTexture, v_clip).a;
  _glesFragColor = colour;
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
