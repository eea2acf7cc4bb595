using VeltoEngine;

namespace GLQuadCheck
{
    /// The game's immediate-mode quad, drawn after the camera renders: a
    /// material's SetPass, Color, PushMatrix, LoadOrtho, Begin(7), four
    /// Vertex3, End and PopMatrix. The quad covers the left QuadRight of the
    /// screen in QuadColour; gl_quad_check.py reads both constants. Once
    /// drawn, a block inside the quad is read back into a texture.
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
                // Inside the quad, from the screen into a texture the script reads.
                Texture2D readBack = new Texture2D(8, 8, TextureFormat.RGB24, false);
                readBack.ReadPixels(new Rect(20, 30, 8, 8), 0, 0, false);
                Color32 pixel = readBack.GetPixel(3, 5);
                Debug.Log("GLQuad: read back (" + pixel.r + ", " + pixel.g + ", " + pixel.b + ")");
            }
        }
    }
}
