// The camera's depth texture: opaque objects by their "RenderType", drawn
// into a depth render texture. Only the depth buffer is kept, so the colour
// written is a constant. GLSL ES for both devices.
Shader "Hidden/Camera-DepthTexture" {
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Fog { Mode Off }
        Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Matrix 0 [glstate_matrix_mvp]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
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
Matrix 0 [glstate_matrix_mvp]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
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
