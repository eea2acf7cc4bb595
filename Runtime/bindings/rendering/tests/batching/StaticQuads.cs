using VeltoEngine;

namespace BatchCheck
{
    /// Fifty static quads in two materials on a grid of five by ten seen by the scene's
    /// camera; with combine set they are combined by static batching first.
    /// static_batching_check.py compares the two pictures.
    public class StaticQuads : MonoBehaviour
    {
        public bool combine;

        static Mesh Quad()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] {
                new Vector3(-0.4f, -0.4f, 0f), new Vector3(0.4f, -0.4f, 0f),
                new Vector3(0.4f, 0.4f, 0f), new Vector3(-0.4f, 0.4f, 0f) };
            Color32 white = new Color32(255, 255, 255, 255);
            mesh.colors32 = new Color32[] { white, white, white, white };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            mesh.RecalculateBounds();
            return mesh;
        }

        void Start()
        {
            Material[] materials = {
                new Material(ScriptChecks.CheckShaders.Tinted), new Material(ScriptChecks.CheckShaders.Tinted) };
            materials[0].SetColor("_Color", new Color(0.9f, 0.5f, 0.1f, 1f));
            materials[1].SetColor("_Color", new Color(0.1f, 0.8f, 0.4f, 1f));
            Mesh quad = Quad();
            GameObject root = new GameObject("Static Root");
            for (int k = 0; k < 50; ++k)
            {
                GameObject go = new GameObject("Static " + k);
                go.layer = 30;
                go.transform.parent = root.transform;
                go.transform.position = new Vector3(k % 5 - 2f, k / 5 - 4.5f, 0f);
                go.AddComponent<MeshFilter>().sharedMesh = quad;
                go.AddComponent<MeshRenderer>().sharedMaterial = materials[(k + k / 5) % 2];
            }
            if (combine)
                StaticBatchingUtility.Combine(root);
            Renderer first = root.transform.GetChild(0).GetComponent<MeshRenderer>();
            Debug.Log("StaticQuads: combine " + combine + ", batched " + first.isPartOfStaticBatch);
        }
    }
}
