// The detail renderer's still meshes, lit with their own normals n (turned
// with each object; the terrain moves them without turning them):
//   rgb = texel.rgb c.rgb (ambient(n) + L0 max(0, n . d0))
// c the vertex colour, ambient(n) the harmonics' ambient, L0 and d0 the main
// directional light's colour and direction towards it; alpha = texel.a
// faded out towards the view distance as the billboards' (their shader
// states it), kept from _Cutoff up. They do not wave. GLSL ES on both devices.
Shader "Hidden/TerrainEngine/Details/Vertexlit" {
    Properties {
        _WavingTint ("Fade Color", Color) = (0.7, 0.6, 0.5, 0)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _WaveAndDistance ("Wave and distance", Vector) = (12, 3.6, 1, 1)
        _Cutoff ("Cutoff", Float) = 0.5
    }
    SubShader {
        Tags { "Queue"="Geometry+200" "IgnoreProjector"="True" "RenderType"="Grass" }
        Pass {
            Tags { "LightMode"="ForwardBase" }
            Cull Off
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
Bind "color" Color
Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying mediump vec3 v_normal;
void main ()
{
  highp vec3 toCamera = _glesVertex.xyz - _CameraPosition.xyz;
  highp float fade = clamp(2.0 * (_WaveAndDistance.w - dot(toCamera, toCamera)) * _CameraPosition.w, 0.0, 1.0);
  v_color = vec4(_glesColor.rgb, fade);
  v_uv = _glesMultiTexCoord0.xy;
  v_normal = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying mediump vec3 v_normal;
void main ()
{
  mediump vec4 texel = texture2D(_MainTex, v_uv);
  mediump float alpha = texel.a * v_color.a;
  if (alpha < _Cutoff)
    discard;
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  gl_FragData[0] = vec4(texel.rgb * v_color.rgb * (ambient + _LightColor0.rgb * ndotl), alpha);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
Bind "color" Color
Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
out lowp vec4 v_color;
out mediump vec2 v_uv;
out mediump vec3 v_normal;
void main ()
{
  highp vec3 toCamera = _glesVertex.xyz - _CameraPosition.xyz;
  highp float fade = clamp(2.0 * (_WaveAndDistance.w - dot(toCamera, toCamera)) * _CameraPosition.w, 0.0, 1.0);
  v_color = vec4(_glesColor.rgb, fade);
  v_uv = _glesMultiTexCoord0.xy;
  v_normal = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
in lowp vec4 v_color;
in mediump vec2 v_uv;
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 texel = texture(_MainTex, v_uv);
  mediump float alpha = texel.a * v_color.a;
  if (alpha < _Cutoff)
    discard;
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4(texel.rgb * v_color.rgb * (ambient + _LightColor0.rgb * ndotl), alpha);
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
