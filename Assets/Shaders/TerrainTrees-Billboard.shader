// A far tree's billboard: four vertices at the tree's root, opened into an
// upright quad turned about the vertical axis towards the camera that made
// the images. With the root r, the images' camera right R (its horizontal
// part, normalised) and the second texture coordinate (x, y):
//   corner = r + x R + (0, y, 0)
// y spans the image's height around the kind's centre, x its width. The
// image is read at (u, 0) for the lower corners (first coordinate v below 0)
// and (u, 1) for the upper ones; a texel whose alpha is below 0.5 is the
// images' background and leaves the pixel, any other gives
//   colour = image.rgb * tint.rgb  (tint the vertex colour), opaque.
// GLSL ES on both devices.
Shader "Hidden/TerrainEngine/BillboardTree" {
    Properties {
        _MainTex ("Images (RGBA)", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="AlphaTest" "RenderType"="TreeBillboard" }
        Pass {
            Cull Off
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Bind "texcoord1" TexCoord1
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main ()
{
  highp vec3 right = normalize(vec3(_TreeBillboardCameraRight.x, 0.0, _TreeBillboardCameraRight.z));
  highp vec3 corner = _glesVertex.xyz + right * _glesMultiTexCoord1.x + vec3(0.0, _glesMultiTexCoord1.y, 0.0);
  v_color = _glesColor;
  v_uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
  gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main ()
{
  mediump vec4 image = texture2D(_MainTex, v_uv);
  if (image.a < 0.5)
    discard;
  gl_FragData[0] = vec4(image.rgb * v_color.rgb, 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Bind "texcoord1" TexCoord1
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
in vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
out lowp vec4 v_color;
out mediump vec2 v_uv;
void main ()
{
  highp vec3 right = normalize(vec3(_TreeBillboardCameraRight.x, 0.0, _TreeBillboardCameraRight.z));
  highp vec3 corner = _glesVertex.xyz + right * _glesMultiTexCoord1.x + vec3(0.0, _glesMultiTexCoord1.y, 0.0);
  v_color = _glesColor;
  v_uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
  gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in lowp vec4 v_color;
in mediump vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 image = texture(_MainTex, v_uv);
  if (image.a < 0.5)
    discard;
  _glesFragColor = vec4(image.rgb * v_color.rgb, 1.0);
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
