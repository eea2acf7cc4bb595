// The pre-pass path's screen-space shadows of a directional light: each
// pixel's view position from the camera's depth texture along the view ray
// the full-screen quad carries in its normals (to the far plane), into world
// space and the light's map; the shadow term, faded towards the shadow
// distance, goes to every channel (white: lit). GLSL ES for both devices.
Shader "Hidden/Internal-PrePassCollectShadows" {
SubShader {
    Pass {
        ZWrite Off ZTest Always Cull Off
        Fog { Mode Off }
        Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  v_ray = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _LightShadowData;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
void main ()
{
  highp float depth = texture2D(_CameraDepthTexture, v_uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 view = vec4(v_ray * linear01, 1.0);
  highp vec4 world = _CameraToWorld * view;
  highp vec4 shadow = _World2Shadow * world;
  highp vec3 coord = shadow.xyz / shadow.w;
  mediump float lit = (coord.z <= texture2D(_ShadowMapTexture, coord.xy).r ? 1.0 : _LightShadowData.x);
  mediump float fade = clamp(-view.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
  gl_FragData[0] = vec4(min(1.0, lit + fade));
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 v_uv;
out highp vec3 v_ray;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  v_ray = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _LightShadowData;
in highp vec2 v_uv;
in highp vec3 v_ray;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp float depth = texture(_CameraDepthTexture, v_uv).r;
  highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 view = vec4(v_ray * linear01, 1.0);
  highp vec4 world = _CameraToWorld * view;
  highp vec4 shadow = _World2Shadow * world;
  highp vec3 coord = shadow.xyz / shadow.w;
  mediump float lit = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord));
  mediump float fade = clamp(-view.z * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
  _glesFragColor = vec4(min(1.0, lit + fade));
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
