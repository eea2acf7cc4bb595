using System;
using System.Runtime.InteropServices;
using System.Text;
using VeltoEngine;

namespace ParticleScenes
{
    /// Prints, in LateUpdate, every frame's delta time (and the mover's
    /// position when there is one) and, on chosen frames, each system's
    /// particle count and every particle record as the 84 bytes scripts get,
    /// in hex. Floats are printed as their bits, so nothing is lost.
    public class ParticleProbe : MonoBehaviour
    {
        public ParticleSystem[] systems;
        public int firstFrame = 30;
        public int everyFrames = 30;
        public int lastFrame = 300;
        public int simulateFrame = -1;
        public ParticleSystem simulated;
        public float simulateTime;
        public Transform mover;
        /// Frames printed besides the regular ones.
        public int[] extraFrames;
        /// Every frame's particle counts.
        public bool printCounts;
        /// A digest of each system's records instead of the records.
        public bool digestOnly;

        int frame;
        readonly byte[] record = new byte[84];
        readonly StringBuilder line = new StringBuilder(256);

        static string Bits(float value)
        {
            return BitConverter.ToUInt32(BitConverter.GetBytes(value), 0).ToString("x8");
        }

        void PrintSystem(string label, int index, ParticleSystem system)
        {
            ParticleSystem.Particle[] particles = new ParticleSystem.Particle[system.particleCount];
            int count = system.GetParticles(particles);
            Debug.Log("PP " + label + " " + frame + " " + index + " " + count);
            int size = Marshal.SizeOf(typeof(ParticleSystem.Particle));
            IntPtr block = Marshal.AllocHGlobal(size);
            uint digest = 2166136261u;
            try
            {
                for (int i = 0; i < count; ++i)
                {
                    Marshal.StructureToPtr(particles[i], block, false);
                    Marshal.Copy(block, record, 0, size);
                    if (digestOnly)
                    {
                        // FNV-1a over every record's bytes.
                        for (int b = 0; b < size; ++b)
                            digest = unchecked((digest ^ record[b]) * 16777619u);
                        continue;
                    }
                    line.Length = 0;
                    line.Append("PP p ");
                    for (int b = 0; b < size; ++b)
                        line.Append(record[b].ToString("x2"));
                    Debug.Log(line.ToString());
                }
                if (digestOnly)
                    Debug.Log("PP digest " + frame + " " + index + " " + digest.ToString("x8"));
            }
            finally
            {
                Marshal.FreeHGlobal(block);
            }
        }

        void LateUpdate()
        {
            ++frame;
            string where = "";
            if (mover != null)
            {
                Vector3 p = mover.position;
                where = " mover " + Bits(p.x) + " " + Bits(p.y) + " " + Bits(p.z);
            }
            Debug.Log("PP frame " + frame + " dt " + Bits(Time.deltaTime) + where);
            if (printCounts)
            {
                line.Length = 0;
                line.Append("PP counts ").Append(frame);
                for (int i = 0; i < systems.Length; ++i)
                    line.Append(' ').Append(systems[i].particleCount);
                Debug.Log(line.ToString());
            }
            bool extra = extraFrames != null && Array.IndexOf(extraFrames, frame) >= 0;
            if (extra || (frame >= firstFrame && frame <= lastFrame && (frame - firstFrame) % everyFrames == 0))
            {
                for (int i = 0; i < systems.Length; ++i)
                    PrintSystem("system", i, systems[i]);
            }
            if (frame == simulateFrame && simulated != null)
            {
                simulated.Simulate(simulateTime);
                PrintSystem("simulated", Array.IndexOf(systems, simulated), simulated);
            }
            if (frame == lastFrame)
                Debug.Log("PP done");
        }
    }
}
