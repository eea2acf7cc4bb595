// The rider's skin: GLSL ES for both devices, each variant once per
// device, keyed by the light, lightmap, shadow and rim keywords. The program
// texts hold both stages, split on VERTEX and FRAGMENT.
Shader "Velto/Rider Skin" {
Properties {
    _Color ("Main Color", Color) = (1, 1, 1, 1)
    _RimColor ("Rim Color", Color) = (0.26, 0.19, 0.16, 0)
    _MainTex ("Base (RGB) Rim (A)", 2D) = "white" {}
}
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    LOD 200
    Pass {
        Name "FORWARD"
        Tags { "LightMode"="ForwardBase" }
        ZWrite On
        Cull Back
        Program "vp" {
SubProgram "gles " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert);
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light;
  result.w = albedo.w;
  gl_FragData[0] = result;
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
out mediump vec2 v_uv;
out lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert);
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
in mediump vec2 v_uv;
in lowp vec3 v_light;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light;
  result.w = albedo.w;
  _glesFragColor = result;
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "LIGHTMAP_ON" "SHADOWS_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert) * 0.5;
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light * 2.0;
  result.w = albedo.w;
  gl_FragData[0] = result;
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "LIGHTMAP_ON" "SHADOWS_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
out mediump vec2 v_uv;
out lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert) * 0.5;
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
in mediump vec2 v_uv;
in lowp vec3 v_light;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light * 2.0;
  result.w = albedo.w;
  _glesFragColor = result;
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert) * 0.75;
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light;
  result.w = albedo.w;
  gl_FragData[0] = result;
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
out mediump vec2 v_uv;
out lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert) * 0.75;
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
in mediump vec2 v_uv;
in lowp vec3 v_light;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light;
  result.w = albedo.w;
  _glesFragColor = result;
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_OFF" "RIDER_RIM_ON" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert);
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light + _RimColor.xyz * (1.0 - albedo.w);
  result.w = albedo.w;
  gl_FragData[0] = result;
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_OFF" "RIDER_RIM_ON" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
out mediump vec2 v_uv;
out lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert);
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
in mediump vec2 v_uv;
in lowp vec3 v_light;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light + _RimColor.xyz * (1.0 - albedo.w);
  result.w = albedo.w;
  _glesFragColor = result;
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" "LIGHTMAP_OFF" "SHADOWS_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert) * 0.8;
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light;
  result.w = albedo.w;
  gl_FragData[0] = result;
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" "LIGHTMAP_OFF" "SHADOWS_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
out mediump vec2 v_uv;
out lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert) * 0.8;
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
in mediump vec2 v_uv;
in lowp vec3 v_light;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light;
  result.w = albedo.w;
  _glesFragColor = result;
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" "LIGHTMAP_OFF" "SHADOWS_OFF" "RIDER_RIM_ON" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert) * 0.8;
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
varying mediump vec2 v_uv;
varying lowp vec3 v_light;
void main ()
{
  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light + _RimColor.xyz * (1.0 - albedo.w);
  result.w = albedo.w;
  gl_FragData[0] = result;
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" "LIGHTMAP_OFF" "SHADOWS_OFF" "RIDER_RIM_ON" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World]
Vector 8 [glstate_lightmodel_ambient]
Vector 9 [_WorldSpaceLightPos0]
Vector 10 [_MainTex_ST]
Vector 11 [_Color]
Vector 12 [_RimColor]
SetTexture 0 [_MainTex] 2D 0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _WorldSpaceLightPos0;
out mediump vec2 v_uv;
out lowp vec3 v_light;
void main ()
{
  highp vec3 worldNormal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  lowp float lambert = max(0.0, dot(worldNormal, _WorldSpaceLightPos0.xyz));
  v_light = glstate_lightmodel_ambient.xyz * 2.0 + vec3(lambert) * 0.8;
  v_uv = (_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _RimColor;
in mediump vec2 v_uv;
in lowp vec3 v_light;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 albedo = texture(_MainTex, v_uv) * _Color;
  lowp vec4 result;
  result.xyz = albedo.xyz * v_light + _RimColor.xyz * (1.0 - albedo.w);
  result.w = albedo.w;
  _glesFragColor = result;
}
#endif
"
}
        }
        Program "fp" {
SubProgram "gles " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_OFF" }
"!!GLES"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_OFF" }
"!!GLES3"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "LIGHTMAP_ON" "SHADOWS_OFF" }
"!!GLES"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "LIGHTMAP_ON" "SHADOWS_OFF" }
"!!GLES3"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" }
"!!GLES"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_SCREEN" }
"!!GLES3"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_OFF" "RIDER_RIM_ON" }
"!!GLES"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" "SHADOWS_OFF" "RIDER_RIM_ON" }
"!!GLES3"
}
SubProgram "gles " {
Keywords { "POINT" "LIGHTMAP_OFF" "SHADOWS_OFF" }
"!!GLES"
}
SubProgram "gles3 " {
Keywords { "POINT" "LIGHTMAP_OFF" "SHADOWS_OFF" }
"!!GLES3"
}
SubProgram "gles " {
Keywords { "POINT" "LIGHTMAP_OFF" "SHADOWS_OFF" "RIDER_RIM_ON" }
"!!GLES"
}
SubProgram "gles3 " {
Keywords { "POINT" "LIGHTMAP_OFF" "SHADOWS_OFF" "RIDER_RIM_ON" }
"!!GLES3"
}
        }
    }
    UsePass "Velto/Terrain Shadow/CASTER"
}
Fallback "Velto/Vertex Lit"
}
