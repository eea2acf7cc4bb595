// A near tree's leaves:
// its kind's mesh under the tree's world matrix, which scales it by the
// tree, turns it by the wind's bend about the root and presses it towards
// the plane through the root facing the camera as the tree nears its
// billboard (the tree renderer folds all three into the matrix, so trees
// of one kind and colour batch):
//   a pixel whose _MainTex alpha times _Color's is below _Cutoff is left out;
//   colour = _Color.rgb * _MainTex.rgb, opaque.
// The billboard images draw the leaves with this shader too. GLSL ES on
// both devices.
Shader "Nature/Tree Leaves" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Range(0, 1)) = 0.5
    }
    SubShader {
        Tags { "Queue"="AlphaTest" "RenderType"="TreeTransparentCutout" }
        Pass {
            Cull Off
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying mediump vec2 v_uv;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump float _Cutoff;
varying mediump vec2 v_uv;
void main ()
{
  mediump vec4 leaf = texture2D(_MainTex, v_uv);
  if (leaf.a * _Color.a < _Cutoff)
    discard;
  gl_FragData[0] = vec4(_Color.rgb * leaf.rgb, 1.0);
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
out mediump vec2 v_uv;
void main ()
{
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump float _Cutoff;
in mediump vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  mediump vec4 leaf = texture(_MainTex, v_uv);
  if (leaf.a * _Color.a < _Cutoff)
    discard;
  _glesFragColor = vec4(_Color.rgb * leaf.rgb, 1.0);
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
    Dependency "BillboardShader" = "Nature/Tree Leaves"
    Fallback Off
}
