// A near tree's bark:
// its kind's mesh at the tree's root, scaled by the tree (_Scale), turned by
// the wind's bend (_TerrainEngineBendTree, a rotation about the root) and
// pressed towards the plane through the root facing the camera as the tree
// nears its billboard:
//   p = Bend (vertex * _Scale.xyz)
//   p = p - n (n . p + w) (1 - _SquashAmount)   with (n, w) = _SquashPlaneNormal
//   colour = _Color.rgb * _MainTex.rgb, opaque.
// The billboard images draw the bark with this shader too (its bend the
// identity, no scale or squash). GLSL ES on both devices.
Shader "Nature/Tree Bark" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
        _SquashAmount ("Squash", Float) = 1
    }
    SubShader {
        Tags { "RenderType"="TreeOpaque" }
        Pass {
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
varying mediump vec2 v_uv;
void main ()
{
  highp vec3 p = (_TerrainEngineBendTree * vec4(_glesVertex.xyz * _Scale.xyz, 1.0)).xyz;
  highp float d = dot(_SquashPlaneNormal.xyz, p) + _SquashPlaneNormal.w;
  p -= _SquashPlaneNormal.xyz * d * (1.0 - _SquashAmount);
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
varying mediump vec2 v_uv;
void main ()
{
  gl_FragData[0] = vec4(_Color.rgb * texture2D(_MainTex, v_uv).rgb, 1.0);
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
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
out mediump vec2 v_uv;
void main ()
{
  highp vec3 p = (_TerrainEngineBendTree * vec4(_glesVertex.xyz * _Scale.xyz, 1.0)).xyz;
  highp float d = dot(_SquashPlaneNormal.xyz, p) + _SquashPlaneNormal.w;
  p -= _SquashPlaneNormal.xyz * d * (1.0 - _SquashAmount);
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * vec4(p, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
in mediump vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4(_Color.rgb * texture(_MainTex, v_uv).rgb, 1.0);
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
    Dependency "BillboardShader" = "Nature/Tree Bark"
    Fallback Off
}
