// A sky of one flat colour on each side of the cube around the eye (+z, -z,
// +x, -x, +y, -y), drawn in one pass: the sky's cube carries each side's
// outward normal, and each fragment takes its side's colour straight from
// the material, chosen by the interpolated normal (a colour interpolated
// across the side would be rounded differently than a side drawn in one
// colour). Unfogged: the sky stands behind the fog. GLSL ES for both devices.
Shader "Velto/Sky Six Colours" {
    Properties {
        _FrontColor ("Front (+z)", Color) = (0.5, 0.5, 0.5, 1)
        _BackColor ("Back (-z)", Color) = (0.5, 0.5, 0.5, 1)
        _RightColor ("Right (+x)", Color) = (0.5, 0.5, 0.5, 1)
        _LeftColor ("Left (-x)", Color) = (0.5, 0.5, 0.5, 1)
        _UpColor ("Up (+y)", Color) = (0.5, 0.5, 0.5, 1)
        _DownColor ("Down (-y)", Color) = (0.5, 0.5, 0.5, 1)
    }
    SubShader {
        Tags { "Queue"="Background" "RenderType"="Background" }
        Pass {
            Cull Off ZWrite Off Fog { Mode Off }
            Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "normal" Normal
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_FrontColor]
Vector 5 [_BackColor]
Vector 6 [_RightColor]
Vector 7 [_LeftColor]
Vector 8 [_UpColor]
Vector 9 [_DownColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 v_normal;
void main ()
{
  v_normal = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform vec4 _FrontColor;
uniform vec4 _BackColor;
uniform vec4 _RightColor;
uniform vec4 _LeftColor;
uniform vec4 _UpColor;
uniform vec4 _DownColor;
varying vec3 v_normal;
void main ()
{
  vec3 n = v_normal;
  gl_FragColor = n.z > 0.5 ? _FrontColor : n.z < -0.5 ? _BackColor : n.x > 0.5 ? _RightColor
      : n.x < -0.5 ? _LeftColor : n.y > 0.5 ? _UpColor : _DownColor;
}
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "normal" Normal
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_FrontColor]
Vector 5 [_BackColor]
Vector 6 [_RightColor]
Vector 7 [_LeftColor]
Vector 8 [_UpColor]
Vector 9 [_DownColor]
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 v_normal;
void main ()
{
  v_normal = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform vec4 _FrontColor;
uniform vec4 _BackColor;
uniform vec4 _RightColor;
uniform vec4 _LeftColor;
uniform vec4 _UpColor;
uniform vec4 _DownColor;
in vec3 v_normal;
out vec4 _glesFragColor;
void main ()
{
  vec3 n = v_normal;
  _glesFragColor = n.z > 0.5 ? _FrontColor : n.z < -0.5 ? _BackColor : n.x > 0.5 ? _RightColor
      : n.x < -0.5 ? _LeftColor : n.y > 0.5 ? _UpColor : _DownColor;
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
