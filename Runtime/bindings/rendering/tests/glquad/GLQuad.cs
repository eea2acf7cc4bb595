using VeltoEngine;

namespace GLQuadCheck
{
    /// The game's immediate-mode quad, drawn after the camera renders: a
    /// material's SetPass, Color, PushMatrix, LoadOrtho, Begin(7), four
    /// Vertex3, End and PopMatrix. The quad covers the left QuadRight of the
    /// screen in QuadColour; gl_quad_check.py reads both constants.
    public class GLQuad : MonoBehaviour
    {
        public const float QuadRight = 0.5f;
        public static readonly Color QuadColour = new Color(0.9f, 0.3f, 0.1f, 1f);

        const string ShaderText = @"Shader ""GLQuadCheck/VertexColour"" {
    SubShader {
        Pass {
            Cull Off
            ZTest Always
            ZWrite Off
            Lighting Off
            Program ""vp"" {
SubProgram ""gles "" {
Bind ""vertex"" Vertex
Bind ""color"" Color
Matrix 0 [glstate_matrix_mvp]
""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 v_color;
void main ()
{
  v_color = _glesColor;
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
""!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 v_color;
void main ()
{
  v_color = _glesColor;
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

        Material material;
        bool reported;

        void Start()
        {
            material = new Material(ShaderText);
        }

        void OnPostRender()
        {
            material.SetPass(0);
            GL.Color(QuadColour);
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.Begin(GL.QUADS);
            GL.Vertex3(0f, 0f, -1f);
            GL.Vertex3(0f, 1f, -1f);
            GL.Vertex3(QuadRight, 1f, -1f);
            GL.Vertex3(QuadRight, 0f, -1f);
            GL.End();
            GL.PopMatrix();
            if (!reported)
            {
                reported = true;
                Debug.Log("GLQuad: drawn after the camera, passes " + material.passCount);
            }
        }
    }
}
