using System.Text;
using VeltoEngine;

namespace ParticleScenes
{
    /// Gives each legacy emitter its particles from a table (14 values each:
    /// world position, velocity, size, rotation in degrees, energy, start
    /// energy, colour bytes). The emitters emit nothing and have no animator,
    /// so every frame draws the same particles, except the keyed emitter's,
    /// which its animator ages and colours: each frame it prints those
    /// particles' energies as the last step left them. From
    /// the second frame on it prints the sizes of the sorted emitter's
    /// particles in their order.
    public class LegacyDrawSetter : MonoBehaviour
    {
        public ParticleEmitter[] emitters;
        public int[] owners;
        public float[] values;
        public int sortedMode = 2;
        public int keyedEmitter = -1;

        const int Stride = 14;
        int frame;

        void Start()
        {
            for (int e = 0; e < emitters.Length; ++e)
            {
                int count = 0;
                for (int i = 0; i < owners.Length; ++i)
                    if (owners[i] == e)
                        ++count;
                Particle[] particles = new Particle[count];
                int n = 0;
                for (int i = 0; i < owners.Length; ++i)
                {
                    if (owners[i] != e)
                        continue;
                    int v = i * Stride;
                    Particle p = new Particle();
                    p.position = new Vector3(values[v], values[v + 1], values[v + 2]);
                    p.velocity = new Vector3(values[v + 3], values[v + 4], values[v + 5]);
                    p.size = values[v + 6];
                    p.rotation = values[v + 7];
                    p.energy = values[v + 8];
                    p.startEnergy = values[v + 9];
                    p.color = new Color(values[v + 10] / 255f, values[v + 11] / 255f, values[v + 12] / 255f,
                                        values[v + 13] / 255f);
                    particles[n++] = p;
                }
                emitters[e].particles = particles;
            }
            Debug.Log("LegacyDraw set " + owners.Length + " particles");
        }

        static string Exact(float value)
        {
            return value.ToString("R", System.Globalization.CultureInfo.InvariantCulture);
        }

        void LateUpdate()
        {
            if (keyedEmitter >= 0)
            {
                StringBuilder keyed = new StringBuilder("LegacyDraw keys " + (frame + 1));
                foreach (Particle p in emitters[keyedEmitter].particles)
                    keyed.Append(' ').Append(Exact(p.energy));
                Debug.Log(keyed.ToString());
            }
            if (++frame < 2)
                return;
            StringBuilder line = new StringBuilder("LegacyDraw order " + frame);
            foreach (Particle p in emitters[sortedMode].particles)
                line.Append(' ').Append(Exact(p.size));
            Debug.Log(line.ToString());
        }
    }
}
