// The terrain's first splat pass: four layers blended by the control
// texture's channels (layer i's texture read at the terrain coordinate times
// its _Splati_ST scale plus offset), lit per pixel from the interpolated
// vertex normal n:
//   colour = (r Splat0 + g Splat1 + b Splat2 + a Splat3) (ambient(n) + L0 max(0, n . d0))
// where ambient(n) is the harmonics' ambient at n and L0, d0 the main
// directional light's colour and direction towards it. Each further
// directional light adds the add pass's light pass: blend Li max(0, n . di).
// Patches past the base-map distance draw with the blended base map
// instead. GLSL ES on both devices.
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Splat3 ("Layer 3 (A)", 2D) = "white" {}
        _Splat2 ("Layer 2 (B)", 2D) = "white" {}
        _Splat1 ("Layer 1 (G)", 2D) = "white" {}
        _Splat0 ("Layer 0 (R)", 2D) = "white" {}
        _MainTex ("BaseMap (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "SplatCount"="4" "Queue"="Geometry-100" "RenderType"="Opaque" }
        Pass {
            Name "FORWARD"
            Tags { "LightMode"="ForwardBase" }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
varying highp vec2 v_control;
varying highp vec4 v_splat01;
varying highp vec4 v_splat23;
varying mediump vec3 v_normal;
void main ()
{
  highp vec2 uv = _glesMultiTexCoord0.xy;
  v_control = uv;
  v_splat01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
  v_splat23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
varying highp vec2 v_control;
varying highp vec4 v_splat01;
varying highp vec4 v_splat23;
varying mediump vec3 v_normal;
void main ()
{
  mediump vec4 weights = texture2D(_Control, v_control);
  mediump vec3 albedo = weights.r * texture2D(_Splat0, v_splat01.xy).rgb + weights.g * texture2D(_Splat1, v_splat01.zw).rgb
    + weights.b * texture2D(_Splat2, v_splat23.xy).rgb + weights.a * texture2D(_Splat3, v_splat23.zw).rgb;
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  gl_FragData[0] = vec4(albedo * (ambient + _LightColor0.rgb * ndotl), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
out highp vec2 v_control;
out highp vec4 v_splat01;
out highp vec4 v_splat23;
out mediump vec3 v_normal;
void main ()
{
  highp vec2 uv = _glesMultiTexCoord0.xy;
  v_control = uv;
  v_splat01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
  v_splat23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
in highp vec2 v_control;
in highp vec4 v_splat01;
in highp vec4 v_splat23;
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 weights = texture(_Control, v_control);
  mediump vec3 albedo = weights.r * texture(_Splat0, v_splat01.xy).rgb + weights.g * texture(_Splat1, v_splat01.zw).rgb
    + weights.b * texture(_Splat2, v_splat23.xy).rgb + weights.a * texture(_Splat3, v_splat23.zw).rgb;
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  _glesFragColor = vec4(albedo * (ambient + _LightColor0.rgb * ndotl), 1.0);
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
        UsePass "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass/FORWARDADD"
    }
    Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
    Dependency "BaseMapShader" = "Diffuse"
    Fallback Off
}
