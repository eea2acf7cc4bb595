using System.Globalization;
using System.Text;
using VeltoEngine;

namespace PhysicsCloth
{
    /// Reads and writes the scene's cloths through the script API on fixed
    /// steps: out-of-range settings on the flag at the first step
    /// ("clamp <property> <value read back>"), two reads of the vertices
    /// ("snapshot <distinct> <unchanged>"), a pull on the torn sheet's free
    /// edge every step, and at step 150 every cloth's simulated vertices:
    /// "cloth <name> <count> <torn> <x y z ...>", round-trip formatted.
    public class ClothProbe : MonoBehaviour
    {
        int m_Step;
        int m_Frame;
        Vector3 m_Bone;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static InteractiveCloth Cloth(string name)
        {
            return GameObject.Find(name).GetComponent<InteractiveCloth>();
        }

        /// The cape: its coefficients' count and a write of the wrong count at
        /// the first frame ("cape coefficients <count> <after a short write>"),
        /// the distance raised to 0.1 by a write of the edited copy; every
        /// frame the vertices the cloth step left for the bone's place of the
        /// frame before ("cape <frame> <fade known> <bone x y z> <x y z ...>"),
        /// then the bone swayed.
        void Update()
        {
            SkinnedCloth cape = GameObject.Find("Cape").GetComponent<SkinnedCloth>();
            Transform bone = GameObject.Find("CapeBone").transform;
            if (m_Frame == 0)
            {
                ClothSkinningCoefficient[] coefficients = cape.coefficients;
                cape.coefficients = new ClothSkinningCoefficient[3];
                Debug.Log("cape coefficients " + coefficients.Length + " " + cape.coefficients.Length + " " +
                          R(cape.coefficients[0].maxDistance) + " " + R(cape.worldVelocityScale));
                for (int i = 0; i < coefficients.Length; ++i)
                {
                    coefficients[i].maxDistance = 0.1f;
                    coefficients[i].collisionSphereRadius = 0f;
                }
                cape.coefficients = coefficients;
            }
            else if (m_Frame >= 30 && m_Frame % 10 == 0)
            {
                Vector3[] vertices = cape.vertices;
                StringBuilder line = new StringBuilder("cape " + m_Frame + " " + R(m_Bone.x) + " " + R(m_Bone.y) + " " +
                                                       R(m_Bone.z));
                foreach (Vector3 v in vertices)
                    line.Append(" ").Append(R(v.x)).Append(" ").Append(R(v.y)).Append(" ").Append(R(v.z));
                Debug.Log(line.ToString());
            }
            m_Bone = new Vector3(0.3f * Mathf.Sin(0.2f * m_Frame), 0f, 0f);
            bone.localPosition = m_Bone;
            ++m_Frame;
        }

        void FixedUpdate()
        {
            ++m_Step;
            if (m_Step == 1)
            {
                InteractiveCloth flag = Cloth("Flag");
                flag.thickness = -1f;
                Debug.Log("clamp thickness " + R(flag.thickness));
                flag.stretchingStiffness = 0f;
                Debug.Log("clamp stretchingStiffness " + R(flag.stretchingStiffness));
                flag.density = 0f;
                Debug.Log("clamp density " + R(flag.density));
                flag.bendingStiffness = 2f;
                Debug.Log("clamp bendingStiffness " + R(flag.bendingStiffness));
                InteractiveCloth flat = Cloth("Flat");
                Vector3[] first = flat.vertices;
                Vector3[] second = flat.vertices;
                first[0] = new Vector3(100f, 100f, 100f);
                Debug.Log("snapshot " + (first != second) + " " + (second[0] != first[0] && flat.vertices[0] == second[0]) +
                          " " + first.Length + " " + flat.normals.Length);
            }
            if (m_Step <= 100)
            {
                InteractiveCloth tear = Cloth("Tear");
                tear.AddForceAtPosition(new Vector3(5f, 0f, 0f), new Vector3(4f, 2.5f, 0f), 0.5f, ForceMode.VelocityChange);
            }
            if (m_Step == 150)
            {
                foreach (string name in new string[] { "Flag", "Drape", "Tear", "Balloon", "Flat" })
                {
                    InteractiveCloth cloth = Cloth(name);
                    Vector3[] vertices = cloth.vertices;
                    StringBuilder line = new StringBuilder("cloth " + name + " " + vertices.Length + " " + cloth.isTeared);
                    foreach (Vector3 v in vertices)
                        line.Append(" ").Append(R(v.x)).Append(" ").Append(R(v.y)).Append(" ").Append(R(v.z));
                    Debug.Log(line.ToString());
                }
                Debug.Log("cloth probe done");
            }
        }
    }
}
