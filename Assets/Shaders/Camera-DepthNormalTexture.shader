// The camera's depth-normals texture: opaque objects by their "RenderType".
// Red and green hold the view-space normal (stereographic projection, so
// two channels suffice), blue and alpha the view depth over the far plane
// split over two bytes. GLSL ES for both devices.
Shader "Hidden/Camera-DepthNormalTexture" {
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Fog { Mode Off }
        Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [glstate_matrix_modelview0]
Matrix 8 [glstate_matrix_invtrans_modelview0]
Vector 12 [_ProjectionParams]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec4 v_nz;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_nz.xyz = mat3(glstate_matrix_invtrans_modelview0) * _glesNormal;
  v_nz.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 v_nz;
void main ()
{
  highp vec3 n = normalize(v_nz.xyz);
  highp vec2 enc = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
  highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(v_nz.w, 0.0, 0.9999));
  depth.x -= depth.y / 255.0;
  gl_FragData[0] = vec4(enc, depth);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [glstate_matrix_modelview0]
Matrix 8 [glstate_matrix_invtrans_modelview0]
Vector 12 [_ProjectionParams]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
out highp vec4 v_nz;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_nz.xyz = mat3(glstate_matrix_invtrans_modelview0) * _glesNormal;
  v_nz.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
in highp vec4 v_nz;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec3 n = normalize(v_nz.xyz);
  highp vec2 enc = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
  highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(v_nz.w, 0.0, 0.9999));
  depth.x -= depth.y / 255.0;
  _glesFragColor = vec4(enc, depth);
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
