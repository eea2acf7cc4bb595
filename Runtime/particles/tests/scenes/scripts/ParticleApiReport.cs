using System;
using System.Globalization;
using System.Runtime.InteropServices;
using VeltoEngine;

namespace ParticleScenes
{
    /// Walks particle systems of the scene through their playing states and
    /// script operations, one "ParticleApi " line per observation, frame by
    /// frame; particle_api_check.py compares the lines with a written table.
    public class ParticleApiReport : MonoBehaviour
    {
        public ParticleSystem root;
        public ParticleSystem childA;
        public ParticleSystem grandchildA1;
        public ParticleSystem grandchildB1;
        public ParticleSystem spare;

        int frame;
        float keptTime;

        static string F(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static void Say(string text)
        {
            Debug.Log("ParticleApi " + text);
        }

        static void States(string label, ParticleSystem system)
        {
            Say(label + " playing " + system.isPlaying + " stopped " + system.isStopped + " paused " + system.isPaused);
        }

        void AllStates(string step)
        {
            States(step + " root", root);
            States(step + " A", childA);
            States(step + " A1", grandchildA1);
            States(step + " B1", grandchildB1);
        }

        static byte[] Bytes(ParticleSystem.Particle particle)
        {
            int size = Marshal.SizeOf(typeof(ParticleSystem.Particle));
            byte[] bytes = new byte[size];
            IntPtr block = Marshal.AllocHGlobal(size);
            try
            {
                Marshal.StructureToPtr(particle, block, false);
                Marshal.Copy(block, bytes, 0, size);
            }
            finally
            {
                Marshal.FreeHGlobal(block);
            }
            return bytes;
        }

        static string Describe(ParticleSystem.Particle particle)
        {
            return "lifetime " + F(particle.lifetime) + " startLifetime " + F(particle.startLifetime) + " size " +
                   F(particle.size) + " seed " + particle.randomSeed + " position " + F(particle.position.x) + "," +
                   F(particle.position.y) + "," + F(particle.position.z) + " velocity " + F(particle.velocity.x) + "," +
                   F(particle.velocity.y) + "," + F(particle.velocity.z) + " color " + particle.color.r + "," +
                   particle.color.g + "," + particle.color.b + "," + particle.color.a + " rotation " +
                   F(particle.rotation);
        }

        static string Raises(Action action)
        {
            try
            {
                action();
                return "nothing";
            }
            catch (Exception error)
            {
                return error.GetType().Name;
            }
        }

        void Update()
        {
            ++frame;
            if (frame == 1)
                FirstFrame();
            else if (frame == 2)
                SecondFrame();
            else if (frame == 3)
                ThirdFrame();
            else if (frame == 4)
                FourthFrame();
            else if (frame == 5)
                FifthFrame();
            else if (frame == 6)
                SixthFrame();
            else if (frame == 7)
                SeventhFrame();
        }

        void FirstFrame()
        {
            AllStates("initial");
            Say("initial alive " + root.IsAlive(false) + " count " + root.particleCount);
            Say("shortcut " + (root.gameObject.particleSystem == root) + " " + (root.particleSystem == root));
            root.Play();
            AllStates("play");
        }

        void SecondFrame()
        {
            Say("emitted " + (root.particleCount > 0) + " " + (childA.particleCount > 0));
            root.Stop(false);
            States("stop-alone root", root);
            States("stop-alone A", childA);
            int before = root.particleCount;
            root.Play(false);
            Say("replay root time " + F(root.time) + " particles kept " + (root.particleCount == before));
            States("replay root", root);
            root.Pause();
            AllStates("pause");
            keptTime = childA.time;
            root.Play();
            Say("resume A time kept " + (childA.time == keptTime) + " " + (childA.time > 0));
            AllStates("resume");
        }

        void ThirdFrame()
        {
            float before = childA.time;
            childA.Play(false);
            Say("play again A restarts " + (childA.time != before));
            root.Simulate(1.0f);
            AllStates("simulate");
            Say("simulate root time " + root.time.ToString("F3", CultureInfo.InvariantCulture) + " A time " +
                childA.time.ToString("F3", CultureInfo.InvariantCulture));
        }

        void FourthFrame()
        {
            root.Stop(false);
            root.Clear(false);
            States("stopped-empty root", root);
            Say("alive root " + root.IsAlive(false) + " with children " + root.IsAlive() + " A count " +
                (childA.particleCount > 0));
            States("stop-alone A", childA);
        }

        void FifthFrame()
        {
            States("spare", spare);
            spare.Emit(5);
            Say("emit count " + spare.particleCount);
            States("emit", spare);
            spare.Emit(0);
            spare.Emit(-3);
            Say("emit none count " + spare.particleCount);
        }

        void SixthFrame()
        {
            Say("emit next frame count " + spare.particleCount);
            spare.Emit(new Vector3(1, 2, 3), new Vector3(0, 0, 0), 2, 3, new Color32(10, 20, 30, 40));
            ParticleSystem.Particle[] read = new ParticleSystem.Particle[10];
            for (int i = 0; i < read.Length; ++i)
            {
                read[i].lifetime = -7;
                read[i].angularVelocity = 1;
            }
            int got = spare.GetParticles(read);
            Say("get " + got + " last " + Describe(read[got - 1]));
            Say("get untouched " + F(read[got].lifetime) + " " + F(read[9].lifetime) + " angular " +
                F(read[0].angularVelocity) + " " + F(read[got - 1].angularVelocity));
            ParticleSystem.Particle[] few = new ParticleSystem.Particle[3];
            Say("get few " + spare.GetParticles(few) + " " + (few[2].lifetime > 0));
            Say("get null " + spare.GetParticles(null));

            ParticleSystem.Particle given = read[got - 1];
            given.lifetime = 9;
            spare.Emit(given);
            Say("emit record kept " + F(given.lifetime) + " count " + spare.particleCount);

            spare.SetParticles(read, 20);
            Say("set whole array count " + spare.particleCount);
            read[0].lifetime = 50;
            spare.SetParticles(read, 1);
            Say("set one count " + spare.particleCount + " lifetime clamped in place " + F(read[0].lifetime));
            spare.SetParticles(read, 0);
            Say("set zero count " + spare.particleCount);
            spare.SetParticles(read, 1);
            spare.SetParticles(null, 1);
            Say("set null count " + spare.particleCount);

            ParticleSystem.Particle turned = new ParticleSystem.Particle();
            turned.rotation = 90;
            byte[] bytes = Bytes(turned);
            Say("rotation radians bits " + BitConverter.ToUInt32(bytes, 48).ToString("X8") + " degrees " +
                F(turned.rotation));
            turned.angularVelocity = 180;
            Say("angular radians bits " + BitConverter.ToUInt32(Bytes(turned), 52).ToString("X8"));
            turned.randomSeed = 1065353216;
            Say("random value " + F(turned.randomValue));
            turned.randomValue = 2.0f;
            Say("random seed " + turned.randomSeed);
            Say("sizes " + Marshal.SizeOf(typeof(ParticleSystem.Particle)) + " " +
                Marshal.SizeOf(typeof(ParticleSystem.CollisionEvent)));

            spare.maxParticles = -1;
            spare.Emit(10);
            Say("negative limit count " + spare.particleCount + " limit " + spare.maxParticles);
            spare.maxParticles = 1000;
            spare.Emit(int.MaxValue);
            Say("huge emit count " + spare.particleCount);
            spare.Clear();
            Say("cleared count " + spare.particleCount);

            spare.startColor = new Color(0.5f, 0.25f, 1.0f, 2.0f);
            Color colour = spare.startColor;
            Say("start colour " + F(colour.r) + " " + F(colour.g) + " " + F(colour.b) + " " + F(colour.a));
            spare.startSpeed = 7.5f;
            spare.gravityModifier = 1.85f;
            spare.simulationSpace = ParticleSystemSimulationSpace.World;
            spare.randomSeed = 4000000000u;
            Say("settings speed " + F(spare.startSpeed) + " gravity " + F(spare.gravityModifier) + " space " +
                spare.simulationSpace + " seed " + spare.randomSeed + " duration " + F(spare.duration));

            ParticleSystem.CollisionEvent[] events = new ParticleSystem.CollisionEvent[4];
            Say("collision events " + spare.GetCollisionEvents(spare.gameObject, events) + " empty " +
                spare.GetCollisionEvents(spare.gameObject, new ParticleSystem.CollisionEvent[0]) + " safe " +
                spare.safeCollisionEventSize + " collider " + (events[0].collider == null));
            Say("collision events null object " + Raises(() => spare.GetCollisionEvents(null, events)));

            ParticleSystemRenderer renderer = spare.GetComponent<ParticleSystemRenderer>();
            renderer.renderMode = ParticleSystemRenderMode.Mesh;
            renderer.lengthScale = 3.5f;
            renderer.maxParticleSize = 0.25f;
            renderer.mesh = null;
            Say("renderer mode " + renderer.renderMode + " length " + F(renderer.lengthScale) + " max size " +
                F(renderer.maxParticleSize) + " mesh " + (renderer.mesh == null));
            Destroy(spare);
        }

        void SeventhFrame()
        {
            Say("destroyed play " + Raises(() => spare.Play(false)) + " walk " + Raises(() => spare.Play()));
            ParticleSystem none = null;
            Say("null receiver " + Raises(() => none.Stop()));
            Application.Quit();
        }
    }
}
