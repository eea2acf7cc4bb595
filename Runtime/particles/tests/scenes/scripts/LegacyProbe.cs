using System;
using System.Text;
using VeltoEngine;

namespace ParticleScenes
{
    /// Prints, in LateUpdate, every frame's delta time and, on chosen frames,
    /// each legacy emitter's particle count and every particle as the 60
    /// bytes scripts get, in hex (floats as their bits, nothing lost). At the
    /// last frame of the first run it loads the level again, and the second
    /// run prints the same way under "run 1". A destroyed emitter prints "gone".
    public class LegacyProbe : MonoBehaviour
    {
        public ParticleEmitter[] emitters;
        public int firstFrame = 30;
        public int everyFrames = 30;
        public int lastFrame = 300;
        /// A mesh the probe makes a triangle strip of these indices before
        /// the first particle step.
        public Mesh strip;
        public int[] stripIndices;

        static int run;
        int frame;
        readonly StringBuilder line = new StringBuilder(256);

        void Append(float value)
        {
            byte[] bytes = BitConverter.GetBytes(value);
            for (int b = 0; b < 4; ++b)
                line.Append(bytes[b].ToString("x2"));
        }

        void Append(Vector3 v)
        {
            Append(v.x);
            Append(v.y);
            Append(v.z);
        }

        void PrintEmitter(int index, ParticleEmitter emitter)
        {
            Particle[] particles = emitter.particles;
            Debug.Log("LP particles " + run + " " + frame + " " + index + " " + particles.Length);
            foreach (Particle p in particles)
            {
                line.Length = 0;
                line.Append("LP p ");
                Append(p.position);
                Append(p.velocity);
                Append(p.size);
                Append(p.rotation);
                Append(p.angularVelocity);
                Append(p.energy);
                Append(p.startEnergy);
                Color c = p.color;
                Append(c.r);
                Append(c.g);
                Append(c.b);
                Append(c.a);
                Debug.Log(line.ToString());
            }
        }

        void Awake()
        {
            if (strip != null && stripIndices != null)
                // Topology 1 is the strip, which the script enum leaves out.
                strip.SetIndices(stripIndices, (MeshTopology)1, 0);
        }

        void LateUpdate()
        {
            ++frame;
            Debug.Log("LP frame " + run + " " + frame + " dt " +
                      BitConverter.ToUInt32(BitConverter.GetBytes(Time.deltaTime), 0).ToString("x8"));
            if (frame >= firstFrame && frame <= lastFrame && (frame - firstFrame) % everyFrames == 0)
            {
                for (int i = 0; i < emitters.Length; ++i)
                {
                    if (emitters[i] == null)
                        Debug.Log("LP gone " + run + " " + frame + " " + i);
                    else
                        PrintEmitter(i, emitters[i]);
                }
            }
            if (frame == lastFrame)
            {
                Debug.Log("LP done " + run);
                if (run == 0)
                {
                    run = 1;
                    Application.LoadLevel(0);
                }
            }
        }
    }
}
