using VeltoEngine;

/// The text bench's loops (bench/kits_sprites2d_text.cpp invokes them): text
/// meshes of 16, 64 and 256 characters rebuilt after a text change or a
/// colour-only change, against the floor that sets the same vertex, uv,
/// colour and triangle arrays through the Mesh API.
public class TextBench : MonoBehaviour
{
    public Pix2dFontData font;

    static readonly int[] Lengths = { 16, 64, 256 };
    static Pix2dTextMesh[] meshes;
    static string[][] texts;
    static Mesh floorMesh;
    static Vector3[][] floorVertices;
    static Vector2[][] floorUvs;
    static Color32[][] floorColors;
    static int[][] floorTriangles;

    static string Line(int length, int shift)
    {
        char[] chars = new char[length];
        const string letters = "ABCD EFGH";
        for (int i = 0; i < length; ++i)
            chars[i] = letters[(i * 7 + shift) % letters.Length];
        return new string(chars);
    }

    void Awake()
    {
        int n = Lengths.Length;
        meshes = new Pix2dTextMesh[n];
        texts = new string[n][];
        floorVertices = new Vector3[n][];
        floorUvs = new Vector2[n][];
        floorColors = new Color32[n][];
        floorTriangles = new int[n][];
        for (int i = 0; i < n; ++i)
        {
            GameObject go = new GameObject("bench-text-" + Lengths[i]);
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            Pix2dTextMesh mesh = go.AddComponent<Pix2dTextMesh>();
            mesh.Font = font;
            mesh.MaxCharacters = Lengths[i];
            texts[i] = new string[] { Line(Lengths[i], 0), Line(Lengths[i], 3) };
            mesh.text = texts[i][0];
            mesh.ForceBuild();
            meshes[i] = mesh;
            Mesh built = go.GetComponent<MeshFilter>().sharedMesh;
            floorVertices[i] = built.vertices;
            floorUvs[i] = built.uv;
            floorColors[i] = built.colors32;
            floorTriangles[i] = built.triangles;
        }
        floorMesh = new Mesh();
        Pix2dUpdateManager.Instance.enabled = false;
    }

    /// The character count of mesh `which`, for the bench to check it.
    public static int DrawnCharacters(int which) { return meshes[which].CountDrawnCharacters(); }

    public static int Layout(int which, int count)
    {
        Pix2dTextMesh mesh = meshes[which];
        for (int i = 0; i < count; ++i)
        {
            mesh.text = texts[which][i & 1];
            Pix2dTextMesh.Commit();
        }
        return count;
    }

    public static int ColorOnly(int which, int count)
    {
        Pix2dTextMesh mesh = meshes[which];
        for (int i = 0; i < count; ++i)
        {
            mesh.color = (i & 1) == 0 ? Color.white : Color.yellow;
            Pix2dTextMesh.Commit();
        }
        return count;
    }

    public static int Floor(int which, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            floorMesh.vertices = floorVertices[which];
            floorMesh.uv = floorUvs[which];
            floorMesh.colors32 = floorColors[which];
            floorMesh.triangles = floorTriangles[which];
        }
        return count;
    }
}
