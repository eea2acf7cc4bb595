using System.Globalization;
using VeltoEngine;

/// A textured rectangle sized from its material's main texture, or a
/// nine-slice grid whose borders keep a fixed share of the rectangle.
public class Ridge2D_SpriteQuad : MonoBehaviour
{
    public const string MeshNamePrefix = "SpriteQuad_";

    public Color color = Color.white;
    public Rect uvRect = new Rect(0, 0, 1, 1);
    public Vector2 scale = new Vector2(1, 1);
    public float pixelsPerUnit = 32;
    public bool sliced;
    public float borderSize = 0.1f;

    // The nine-slice vertices by grid row (bottom up) and column (left to right).
    static readonly int[,] kGrid = { { 0, 1, 4, 5 }, { 3, 2, 7, 6 }, { 12, 13, 8, 9 }, { 15, 14, 11, 10 } };

    void Start()
    {
        Rebuild();
    }

    public string GetMeshName()
    {
        return MeshNamePrefix + gameObject.GetInstanceID().ToString(CultureInfo.InvariantCulture);
    }

    Vector2 TextureSize()
    {
        Material material = GetComponent<Renderer>().sharedMaterial;
        Texture texture = material.mainTexture;
        if (texture == null)
            return new Vector2(1, 1);
        return new Vector2(texture.width / pixelsPerUnit, texture.height / pixelsPerUnit);
    }

    public float GetHalfWidth()
    {
        return TextureSize().x * scale.x * uvRect.width / 2;
    }

    public float GetHalfHeight()
    {
        return TextureSize().y * scale.y * (uvRect.height / 2);
    }

    public void Rebuild()
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        Mesh mesh = filter.sharedMesh;
        string name = GetMeshName();
        if (mesh == null || mesh.name != name)
        {
            mesh = new Mesh();
            filter.sharedMesh = mesh;
            mesh.name = name;
        }
        Vector2 texSize = TextureSize();
        mesh.Clear();
        float x = uvRect.x, y = uvRect.y, w = uvRect.width, h = uvRect.height;
        Vector3[] vertices;
        Vector2[] uv;
        int[] triangles;
        if (!sliced)
        {
            float W = w * scale.x * texSize.x, H = h * scale.y * texSize.y;
            vertices = new Vector3[]
            {
                new Vector3(-W / 2, -H / 2, 0), new Vector3(W / 2, -H / 2, 0),
                new Vector3(W / 2, H / 2, 0), new Vector3(-W / 2, H / 2, 0),
            };
            uv = new Vector2[] { new Vector2(x, y), new Vector2(x + w, y), new Vector2(x + w, y + h), new Vector2(x, y + h) };
            // Counter-clockwise as the default camera sees it.
            triangles = new int[] { 0, 1, 2, 0, 2, 3 };
        }
        else
        {
            float W = w * scale.x, H = h * scale.y;
            float bx = w * borderSize, by = h * borderSize;
            float[] X = { -W / 2, -W / 2 + bx, W / 2 - bx, W / 2 };
            float[] Y = { -H / 2, -H / 2 + by, H / 2 - by, H / 2 };
            float[] U = { x, x + bx, x + w - bx, x + w };
            float[] V = { y, y + by, y + h - by, y + h };
            vertices = new Vector3[16];
            uv = new Vector2[16];
            for (int row = 0; row < 4; row++)
                for (int column = 0; column < 4; column++)
                {
                    int index = kGrid[row, column];
                    vertices[index] = new Vector3(X[column], Y[row], 0);
                    uv[index] = new Vector2(U[column], V[row]);
                }
            triangles = new int[54];
            int k = 0;
            for (int row = 0; row < 3; row++)
                for (int column = 0; column < 3; column++)
                {
                    int a = kGrid[row, column], b = kGrid[row, column + 1];
                    int c = kGrid[row + 1, column + 1], d = kGrid[row + 1, column];
                    triangles[k++] = a;
                    triangles[k++] = b;
                    triangles[k++] = c;
                    triangles[k++] = a;
                    triangles[k++] = c;
                    triangles[k++] = d;
                }
        }
        Color[] colors = new Color[vertices.Length];
        for (int i = 0; i < colors.Length; i++)
            colors[i] = color;
        mesh.vertices = vertices;
        mesh.uv = uv;
        mesh.colors = colors;
        mesh.triangles = triangles;
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
    }
}
