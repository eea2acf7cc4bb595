using VeltoEngine;

namespace GUILayoutCheck
{
    /// The gizmo, gradient and LOD group wrappers' edge cases, logged once.
    public class EngineTypeProbes : MonoBehaviour
    {
        static string Show(Color c)
        {
            return c.r.ToString("R", System.Globalization.CultureInfo.InvariantCulture) + "," +
                   c.g.ToString("R", System.Globalization.CultureInfo.InvariantCulture) + "," +
                   c.b.ToString("R", System.Globalization.CultureInfo.InvariantCulture) + "," +
                   c.a.ToString("R", System.Globalization.CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Gizmos.color = new Color(0.2f, 0.4f, 0.6f, 0.8f);
            Gizmos.matrix = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, Vector3.one);
            Debug.Log("EngineTypes: gizmo color " + Show(Gizmos.color) + " identity " + (Gizmos.matrix == Matrix4x4.identity));

            Gradient gradient = new Gradient();
            Debug.Log("EngineTypes: gradient " + Show(gradient.Evaluate(-1)) + " " + Show(gradient.Evaluate(0)) + " " +
                      Show(gradient.Evaluate(0.5f)) + " " + Show(gradient.Evaluate(1)) + " " + Show(gradient.Evaluate(2)));
            GradientColorKey[] keys = gradient.colorKeys;
            string text = "EngineTypes: keys " + keys.Length;
            foreach (GradientColorKey key in keys)
                text += " " + Show(key.color) + "@" + key.time;
            Debug.Log(text);
            GradientColorKey[] nine = new GradientColorKey[9];
            for (int i = 0; i < 9; ++i)
                nine[i] = new GradientColorKey(Color.red, i / 8f);
            gradient.colorKeys = nine;
            Debug.Log("EngineTypes: after nine " + gradient.colorKeys.Length + " " + Show(gradient.Evaluate(0.5f)));

            GradientColorKey[] ramp = { new GradientColorKey(Color.red, 0), new GradientColorKey(Color.blue, 1) };
            gradient.colorKeys = ramp;
            Debug.Log("EngineTypes: ramp " + Show(gradient.Evaluate(-1)) + " " + Show(gradient.Evaluate(0)) + " " +
                      Show(gradient.Evaluate(2)) + " " + Show(gradient.Evaluate(1)));

            GameObject holder = new GameObject("LOD holder");
            LODGroup group = holder.AddComponent<LODGroup>();
            group.SetLODS(new LOD[] { new LOD(0.6f, new Renderer[0]), new LOD(0.3f, new Renderer[0]) });
            int before = group.lodCount;
            group.SetLODS(new LOD[] { new LOD(0.5f, new Renderer[0]), new LOD(0.6f, new Renderer[0]) });
            Debug.Log("EngineTypes: lods " + before + " " + group.lodCount);
        }
    }
}
