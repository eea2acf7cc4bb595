using VeltoEngine;

/// Builds the static terrain on its game object when the scene starts (the
/// terrain itself builds only its collider).
public class TerrainStarter : MonoBehaviour
{
    void Start()
    {
        GetComponent<Ridge2DT_PathTerrain>().RebuildFromPath(true);
    }
}
