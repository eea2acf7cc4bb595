// The detail renderer's grass billboards. Every vertex of a quad sits at its
// object's root p (terrain-local, drawn translated by the terrain's place);
// the tangent's x and y open it towards the camera:
//   q = p + t.x _CameraRight + t.y _CameraUp
// and the quad's top (vertex alpha a, 0 at the root) waves:
//   w = sin(2 pi _WaveAndDistance.x _WaveAndDistance.y + 0.35 (q.x + q.z))
//   q.xz += a _WaveAndDistance.z w (0.1, 0.05)
// Its colour is the texel's times the vertex colour, tinted as it waves,
//   rgb = texel.rgb c.rgb mix(1, _WavingTint.rgb, _WavingTint.a a (0.5 + 0.5 w))
// and its alpha the texel's faded out towards the view distance,
//   alpha = texel.a clamp(2 (_WaveAndDistance.w - |q - _CameraPosition|^2) _CameraPosition.w, 0, 1).
// The first pass keeps alpha >= _Cutoff with depth; the second blends the
// rest over it without writing depth. Unlit, both sides. GLSL ES on both
// devices.
Shader "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" {
    Properties {
        _WavingTint ("Fade Color", Color) = (0.7, 0.6, 0.5, 0)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _WaveAndDistance ("Wave and distance", Vector) = (12, 3.6, 1, 1)
        _Cutoff ("Cutoff", Float) = 0.5
    }
    SubShader {
        Tags { "Queue"="Geometry+200" "IgnoreProjector"="True" "RenderType"="GrassBillboard" }
        Pass {
            Cull Off
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform mediump vec4 _WavingTint;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main ()
{
  highp vec4 pos = _glesVertex;
  pos.xyz += _glesTANGENT.x * _CameraRight.xyz + _glesTANGENT.y * _CameraUp.xyz;
  highp float wave = sin(6.2831853 * _WaveAndDistance.x * _WaveAndDistance.y + 0.35 * (pos.x + pos.z));
  highp float weight = _glesColor.a * _WaveAndDistance.z;
  pos.xz += weight * wave * vec2(0.1, 0.05);
  highp vec3 toCamera = pos.xyz - _CameraPosition.xyz;
  highp float fade = clamp(2.0 * (_WaveAndDistance.w - dot(toCamera, toCamera)) * _CameraPosition.w, 0.0, 1.0);
  mediump vec3 tint = mix(vec3(1.0), _WavingTint.rgb, _WavingTint.a * _glesColor.a * (0.5 + 0.5 * wave));
  v_color = vec4(_glesColor.rgb * tint, fade);
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * pos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main ()
{
  mediump vec4 texel = texture2D(_MainTex, v_uv);
  mediump float alpha = texel.a * v_color.a;
  if (alpha < _Cutoff)
    discard;
  gl_FragData[0] = vec4(texel.rgb * v_color.rgb, alpha);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
in vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform mediump vec4 _WavingTint;
out lowp vec4 v_color;
out mediump vec2 v_uv;
void main ()
{
  highp vec4 pos = _glesVertex;
  pos.xyz += _glesTANGENT.x * _CameraRight.xyz + _glesTANGENT.y * _CameraUp.xyz;
  highp float wave = sin(6.2831853 * _WaveAndDistance.x * _WaveAndDistance.y + 0.35 * (pos.x + pos.z));
  highp float weight = _glesColor.a * _WaveAndDistance.z;
  pos.xz += weight * wave * vec2(0.1, 0.05);
  highp vec3 toCamera = pos.xyz - _CameraPosition.xyz;
  highp float fade = clamp(2.0 * (_WaveAndDistance.w - dot(toCamera, toCamera)) * _CameraPosition.w, 0.0, 1.0);
  mediump vec3 tint = mix(vec3(1.0), _WavingTint.rgb, _WavingTint.a * _glesColor.a * (0.5 + 0.5 * wave));
  v_color = vec4(_glesColor.rgb * tint, fade);
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * pos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in lowp vec4 v_color;
in mediump vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 texel = texture(_MainTex, v_uv);
  mediump float alpha = texel.a * v_color.a;
  if (alpha < _Cutoff)
    discard;
  _glesFragColor = vec4(texel.rgb * v_color.rgb, alpha);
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
        Pass {
            Cull Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform mediump vec4 _WavingTint;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main ()
{
  highp vec4 pos = _glesVertex;
  pos.xyz += _glesTANGENT.x * _CameraRight.xyz + _glesTANGENT.y * _CameraUp.xyz;
  highp float wave = sin(6.2831853 * _WaveAndDistance.x * _WaveAndDistance.y + 0.35 * (pos.x + pos.z));
  highp float weight = _glesColor.a * _WaveAndDistance.z;
  pos.xz += weight * wave * vec2(0.1, 0.05);
  highp vec3 toCamera = pos.xyz - _CameraPosition.xyz;
  highp float fade = clamp(2.0 * (_WaveAndDistance.w - dot(toCamera, toCamera)) * _CameraPosition.w, 0.0, 1.0);
  mediump vec3 tint = mix(vec3(1.0), _WavingTint.rgb, _WavingTint.a * _glesColor.a * (0.5 + 0.5 * wave));
  v_color = vec4(_glesColor.rgb * tint, fade);
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * pos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main ()
{
  mediump vec4 texel = texture2D(_MainTex, v_uv);
  mediump float alpha = texel.a * v_color.a;
  if (alpha >= _Cutoff)
    discard;
  gl_FragData[0] = vec4(texel.rgb * v_color.rgb, alpha);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "color" Color
Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
in vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform mediump vec4 _WavingTint;
out lowp vec4 v_color;
out mediump vec2 v_uv;
void main ()
{
  highp vec4 pos = _glesVertex;
  pos.xyz += _glesTANGENT.x * _CameraRight.xyz + _glesTANGENT.y * _CameraUp.xyz;
  highp float wave = sin(6.2831853 * _WaveAndDistance.x * _WaveAndDistance.y + 0.35 * (pos.x + pos.z));
  highp float weight = _glesColor.a * _WaveAndDistance.z;
  pos.xz += weight * wave * vec2(0.1, 0.05);
  highp vec3 toCamera = pos.xyz - _CameraPosition.xyz;
  highp float fade = clamp(2.0 * (_WaveAndDistance.w - dot(toCamera, toCamera)) * _CameraPosition.w, 0.0, 1.0);
  mediump vec3 tint = mix(vec3(1.0), _WavingTint.rgb, _WavingTint.a * _glesColor.a * (0.5 + 0.5 * wave));
  v_color = vec4(_glesColor.rgb * tint, fade);
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * pos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in lowp vec4 v_color;
in mediump vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 texel = texture(_MainTex, v_uv);
  mediump float alpha = texel.a * v_color.a;
  if (alpha >= _Cutoff)
    discard;
  _glesFragColor = vec4(texel.rgb * v_color.rgb, alpha);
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
