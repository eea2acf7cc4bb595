// The race's background hills: a layer's picture holds weights, not
// colours (premultiplied by its cover: red the shade's share, green the
// snow's, blue the cover itself), shared by the four worlds; the material
// holds the current world's body, shade and snow colour of each layer,
// and each tile's vertex colour names its layer. So one small picture a
// layer draws every world at a texel a device pixel. Blended with no
// depth test (the background camera draws back to front over its clear,
// and nothing it draws reads depth), so a software driver reads no depth
// for their pixels. GLSL on both devices.
Shader "Game/BackdropSprite" {
    Properties {
        _MainTex ("Weights (RGB)", 2D) = "black" {}
        _FarBody ("FarBody", Color) = (1, 1, 1, 1)
        _FarShade ("FarShade", Color) = (1, 1, 1, 1)
        _FarSnow ("FarSnow", Color) = (1, 1, 1, 1)
        _MidBody ("MidBody", Color) = (1, 1, 1, 1)
        _MidShade ("MidShade", Color) = (1, 1, 1, 1)
        _MidSnow ("MidSnow", Color) = (1, 1, 1, 1)
        _NearBody ("NearBody", Color) = (1, 1, 1, 1)
        _NearShade ("NearShade", Color) = (1, 1, 1, 1)
        _NearSnow ("NearSnow", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            ZTest Always
            Blend One OneMinusSrcAlpha
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_FarBody]
Vector 5 [_FarShade]
Vector 6 [_FarSnow]
Vector 7 [_MidBody]
Vector 8 [_MidShade]
Vector 9 [_MidSnow]
Vector 10 [_NearBody]
Vector 11 [_NearShade]
Vector 12 [_NearSnow]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _FarBody;
uniform lowp vec4 _FarShade;
uniform lowp vec4 _FarSnow;
uniform lowp vec4 _MidBody;
uniform lowp vec4 _MidShade;
uniform lowp vec4 _MidSnow;
uniform lowp vec4 _NearBody;
uniform lowp vec4 _NearShade;
uniform lowp vec4 _NearSnow;
varying lowp vec4 v_body;
varying lowp vec4 v_shade;
varying lowp vec4 v_snow;
varying highp vec2 v_uv;
void main ()
{
  // The vertex colour names the layer (far red, mid green, near blue); its alpha fades the hills.
  // The body's colour, and the shade's and the snow's steps from it, a tile's own.
  lowp vec4 c = _glesColor;
  v_body = (_FarBody * c.r + _MidBody * c.g + _NearBody * c.b) * c.a;
  v_shade = (_FarShade * c.r + _MidShade * c.g + _NearShade * c.b) * c.a - v_body;
  v_snow = (_FarSnow * c.r + _MidSnow * c.g + _NearSnow * c.b) * c.a - v_body;
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 v_body;
varying lowp vec4 v_shade;
varying lowp vec4 v_snow;
varying highp vec2 v_uv;
void main ()
{
  // Premultiplied weights: red the shade's, green the snow's, blue the cover.
  lowp vec3 m = texture2D(_MainTex, v_uv).rgb;
  gl_FragData[0] = v_body * m.b + v_shade * m.r + v_snow * m.g;
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_FarBody]
Vector 5 [_FarShade]
Vector 6 [_FarSnow]
Vector 7 [_MidBody]
Vector 8 [_MidShade]
Vector 9 [_MidSnow]
Vector 10 [_NearBody]
Vector 11 [_NearShade]
Vector 12 [_NearSnow]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _FarBody;
uniform lowp vec4 _FarShade;
uniform lowp vec4 _FarSnow;
uniform lowp vec4 _MidBody;
uniform lowp vec4 _MidShade;
uniform lowp vec4 _MidSnow;
uniform lowp vec4 _NearBody;
uniform lowp vec4 _NearShade;
uniform lowp vec4 _NearSnow;
flat out lowp vec4 v_body;
flat out lowp vec4 v_shade;
flat out lowp vec4 v_snow;
out highp vec2 v_uv;
void main ()
{
  // The vertex colour names the layer (far red, mid green, near blue); its alpha fades the hills.
  // The body's colour, and the shade's and the snow's steps from it, a tile's own.
  lowp vec4 c = _glesColor;
  v_body = (_FarBody * c.r + _MidBody * c.g + _NearBody * c.b) * c.a;
  v_shade = (_FarShade * c.r + _MidShade * c.g + _NearShade * c.b) * c.a - v_body;
  v_snow = (_FarSnow * c.r + _MidSnow * c.g + _NearSnow * c.b) * c.a - v_body;
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
flat in lowp vec4 v_body;
flat in lowp vec4 v_shade;
flat in lowp vec4 v_snow;
in highp vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  // Premultiplied weights: red the shade's, green the snow's, blue the cover.
  lowp vec3 m = texture(_MainTex, v_uv).rgb;
  _glesFragColor = v_body * m.b + v_shade * m.r + v_snow * m.g;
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
