using System;
using System.Globalization;
using VeltoEngine;

namespace TerrainScene
{
    /// On the first frame: the terrain collider's asset by name, a ray
    /// straight down onto the terrain at each of a grid of points ("hit <x>
    /// <z> <y>" or "miss <x> <z>"), then the asset taken away ("cleared",
    /// the ray at the first point again) and given back ("restored", the same
    /// ray); then the wind: the scene's zone ("zone scene ..."), one added
    /// by the script ("zone added ..."), the same after the script set every
    /// setting ("zone set ..."), the tree's data after a set ("tree data ..."),
    /// and a destroyed zone's read ("destroyed zone ..."); "terrain probe
    /// done" last. Floats round-trip formatted.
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

        static string Settings(WindZone zone)
        {
            return (int)zone.mode + " " + R(zone.radius) + " " + R(zone.windMain) + " " + R(zone.windTurbulence) + " " +
                   R(zone.windPulseMagnitude) + " " + R(zone.windPulseFrequency);
        }

        static void ProbeWind()
        {
            WindZone scene = (WindZone)FindObjectOfType(typeof(WindZone));
            Debug.Log("zone scene " + Settings(scene));
            WindZone added = (WindZone)new GameObject("Added").AddComponent(typeof(WindZone));
            Debug.Log("zone added " + Settings(added) + " " + (added.enabled ? "enabled" : "disabled"));
            added.mode = WindZoneMode.Spherical;
            added.radius = -3.5f;
            added.windMain = 1e30f;
            added.windTurbulence = 0.125f;
            added.windPulseMagnitude = -2f;
            added.windPulseFrequency = 7.75f;
            Debug.Log("zone set " + Settings(added));
            Tree tree = (Tree)FindObjectOfType(typeof(Tree));
            tree.data = ScriptableObject.CreateInstance(typeof(TreeNotes));
            Debug.Log("tree data " + (tree.data == null ? "null" : "kept"));
            DestroyImmediate(added);
            try
            {
                Debug.Log("destroyed zone reads " + R(added.radius));
            }
            catch (NullReferenceException)
            {
                Debug.Log("destroyed zone raises");
            }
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
            ProbeWind();
            Debug.Log("terrain probe done");
        }
    }

    /// Something a script might hand a tree as its data.
    public class TreeNotes : ScriptableObject
    {
    }
}
