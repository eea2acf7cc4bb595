namespace ScriptChecks
{
    /// The shader the screenshot checks' scripts draw with: the vertex
    /// colour times _Color times _Scale (both white unless set), on both
    /// device levels. script_scene.py copies this file beside each script.
    public static class CheckShaders
    {
        public const string Tinted = @"Shader ""ScriptChecks/Tinted"" {
    Properties {
        _Color (""Tint"", Color) = (1, 1, 1, 1)
        _Scale (""Scale"", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Pass {
            Cull Off
            Lighting Off
            Program ""vp"" {
SubProgram ""gles "" {
Bind ""vertex"" Vertex
Bind ""color"" Color
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_Color]
Vector 5 [_Scale]
""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
uniform lowp vec4 _Scale;
varying lowp vec4 v_color;
void main ()
{
  v_color = _glesColor * _Color * _Scale;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 v_color;
void main ()
{
  gl_FragData[0] = v_color;
}
#endif
""
}
SubProgram ""gles3 "" {
Bind ""vertex"" Vertex
Bind ""color"" Color
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_Color]
Vector 5 [_Scale]
""!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
uniform lowp vec4 _Scale;
out lowp vec4 v_color;
void main ()
{
  v_color = _glesColor * _Color * _Scale;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
in lowp vec4 v_color;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = v_color;
}
#endif
""
}
            }
        }
    }
}";
    }
}
