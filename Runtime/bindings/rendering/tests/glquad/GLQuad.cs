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

        Material material;
        bool reported;

        void Start()
        {
            material = new Material(ScriptChecks.CheckShaders.Tinted);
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
