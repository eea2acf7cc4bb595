using System.Text;
using VeltoEngine;

/// The quads scene: three regions over one collection whose third image is
/// given a second material ("M2"), so the mesh has two submeshes; then the
/// second image a third material ("M3"), so it has three, drawn by the rig's
/// submesh renderers 0..2 plus a fourth for index 3. Logs, prefixed "sinew":
/// "quads" with the vertex count and each submesh's triangles and the
/// materials, and "submesh I" with each submesh renderer's state.
public class QuadsProbe : MonoBehaviour
{
    SkeletonAnimation quads;
    Material hidden;
    int frame;

    static void Line(string text) { Debug.Log("sinew " + text); }

    /// The materials of the named images replaced by copies of the first.
    void GiveMaterial(string image, string materialName)
    {
        Pix2dSpriteCollectionData c = quads.dataAsset.spriteCollection;
        Material first = null;
        for (int i = 0; i < c.spriteDefinitions.Length; i++)
            if (c.spriteDefinitions[i].name == "M1a") first = c.spriteDefinitions[i].materialInstance;
        first.name = "M1";
        Material copy = new Material(first);
        copy.name = materialName;
        for (int i = 0; i < c.spriteDefinitions.Length; i++)
            if (c.spriteDefinitions[i].name == image) c.spriteDefinitions[i].materialInstance = copy;
        quads.dataAsset.ClearCache();
        quads.Initialize();
    }

    void Start()
    {
        quads = (SkeletonAnimation)FindObjectOfType(typeof(SkeletonAnimation));
        GiveMaterial("M2a", "M2");
    }

    void Update()
    {
        frame++;
        if (frame == 5) LogMesh();
        if (frame == 6) GiveMaterial("M1b", "M3");
        if (frame == 8) Spawn();
        if (frame == 12) LogSubmeshes();
    }

    void LogMesh()
    {
        Mesh mesh = quads.GetComponent<MeshFilter>().sharedMesh;
        StringBuilder b = new StringBuilder("quads ").Append(mesh.vertexCount).Append(' ').Append(mesh.subMeshCount);
        for (int s = 0; s < mesh.subMeshCount; s++)
        {
            int[] triangles = mesh.GetTriangles(s);
            b.Append(' ');
            for (int i = 0; i < triangles.Length; i++) b.Append(i == 0 ? "" : ",").Append(triangles[i]);
        }
        Material[] materials = quads.renderer.sharedMaterials;
        for (int i = 0; i < materials.Length; i++) b.Append(' ').Append(materials[i] == null ? "null" : materials[i].name);
        Line(b.ToString());
    }

    /// The rig's submesh renderers for the three submeshes, and a fourth
    /// for an index the mesh lacks.
    void Spawn()
    {
        hidden = new Material(quads.renderer.sharedMaterials[0]);
        hidden.name = "H";
        SkeletonRig rig = (SkeletonRig)quads.gameObject.AddComponent(typeof(SkeletonRig));
        rig.SpawnSubmeshRenderers(false);
        GameObject extra = new GameObject(SkeletonRig.SubmeshName + 3);
        extra.transform.parent = quads.transform;
        extra.AddComponent(typeof(MeshFilter));
        extra.AddComponent(typeof(MeshRenderer));
        SkeletonRigSubmeshRenderer fourth = (SkeletonRigSubmeshRenderer)extra.AddComponent(typeof(SkeletonRigSubmeshRenderer));
        fourth.submeshIndex = 3;
        fourth.sortingOrder = 30;
        fourth.Initialize(quads.renderer);
        for (int i = 0; i < 4; i++)
            quads.transform.Find(SkeletonRig.SubmeshName + i).GetComponent<SkeletonRigSubmeshRenderer>().hiddenPassMaterial = hidden;
    }

    void LogSubmeshes()
    {
        LogMesh();
        for (int i = 0; i < 4; i++)
        {
            Transform t = quads.transform.Find(SkeletonRig.SubmeshName + i);
            Renderer r = t.GetComponent<Renderer>();
            StringBuilder b = new StringBuilder("submesh ").Append(i).Append(' ').Append(r.enabled).Append(' ').Append(r.sortingOrder);
            Material[] materials = r.sharedMaterials;
            for (int m = 0; m < materials.Length; m++) b.Append(' ').Append(materials[m] == null ? "null" : materials[m].name);
            Line(b.ToString());
        }
    }
}
