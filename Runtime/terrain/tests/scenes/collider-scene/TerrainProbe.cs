using System.Globalization;
using VeltoEngine;

namespace TerrainScene
{
    /// On the first frame: the terrain collider's asset by name, a ray
    /// straight down onto the terrain at each of a grid of points ("hit <x>
    /// <z> <y>" or "miss <x> <z>"), then the asset taken away ("cleared",
    /// the ray at the first point again) and given back ("restored", the same
    /// ray); "terrain probe done" last. Floats round-trip formatted.
    public class TerrainProbe : MonoBehaviour
    {
        bool probed;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static void CastDown(float x, float z)
        {
            RaycastHit hit;
            if (Physics.Raycast(new Vector3(x, 50f, z), Vector3.down, out hit, 100f))
                Debug.Log("hit " + R(x) + " " + R(z) + " " + R(hit.point.y));
            else
                Debug.Log("miss " + R(x) + " " + R(z));
        }

        void Update()
        {
            if (probed)
                return;
            probed = true;
            TerrainCollider ground = (TerrainCollider)FindObjectOfType(typeof(TerrainCollider));
            TerrainData data = ground.terrainData;
            Debug.Log("terrain data " + (data != null ? data.name : "none"));
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    CastDown(10f + 3.7f + 27.1f * i, 5f + 5.3f + 41.9f * j);
            ground.terrainData = null;
            Debug.Log("cleared " + (ground.terrainData == null ? "null" : "kept"));
            CastDown(13.7f, 10.3f);
            ground.terrainData = data;
            Debug.Log("restored " + (ground.terrainData == data ? "same" : "other"));
            CastDown(13.7f, 10.3f);
            Debug.Log("terrain probe done");
        }
    }
}
