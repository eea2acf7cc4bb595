// The soft screen-space shadow blur with its disc turned by a different
// angle at every pixel, which trades the disc's pattern for noise. GLSL ES for
// both devices.
Shader "Hidden/Shadow-ScreenBlurRotated" {
Properties {
    _MainTex ("Shadows", 2D) = "white" {}
}
SubShader {
    Pass {
        ZTest Always Cull Off ZWrite Off
        Fog { Mode Off }
        Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
uniform highp vec4 _ScreenParams;
varying highp vec2 v_uv;
void main ()
{
  // A turn of the disc per pixel, so neighbours sample apart.
  highp float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
  highp mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
  mediump float sum = texture2D(_MainTex, v_uv).r;
  sum += texture2D(_MainTex, v_uv + turn * _BlurOffsets0.xy).r;
  sum += texture2D(_MainTex, v_uv + turn * _BlurOffsets1.xy).r;
  sum += texture2D(_MainTex, v_uv + turn * _BlurOffsets2.xy).r;
  sum += texture2D(_MainTex, v_uv + turn * _BlurOffsets3.xy).r;
  sum += texture2D(_MainTex, v_uv + turn * _BlurOffsets4.xy).r;
  sum += texture2D(_MainTex, v_uv + turn * _BlurOffsets5.xy).r;
  sum += texture2D(_MainTex, v_uv + turn * _BlurOffsets6.xy).r;
  sum += texture2D(_MainTex, v_uv + turn * _BlurOffsets7.xy).r;
  gl_FragData[0] = vec4(sum / 9.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 v_uv;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
uniform highp vec4 _ScreenParams;
in highp vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  // A turn of the disc per pixel, so neighbours sample apart.
  highp float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
  highp mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
  mediump float sum = texture(_MainTex, v_uv).r;
  sum += texture(_MainTex, v_uv + turn * _BlurOffsets0.xy).r;
  sum += texture(_MainTex, v_uv + turn * _BlurOffsets1.xy).r;
  sum += texture(_MainTex, v_uv + turn * _BlurOffsets2.xy).r;
  sum += texture(_MainTex, v_uv + turn * _BlurOffsets3.xy).r;
  sum += texture(_MainTex, v_uv + turn * _BlurOffsets4.xy).r;
  sum += texture(_MainTex, v_uv + turn * _BlurOffsets5.xy).r;
  sum += texture(_MainTex, v_uv + turn * _BlurOffsets6.xy).r;
  sum += texture(_MainTex, v_uv + turn * _BlurOffsets7.xy).r;
  _glesFragColor = vec4(sum / 9.0);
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
