// The shadow scene's meshes: Velto/Lit with shadows. The base pass scales
// the main directional light's N.L term by the shadow: 1 where the
// receiver's depth in the light's map is nearest, else 1 - strength
// ("_LightShadowData".x), faded in over the last fifth of the shadow
// distance. ES 3 compares in the sampler (SHADOWS_NATIVE); ES 2 compares the
// depth texture's value itself; with shadows collected on the screen first
// (SHADOWS_SCREEN) the pass reads the collected term at its pixel. The
// additive pass is Velto/Lit's, with spot lights lit as cones (the cookie
// over the light's projection times the distance ramp, as the pre-pass path
// lights them) and the same shadow term for a spot light's map
// (SHADOWS_DEPTH; outside the light's frustum nothing shadows) and a point
// light's cube (SHADOWS_CUBE: distance over range, kept in the four 8-bit
// channels). The caster pass writes depth only, pushed back by the light's
// bias, or for a point light that distance; the collector pass writes the
// shadow term (faded as the base pass fades it) for devices that resolve
// shadows in screen space, from the cascade whose range of view depths holds
// the pixel. The pre-pass passes are Velto/Lit's: there the light buffer
// holds the shadows.
Shader "Velto/LitShadowed" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "RenderType"="Opaque" }
        LOD 200
        Pass {
            Tags { "LightMode"="ForwardBase" }
            Program "vp" {
SubProgram "gles " {
Keywords { "SHADOWS_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
varying mediump vec3 v_normal;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  mediump float atten = 1.0;
  gl_FragData[0] = vec4(_Color.rgb * (ambient + _LightColor0.rgb * (2.0 * ndotl * atten)), 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
varying highp float v_depth;
uniform highp mat4 velto_MatrixV;
varying mediump vec3 v_normal;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_shadow = _World2Shadow * world;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 v_shadow;
varying highp float v_depth;
varying mediump vec3 v_normal;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  highp vec3 coord = v_shadow.xyz / v_shadow.w;
  mediump float lit = coord.z <= texture2D(_ShadowMapTexture, coord.xy).r ? 1.0 : _LightShadowData.x;
  mediump float atten = min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  gl_FragData[0] = vec4(_Color.rgb * (ambient + _LightColor0.rgb * (2.0 * ndotl * atten)), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SHADOWS_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  mediump float atten = 1.0;
  _glesFragColor = vec4(_Color.rgb * (ambient + _LightColor0.rgb * (2.0 * ndotl * atten)), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
uniform highp mat4 velto_MatrixV;
out highp vec4 v_shadow;
out highp float v_depth;
out mediump vec3 v_normal;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_shadow = _World2Shadow * world;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 v_shadow;
in highp float v_depth;
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  mediump float lit = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, v_shadow.xyz / v_shadow.w));
  mediump float atten = min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  _glesFragColor = vec4(_Color.rgb * (ambient + _LightColor0.rgb * (2.0 * ndotl * atten)), 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
uniform highp sampler2D _ShadowMapTexture;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  mediump float atten = texture2D(_ShadowMapTexture, v_screen.xy / v_screen.w * 0.5 + 0.5).r;
  gl_FragData[0] = vec4(_Color.rgb * (ambient + _LightColor0.rgb * (2.0 * ndotl * atten)), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
out highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
uniform highp sampler2D _ShadowMapTexture;
in mediump vec3 v_normal;
in highp vec4 v_screen;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump float ndotl = max(0.0, dot(n.xyz, _WorldSpaceLightPos0.xyz));
  mediump float atten = texture(_ShadowMapTexture, v_screen.xy / v_screen.w * 0.5 + 0.5).r;
  _glesFragColor = vec4(_Color.rgb * (ambient + _LightColor0.rgb * (2.0 * ndotl * atten)), 1.0);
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
            Tags { "LightMode"="ForwardAdd" "ShadowSupport"="True" }
            ZWrite Off
            Blend One One
            // Fogged towards black, so the fog colour is added once, by the base pass.
            Fog { Color (0, 0, 0, 0) }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
void main ()
{
  v_world = (_Object2World * _glesVertex).xyz;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
void main ()
{
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec3 lightCoord = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;
  mediump float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  gl_FragData[0] = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 v_world;
out mediump vec3 v_normal;
void main ()
{
  v_world = (_Object2World * _glesVertex).xyz;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
in highp vec3 v_world;
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec3 lightCoord = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;
  mediump float atten = texture(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  _glesFragColor = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
varying highp float v_depth;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_world = world.xyz;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform sampler2D _LightTextureB0;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
varying highp float v_depth;
void main ()
{
  mediump float shadowed = 1.0;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(v_world, 1.0);
  // The cone: the cookie over the light's projection, in front of the light only.
  mediump float cone = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a * (lightCoord.w > 0.0 ? 1.0 : 0.0);
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a * cone * shadowed;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  gl_FragData[0] = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SPOT" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
out highp vec3 v_world;
out mediump vec3 v_normal;
out highp float v_depth;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_world = world.xyz;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform sampler2D _LightTextureB0;
in highp vec3 v_world;
in mediump vec3 v_normal;
in highp float v_depth;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump float shadowed = 1.0;
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(v_world, 1.0);
  // The cone: the cookie over the light's projection, in front of the light only.
  mediump float cone = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a * (lightCoord.w > 0.0 ? 1.0 : 0.0);
  mediump float atten = texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a * cone * shadowed;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  _glesFragColor = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
varying highp float v_depth;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_world = world.xyz;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _World2Shadow;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
varying highp float v_depth;
void main ()
{
  highp vec4 shadow = _World2Shadow * vec4(v_world, 1.0);
  highp vec3 coord = shadow.xyz / shadow.w;
  // Nothing was drawn into the map outside the light's frustum.
  bool inside = shadow.w > 0.0 && all(greaterThanEqual(coord.xy, vec2(0.0))) && all(lessThanEqual(coord.xy, vec2(1.0)));
  highp float nearest = texture2D(_ShadowMapTexture, coord.xy).r;
  mediump float lit = !inside || coord.z <= nearest ? 1.0 : _LightShadowData.x;
  mediump float shadowed = min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(v_world, 1.0);
  // The cone: the cookie over the light's projection, in front of the light only.
  mediump float cone = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a * (lightCoord.w > 0.0 ? 1.0 : 0.0);
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a * cone * shadowed;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  gl_FragData[0] = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
out highp vec3 v_world;
out mediump vec3 v_normal;
out highp float v_depth;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_world = world.xyz;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _World2Shadow;
uniform highp sampler2DShadow _ShadowMapTexture;
in highp vec3 v_world;
in mediump vec3 v_normal;
in highp float v_depth;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 shadow = _World2Shadow * vec4(v_world, 1.0);
  highp vec3 coord = shadow.xyz / shadow.w;
  // Nothing was drawn into the map outside the light's frustum.
  bool inside = shadow.w > 0.0 && all(greaterThanEqual(coord.xy, vec2(0.0))) && all(lessThanEqual(coord.xy, vec2(1.0)));
  mediump float compared = texture(_ShadowMapTexture, coord);
  mediump float lit = inside ? mix(_LightShadowData.x, 1.0, compared) : 1.0;
  mediump float shadowed = min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec4 lightCoord = _LightMatrix0 * vec4(v_world, 1.0);
  // The cone: the cookie over the light's projection, in front of the light only.
  mediump float cone = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a * (lightCoord.w > 0.0 ? 1.0 : 0.0);
  mediump float atten = texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz))).a * cone * shadowed;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  _glesFragColor = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
varying highp float v_depth;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_world = world.xyz;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
varying highp float v_depth;
void main ()
{
  highp vec4 shadow = _World2Shadow * vec4(v_world, 1.0);
  highp vec3 coord = shadow.xyz / shadow.w;
  // Nothing was drawn into the map outside the light's frustum.
  bool inside = shadow.w > 0.0 && all(greaterThanEqual(coord.xy, vec2(0.0))) && all(lessThanEqual(coord.xy, vec2(1.0)));
  highp float nearest = texture2D(_ShadowMapTexture, coord.xy).r;
  mediump float lit = !inside || coord.z <= nearest ? 1.0 : _LightShadowData.x;
  mediump float shadowed = min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec3 lightCoord = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;
  mediump float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a * shadowed;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  gl_FragData[0] = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
out highp vec3 v_world;
out mediump vec3 v_normal;
out highp float v_depth;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_world = world.xyz;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform highp sampler2DShadow _ShadowMapTexture;
in highp vec3 v_world;
in mediump vec3 v_normal;
in highp float v_depth;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 shadow = _World2Shadow * vec4(v_world, 1.0);
  highp vec3 coord = shadow.xyz / shadow.w;
  // Nothing was drawn into the map outside the light's frustum.
  bool inside = shadow.w > 0.0 && all(greaterThanEqual(coord.xy, vec2(0.0))) && all(lessThanEqual(coord.xy, vec2(1.0)));
  mediump float compared = texture(_ShadowMapTexture, coord);
  mediump float lit = inside ? mix(_LightShadowData.x, 1.0, compared) : 1.0;
  mediump float shadowed = min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec3 lightCoord = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;
  mediump float atten = texture(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a * shadowed;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  _glesFragColor = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
varying highp float v_depth;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_world = world.xyz;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform highp samplerCube _ShadowMapTexture;
varying highp vec3 v_world;
varying mediump vec3 v_normal;
varying highp float v_depth;
void main ()
{
  highp vec3 fromLight = v_world - _LightPositionRange.xyz;
  highp vec4 stored = textureCube(_ShadowMapTexture, fromLight);
  highp float nearest = dot(stored, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  // A little short of the receiver, so a surface does not shadow itself.
  mediump float lit = length(fromLight) * _LightPositionRange.w * 0.97 <= nearest ? 1.0 : _LightShadowData.x;
  mediump float shadowed = min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec3 lightCoord = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;
  mediump float atten = texture2D(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a * shadowed;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  gl_FragData[0] = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
out highp vec3 v_world;
out mediump vec3 v_normal;
out highp float v_depth;
void main ()
{
  highp vec4 world = _Object2World * _glesVertex;
  v_world = world.xyz;
  v_depth = -(velto_MatrixV * world).z;
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform highp samplerCube _ShadowMapTexture;
in highp vec3 v_world;
in mediump vec3 v_normal;
in highp float v_depth;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec3 fromLight = v_world - _LightPositionRange.xyz;
  highp vec4 stored = texture(_ShadowMapTexture, fromLight);
  highp float nearest = dot(stored, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  // A little short of the receiver, so a surface does not shadow itself.
  mediump float lit = length(fromLight) * _LightPositionRange.w * 0.97 <= nearest ? 1.0 : _LightShadowData.x;
  mediump float shadowed = min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  highp vec3 toLight = _WorldSpaceLightPos0.xyz - v_world * _WorldSpaceLightPos0.w;
  highp vec3 lightCoord = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;
  mediump float atten = texture(_LightTexture0, vec2(dot(lightCoord, lightCoord))).a * shadowed;
  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(toLight)));
  _glesFragColor = vec4(_Color.rgb * _LightColor0.rgb * (2.0 * ndotl * atten), 1.0);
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
            Tags { "LightMode"="ShadowCaster" }
            Fog { Mode Off }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 velto_LightShadowBias;
void main ()
{
  highp vec4 position = glstate_matrix_mvp * _glesVertex;
  position.z += velto_LightShadowBias.x * position.w;
  gl_Position = position;
}
#endif
#ifdef FRAGMENT
void main ()
{
  gl_FragData[0] = vec4(0.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 velto_LightShadowBias;
void main ()
{
  highp vec4 position = glstate_matrix_mvp * _glesVertex;
  position.z += velto_LightShadowBias.x * position.w;
  gl_Position = position;
}
#endif
#ifdef FRAGMENT
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4(0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_CUBE" }
Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 v_world;
void main ()
{
  v_world = (_Object2World * _glesVertex).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 v_world;
void main ()
{
  // Distance over range, spread over the four 8-bit channels.
  highp float distance = min(length(v_world - _LightPositionRange.xyz) * _LightPositionRange.w, 0.999);
  highp vec4 encoded = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
  encoded -= encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
  gl_FragData[0] = encoded;
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SHADOWS_CUBE" }
Bind "vertex" Vertex
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 v_world;
void main ()
{
  v_world = (_Object2World * _glesVertex).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
in highp vec3 v_world;
layout(location = 0) out highp vec4 _glesFragColor;
void main ()
{
  // Distance over range, spread over the four 8-bit channels.
  highp float distance = min(length(v_world - _LightPositionRange.xyz) * _LightPositionRange.w, 0.999);
  highp vec4 encoded = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
  encoded -= encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
  _glesFragColor = encoded;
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
            Tags { "LightMode"="ShadowCollector" }
            Fog { Mode Off }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
varying highp vec4 v_world;
varying highp float v_depth;
void main ()
{
  v_world = _Object2World * _glesVertex;
  v_depth = -(velto_MatrixV * v_world).z;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
varying highp vec4 v_world;
varying highp float v_depth;
void main ()
{
  // The cascade whose view depth range holds the pixel; past the last one nothing shadows.
  highp vec4 inside = vec4(greaterThanEqual(vec4(v_depth), _LightSplitsNear)) * vec4(lessThan(vec4(v_depth), _LightSplitsFar));
  highp vec4 shadow = (_World2Shadow * v_world) * inside.x + (_World2Shadow1 * v_world) * inside.y +
                      (_World2Shadow2 * v_world) * inside.z + (_World2Shadow3 * v_world) * inside.w;
  highp vec3 coord = shadow.xyz / max(shadow.w, 1e-6);
  mediump float lit = shadow.w <= 0.0 || coord.z <= texture2D(_ShadowMapTexture, coord.xy).r ? 1.0 : _LightShadowData.x;
  gl_FragData[0] = vec4(min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0)));
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 velto_MatrixV;
out highp vec4 v_world;
out highp float v_depth;
void main ()
{
  v_world = _Object2World * _glesVertex;
  v_depth = -(velto_MatrixV * v_world).z;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
in highp vec4 v_world;
in highp float v_depth;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  // The cascade whose view depth range holds the pixel; past the last one nothing shadows.
  highp vec4 inside = vec4(greaterThanEqual(vec4(v_depth), _LightSplitsNear)) * vec4(lessThan(vec4(v_depth), _LightSplitsFar));
  highp vec4 shadow = (_World2Shadow * v_world) * inside.x + (_World2Shadow1 * v_world) * inside.y +
                      (_World2Shadow2 * v_world) * inside.z + (_World2Shadow3 * v_world) * inside.w;
  mediump float lit = shadow.w <= 0.0 ? 1.0 : mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, shadow.xyz / shadow.w));
  _glesFragColor = vec4(min(1.0, lit + clamp(v_depth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0)));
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
            Tags { "LightMode"="PrePassBase" }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying mediump vec3 v_normal;
void main ()
{
  gl_FragData[0] = vec4(normalize(v_normal) * 0.5 + 0.5, 0.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
in mediump vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4(normalize(v_normal) * 0.5 + 0.5, 0.0);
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
        // ... then the colour times the ambient and the light buffer (kept as 2^-light
        // unless the camera renders HDR).
        Pass {
            Tags { "LightMode"="PrePassFinal" }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _LightBuffer;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump vec4 light = texture2D(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
  light.rgb = -log2(max(light.rgb, vec3(0.0001)));
  gl_FragData[0] = vec4(_Color.rgb * (ambient + light.rgb), 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "HDR_LIGHT_PREPASS_ON" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _LightBuffer;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
varying mediump vec3 v_normal;
varying highp vec4 v_screen;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump vec4 light = texture2D(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
  gl_FragData[0] = vec4(_Color.rgb * (ambient + light.rgb), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
out highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _LightBuffer;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
in mediump vec3 v_normal;
in highp vec4 v_screen;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump vec4 light = texture(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
  light.rgb = -log2(max(light.rgb, vec3(0.0001)));
  _glesFragColor = vec4(_Color.rgb * (ambient + light.rgb), 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "HDR_LIGHT_PREPASS_ON" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 v_normal;
out highp vec4 v_screen;
void main ()
{
  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform mediump sampler2D _LightBuffer;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
uniform lowp vec4 _Color;
in mediump vec3 v_normal;
in highp vec4 v_screen;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 n = vec4(normalize(v_normal), 1.0);
  mediump vec3 ambient = vec3(dot(velto_SHAr, n), dot(velto_SHAg, n), dot(velto_SHAb, n));
  mediump vec4 light = texture(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
  _glesFragColor = vec4(_Color.rgb * (ambient + light.rgb), 1.0);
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
    SubShader {
        Tags { "RenderType"="Opaque" }
        LOD 200
        Pass {
            Tags { "LightMode"="Vertex" }
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary double, texture * primary }
        }
    }
    Fallback Off
}
