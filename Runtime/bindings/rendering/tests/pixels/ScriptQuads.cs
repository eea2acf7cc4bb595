using VeltoEngine;

namespace PixelCheck
{
    /// Builds two quads from script for the pixel check: a mesh of
    /// vertices, colors32, uv and triangles, drawn with a material made from
    /// shader text. The first quad's colour comes from the material (one
    /// property set by name, one by ID); the second, sharing the material,
    /// overrides the colour through a property block. Below them a line
    /// renderer draws a band through two points with one colour, set through
    /// the line's own calls. The constants here are the ones
    /// script_pixels_check.py projects.
    public class ScriptQuads : MonoBehaviour
    {
        public const int Layer = 30;
        public const float HalfSize = 1.5f;
        public static readonly Vector3 FirstCentre = new Vector3(-2f, 0.5f, 0f);
        public static readonly Vector3 SecondCentre = new Vector3(2f, -1f, 1f);
        public static readonly Vector3 LineStart = new Vector3(-3f, -3.25f, 0f);
        public static readonly Vector3 LineEnd = new Vector3(3f, -3.25f, 0f);
        public const float LineWidth = 0.5f;
        public static readonly Color LineColour = new Color(1f, 0.2f, 0.8f, 1f);

        static Mesh Quad(string name)
        {
            Mesh mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = new Vector3[] {
                new Vector3(-HalfSize, -HalfSize, 0f), new Vector3(HalfSize, -HalfSize, 0f),
                new Vector3(HalfSize, HalfSize, 0f), new Vector3(-HalfSize, HalfSize, 0f) };
            Color32 white = new Color32(255, 255, 255, 255);
            mesh.colors32 = new Color32[] { white, white, white, white };
            mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            mesh.RecalculateBounds();
            return mesh;
        }

        static Renderer Place(string name, Vector3 centre, Mesh mesh, Material material)
        {
            GameObject quad = new GameObject(name);
            quad.layer = Layer;
            quad.transform.position = centre;
            quad.AddComponent<MeshFilter>().sharedMesh = mesh;
            MeshRenderer renderer = quad.AddComponent<MeshRenderer>();
            renderer.sharedMaterial = material;
            return renderer;
        }

        void Start()
        {
            Material material = new Material(ScriptChecks.CheckShaders.Tinted);
            material.SetColor("_Color", new Color(1f, 0.6f, 0.2f, 1f));
            material.SetColor(Shader.PropertyToID("_Scale"), new Color(0.8f, 1f, 0.4f, 1f));
            Place("First Quad", FirstCentre, Quad("first"), material);
            Renderer second = Place("Second Quad", SecondCentre, Quad("second"), material);
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            block.AddColor("_Color", new Color(0.25f, 0.75f, 1f, 1f));
            second.SetPropertyBlock(block);

            GameObject band = new GameObject("Line");
            band.layer = Layer;
            LineRenderer line = band.AddComponent<LineRenderer>();
            line.sharedMaterial = new Material(ScriptChecks.CheckShaders.Tinted);
            line.useWorldSpace = true;
            line.SetVertexCount(2);
            Vector3 point = LineStart;
            line.SetPosition(0, point);
            point = LineEnd;
            line.SetPosition(1, point);
            // The line keeps copies: changing the variable afterwards moves nothing.
            point.y = 10f;
            line.SetWidth(LineWidth, LineWidth);
            line.SetColors(LineColour, LineColour);
            Debug.Log("ScriptQuads: two quads on layer " + Layer + ", material passes " + material.passCount);
        }
    }
}
