using VeltoEngine;

namespace TerrainScene
{
    /// A terrain the script makes with trees of the scene's model, a camera
    /// looking at it, and a quit after a few drawn frames: drawing the trees
    /// gives the terrain its imposter camera, which the quit's teardown then
    /// meets among the objects that outlive a level. Logs "trees quit asked".
    public class TreesQuit : MonoBehaviour
    {
        int frames;

        void Start()
        {
            TerrainData data = new TerrainData();
            data.heightmapResolution = 33;
            data.size = new Vector3(64f, 8f, 64f);
            TreePrototype kind = new TreePrototype();
            kind.prefab = GameObject.Find("Tree Model");
            data.treePrototypes = new TreePrototype[] {kind};
            for (int i = 0; i < 16; ++i)
            {
                TreeInstance tree = new TreeInstance();
                tree.position = new Vector3((i % 4 + 0.5f) / 4f, 0f, (i / 4 + 0.5f) / 4f);
                tree.widthScale = 1f;
                tree.heightScale = 1f;
                tree.color = Color.white;
                tree.lightmapColor = Color.white;
                tree.prototypeIndex = 0;
                data.AddTree(ref tree);
            }
            Terrain.CreateTerrainObject(data);
            GameObject eye = new GameObject("Eye");
            eye.AddComponent(typeof(Camera));
            eye.transform.position = new Vector3(32f, 30f, -40f);
            eye.transform.rotation = Quaternion.Euler(30f, 0f, 0f);
        }

        void Update()
        {
            if (++frames < 4)
                return;
            Debug.Log("trees quit asked");
            Application.Quit();
        }
    }
}
