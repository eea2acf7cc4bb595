// A near tree's bark:
// its kind's mesh under the tree's world matrix, which scales it by the
// tree, turns it by the wind's bend about the root and presses it towards
// the plane through the root facing the camera as the tree nears its
// billboard (the tree renderer folds all three into the matrix, so trees
// of one kind and colour batch):
//   colour = _Color.rgb * _MainTex.rgb, opaque.
// The billboard images draw the bark with this shader too, at the origin
// unscaled. GLSL ES on both devices.
Shader "Nature/Tree Bark" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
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
