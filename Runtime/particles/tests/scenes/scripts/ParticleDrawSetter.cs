using VeltoEngine;

namespace ParticleScenes
{
    /// Gives each system its particles from a table (17 values each:
    /// position, velocity, axis of rotation, size, rotation in degrees,
    /// lifetime, start lifetime, colour bytes) and pauses it, so that every frame draws the
    /// same particles.
    public class ParticleDrawSetter : MonoBehaviour
    {
        public ParticleSystem[] systems;
        public int[] owners;
        public float[] values;
        public int[] seeds;

        const int Stride = 17;

        void Start()
        {
            for (int s = 0; s < systems.Length; ++s)
            {
                int count = 0;
                for (int i = 0; i < owners.Length; ++i)
                    if (owners[i] == s)
                        ++count;
                ParticleSystem.Particle[] particles = new ParticleSystem.Particle[count];
                int n = 0;
                for (int i = 0; i < owners.Length; ++i)
                {
                    if (owners[i] != s)
                        continue;
                    int v = i * Stride;
                    ParticleSystem.Particle p = new ParticleSystem.Particle();
                    p.position = new Vector3(values[v], values[v + 1], values[v + 2]);
                    p.velocity = new Vector3(values[v + 3], values[v + 4], values[v + 5]);
                    p.axisOfRotation = new Vector3(values[v + 6], values[v + 7], values[v + 8]);
                    p.size = values[v + 9];
                    p.rotation = values[v + 10];
                    p.lifetime = values[v + 11];
                    p.startLifetime = values[v + 12];
                    p.color = new Color32((byte)values[v + 13], (byte)values[v + 14], (byte)values[v + 15],
                                          (byte)values[v + 16]);
                    p.randomSeed = unchecked((uint)seeds[i]);
                    particles[n++] = p;
                }
                systems[s].SetParticles(particles, count);
                systems[s].Pause();
            }
            Debug.Log("ParticleDraw set " + owners.Length + " particles");
        }
    }
}
