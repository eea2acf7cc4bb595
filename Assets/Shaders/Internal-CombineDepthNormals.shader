// The pre-pass path's depth-normals texture, made from what the loop drew
// already: the depth texture gives the view depth over the far plane, the
// normals texture the world normal, turned into view space. The encoding is
// the depth-normals shader's: red and green the normal's stereographic
// projection, blue and alpha the depth over two bytes. Blitted over the
// whole target without a source. GLSL ES for both devices.
Shader "Hidden/Internal-CombineDepthNormals" {
SubShader {
    Pass {
        ZTest Always Cull Off ZWrite Off
        Fog { Mode Off }
        Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _ZBufferParams;
varying highp vec2 v_uv;
void main ()
{
  highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, v_uv).x + _ZBufferParams.y);
  highp vec3 world = texture2D(_CameraNormalsTexture, v_uv).xyz * 2.0 - 1.0;
  highp vec3 n = normalize(mat3(_WorldToCamera) * world) * vec3(1.0, 1.0, -1.0);
  highp vec2 enc = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
  highp vec2 encDepth = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.9999));
  encDepth.x -= encDepth.y / 255.0;
  gl_FragData[0] = vec4(enc, encDepth);
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 v_uv;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _ZBufferParams;
in highp vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, v_uv).x + _ZBufferParams.y);
  highp vec3 world = texture(_CameraNormalsTexture, v_uv).xyz * 2.0 - 1.0;
  highp vec3 n = normalize(mat3(_WorldToCamera) * world) * vec3(1.0, 1.0, -1.0);
  highp vec2 enc = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
  highp vec2 encDepth = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.9999));
  encDepth.x -= encDepth.y / 255.0;
  _glesFragColor = vec4(enc, encDepth);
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
