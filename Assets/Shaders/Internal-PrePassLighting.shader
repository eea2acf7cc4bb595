// The pre-pass path's light pass: each light's shape (a screen quad, a
// pyramid or a sphere) lights the pixels inside it from the depth texture
// and the base pass's normals, and adds the light into the light buffer.
// Pass 0 keeps the buffer as 2^-light, multiplied in over a white clear, so
// an 8-bit buffer holds light above 1; pass 1 (HDR buffers) adds plainly
// over a black clear. Red, green and blue hold the diffuse light, alpha the
// specular term at the shininess the base pass wrote. One variant per light
// keyword, and for a light with shadows one more: a directional light
// reads its shadows collected on the screen (SHADOWS_SCREEN), a spot light
// its map (SHADOWS_DEPTH), a point light its cube of distances over range
// (SHADOWS_CUBE); in the shadow the light keeps 1 - strength of itself,
// faded out over the last fifth of the shadow distance. The view ray comes
// from the vertex's camera-space place, or for
// quads from the normal the loop fills in. GLSL ES for both devices.
Shader "Hidden/Internal-PrePassLighting" {
Properties {
    _LightTexture0 ("", any) = "" {}
    _LightTextureB0 ("", 2D) = "" {}
    _ShadowMapTexture ("", any) = "" {}
}
SubShader {
    // The light as 2^-light, multiplied into the buffer.
    Pass {
        ZWrite Off
        Blend DstColor Zero
        Fog { Mode Off }
        Program "vp" {
SubProgram "gles " {
Keywords { "DIRECTIONAL" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = 1.0;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = 1.0;
  // The light's shadows, collected on the screen already.
  mediump float lit = texture2D(_ShadowMapTexture, uv).r;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = 1.0;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = 1.0;
  // The light's shadows, collected on the screen already.
  mediump float lit = texture(_ShadowMapTexture, uv).r;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp vec4 _LightPositionRange;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec3 fromLight = wpos - _LightPositionRange.xyz;
  highp vec4 stored = textureCube(_ShadowMapTexture, fromLight);
  highp float nearest = dot(stored, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  mediump float lit = length(fromLight) * _LightPositionRange.w * 0.97 <= nearest ? 1.0 : _LightShadowData.x;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp vec4 _LightPositionRange;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec3 fromLight = wpos - _LightPositionRange.xyz;
  highp vec4 stored = texture(_ShadowMapTexture, fromLight);
  highp float nearest = dot(stored, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  mediump float lit = length(fromLight) * _LightPositionRange.w * 0.97 <= nearest ? 1.0 : _LightShadowData.x;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(exp2(-light), exp2(-specular));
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec4 cookie = _LightMatrix0 * vec4(wpos, 1.0);
  atten *= texture2D(_LightTexture0, cookie.xy / cookie.w).w * (cookie.w < 0.0 ? 1.0 : 0.0);
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(exp2(-light), exp2(-specular));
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp mat4 _World2Shadow;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec4 cookie = _LightMatrix0 * vec4(wpos, 1.0);
  atten *= texture2D(_LightTexture0, cookie.xy / cookie.w).w * (cookie.w < 0.0 ? 1.0 : 0.0);
  highp vec4 shadow = _World2Shadow * vec4(wpos, 1.0);
  highp vec3 coord = shadow.xyz / shadow.w;
  mediump float lit = coord.z <= texture2D(_ShadowMapTexture, coord.xy).r ? 1.0 : _LightShadowData.x;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(exp2(-light), exp2(-specular));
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec4 cookie = _LightMatrix0 * vec4(wpos, 1.0);
  atten *= texture(_LightTexture0, cookie.xy / cookie.w).w * (cookie.w < 0.0 ? 1.0 : 0.0);
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(exp2(-light), exp2(-specular));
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp mat4 _World2Shadow;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec4 cookie = _LightMatrix0 * vec4(wpos, 1.0);
  atten *= texture(_LightTexture0, cookie.xy / cookie.w).w * (cookie.w < 0.0 ? 1.0 : 0.0);
  highp vec4 shadow = _World2Shadow * vec4(wpos, 1.0);
  highp vec3 coord = shadow.xyz / shadow.w;
  mediump float lit = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord));
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT_COOKIE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(wpos, 1.0)).xyz).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT_COOKIE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(wpos, 1.0)).xyz).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL_COOKIE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(wpos, 1.0)).xy).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(exp2(-light), exp2(-specular));
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL_COOKIE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(wpos, 1.0)).xy).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(exp2(-light), exp2(-specular));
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
    // HDR: the light added as it is.
    Pass {
        ZWrite Off
        Blend One One
        Fog { Mode Off }
        Program "vp" {
SubProgram "gles " {
Keywords { "DIRECTIONAL" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = 1.0;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(light, specular);
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = 1.0;
  // The light's shadows, collected on the screen already.
  mediump float lit = texture2D(_ShadowMapTexture, uv).r;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(light, specular);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = 1.0;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(light, specular);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = 1.0;
  // The light's shadows, collected on the screen already.
  mediump float lit = texture(_ShadowMapTexture, uv).r;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(light, specular);
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(light, specular);
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp vec4 _LightPositionRange;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec3 fromLight = wpos - _LightPositionRange.xyz;
  highp vec4 stored = textureCube(_ShadowMapTexture, fromLight);
  highp float nearest = dot(stored, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  mediump float lit = length(fromLight) * _LightPositionRange.w * 0.97 <= nearest ? 1.0 : _LightShadowData.x;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(light, specular);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(light, specular);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp vec4 _LightPositionRange;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec3 fromLight = wpos - _LightPositionRange.xyz;
  highp vec4 stored = texture(_ShadowMapTexture, fromLight);
  highp float nearest = dot(stored, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  mediump float lit = length(fromLight) * _LightPositionRange.w * 0.97 <= nearest ? 1.0 : _LightShadowData.x;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(light, specular);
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec4 cookie = _LightMatrix0 * vec4(wpos, 1.0);
  atten *= texture2D(_LightTexture0, cookie.xy / cookie.w).w * (cookie.w < 0.0 ? 1.0 : 0.0);
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(light, specular);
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp mat4 _World2Shadow;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec4 cookie = _LightMatrix0 * vec4(wpos, 1.0);
  atten *= texture2D(_LightTexture0, cookie.xy / cookie.w).w * (cookie.w < 0.0 ? 1.0 : 0.0);
  highp vec4 shadow = _World2Shadow * vec4(wpos, 1.0);
  highp vec3 coord = shadow.xyz / shadow.w;
  mediump float lit = coord.z <= texture2D(_ShadowMapTexture, coord.xy).r ? 1.0 : _LightShadowData.x;
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(light, specular);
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec4 cookie = _LightMatrix0 * vec4(wpos, 1.0);
  atten *= texture(_LightTexture0, cookie.xy / cookie.w).w * (cookie.w < 0.0 ? 1.0 : 0.0);
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(light, specular);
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
uniform highp mat4 _World2Shadow;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  highp vec4 cookie = _LightMatrix0 * vec4(wpos, 1.0);
  atten *= texture(_LightTexture0, cookie.xy / cookie.w).w * (cookie.w < 0.0 ? 1.0 : 0.0);
  highp vec4 shadow = _World2Shadow * vec4(wpos, 1.0);
  highp vec3 coord = shadow.xyz / shadow.w;
  mediump float lit = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord));
  atten *= min(1.0, lit + clamp(vpos.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(light, specular);
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT_COOKIE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(wpos, 1.0)).xyz).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(light, specular);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT_COOKIE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  highp vec3 toLight = _LightPos.xyz - wpos;
  mediump float atten = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w)).w;
  atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(wpos, 1.0)).xyz).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(light, specular);
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL_COOKIE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture2D(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture2D(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = texture2D(_LightTexture0, (_LightMatrix0 * vec4(wpos, 1.0)).xy).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  gl_FragData[0] = vec4(light, specular);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL_COOKIE" }
Bind "vertex" Vertex
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
  v_ray = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
in highp vec4 v_screen;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  highp float depth = texture(_CameraDepthTexture, uv).x;
  highp vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  highp vec3 vpos = ray / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 wpos = (_CameraToWorld * vec4(vpos, 1.0)).xyz;
  mediump vec4 normalShininess = texture(_CameraNormalsTexture, uv);
  mediump vec3 normal = normalize(normalShininess.xyz * 2.0 - 1.0);
  mediump vec3 toLight = -_LightDir.xyz;
  mediump float atten = texture(_LightTexture0, (_LightMatrix0 * vec4(wpos, 1.0)).xy).w;
  mediump vec3 lightDir = normalize(toLight);
  mediump float diffuse = max(0.0, dot(lightDir, normal));
  mediump vec3 halfDir = normalize(lightDir + normalize(_WorldSpaceCameraPos - wpos));
  mediump float shininess = normalShininess.w * 128.0;
  mediump float specular = shininess > 0.0 ? pow(max(0.0, dot(halfDir, normal)), shininess) * atten : 0.0;
  mediump vec3 light = _LightColor.rgb * (diffuse * atten);
  _glesFragColor = vec4(light, specular);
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
