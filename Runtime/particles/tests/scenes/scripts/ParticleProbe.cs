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
            try
            {
                for (int i = 0; i < count; ++i)
                {
                    Marshal.StructureToPtr(particles[i], block, false);
                    Marshal.Copy(block, record, 0, size);
                    line.Length = 0;
                    line.Append("PP p ");
                    for (int b = 0; b < size; ++b)
                        line.Append(record[b].ToString("x2"));
                    Debug.Log(line.ToString());
                }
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
            if (frame >= firstFrame && frame <= lastFrame && (frame - firstFrame) % everyFrames == 0)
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
