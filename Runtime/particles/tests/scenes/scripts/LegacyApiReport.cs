using System;
using System.Globalization;
using VeltoEngine;

namespace ParticleScenes
{
    /// Drives the legacy particle components' script API once, at its first
    /// frame, one "LegacyApi " line per observation; legacy_api_check.py
    /// compares the lines with a written table. Numbers are printed to four
    /// places, so a degree that went through radians and back reads exactly.
    public class LegacyApiReport : MonoBehaviour
    {
        public ParticleEmitter emitter;
        public ParticleAnimator animator;
        public ParticleRenderer particleRenderer;

        bool done;

        static string F(float value)
        {
            return value.ToString("F4", CultureInfo.InvariantCulture);
        }

        static string V(Vector3 v)
        {
            return "(" + F(v.x) + " " + F(v.y) + " " + F(v.z) + ")";
        }

        static string C(Color c)
        {
            return "(" + F(c.r) + " " + F(c.g) + " " + F(c.b) + " " + F(c.a) + ")";
        }

        static string R(Rect r)
        {
            return "(" + F(r.x) + " " + F(r.y) + " " + F(r.width) + " " + F(r.height) + ")";
        }

        static void Say(string text)
        {
            Debug.Log("LegacyApi " + text);
        }

        static string P(Particle p)
        {
            return "pos " + V(p.position) + " vel " + V(p.velocity) + " size " + F(p.size) + " rot " + F(p.rotation) +
                   " spin " + F(p.angularVelocity) + " energy " + F(p.energy) + " start " + F(p.startEnergy) +
                   " colour " + C(p.color);
        }

        static void Raises(string label, Action call)
        {
            try
            {
                call();
                Say(label + " raised nothing");
            }
            catch (Exception e)
            {
                Say(label + " " + e.GetType().Name + " [" + e.Message + "]");
            }
        }

        static Particle Make(float size, float energy, float startEnergy, float rotation)
        {
            Particle p = new Particle();
            p.position = new Vector3(size, 0.0f, 0.0f);
            p.size = size;
            p.energy = energy;
            p.startEnergy = startEnergy;
            p.rotation = rotation;
            p.color = new Color(0.5f, 2.0f, -1.0f, 1.0f);
            return p;
        }

        void Settings()
        {
            emitter.minSize = -1.0f;
            emitter.angularVelocity = -90.0f;
            emitter.rndAngularVelocity = -5.0f;
            emitter.maxEnergy = float.NaN;
            emitter.emitterVelocityScale = -2.0f;
            emitter.worldVelocity = new Vector3(1.0f, 2.0f, 3.0f);
            Say("minSize " + F(emitter.minSize) + " angularVelocity " + F(emitter.angularVelocity) +
                " rndAngularVelocity " + F(emitter.rndAngularVelocity) + " maxEnergy " + F(emitter.maxEnergy) +
                " emitterVelocityScale " + F(emitter.emitterVelocityScale) + " worldVelocity " + V(emitter.worldVelocity));
            emitter.useWorldSpace = false;
            emitter.rndRotation = true;
            Say("useWorldSpace " + emitter.useWorldSpace + " rndRotation " + emitter.rndRotation + " emit " +
                emitter.emit + " enabled " + emitter.enabled);
            emitter.useWorldSpace = true;
            emitter.rndRotation = false;
        }

        void Exchange()
        {
            emitter.Emit(new Vector3(1.0f, 2.0f, 3.0f), new Vector3(0.0f, 1.0f, 0.0f), 0.5f, 2.0f,
                         new Color(1.0f, 0.5f, 0.25f, 1.0f));
            emitter.Emit(Vector3.zero, Vector3.zero, 1.0f, 4.0f, Color.white, 90.0f, 180.0f);
            Particle[] read = emitter.particles;
            Say("emitted " + emitter.particleCount + " read " + read.Length);
            foreach (Particle p in read)
                Say(P(p));

            emitter.particles = new Particle[] { Make(1.0f, 1.0f, 0.0f, 180.0f), Make(2.0f, 0.0f, 5.0f, 0.0f),
                                                 Make(3.0f, 3.0f, 1.0f, 720.0f) };
            read = emitter.particles;
            Say("written 3, kept " + emitter.particleCount);
            foreach (Particle p in read)
                Say(P(p));

            Particle big = Make(1.0f, 5.0f, 5.0f, 0.0f);
            Particle[] many = new Particle[20000];
            for (int i = 0; i < many.Length; ++i)
                many[i] = big;
            emitter.particles = many;
            Say("written 20000, kept " + emitter.particleCount);
            emitter.Emit(Vector3.zero, Vector3.zero, 1.0f, 1.0f, Color.white);
            Say("one more at the limit, count " + emitter.particleCount);
            emitter.ClearParticles();
            Say("cleared, count " + emitter.particleCount);
            emitter.particles = null;
            Say("null written, count " + emitter.particleCount);

            emitter.Emit(3);
            Say("Emit(3), count " + emitter.particleCount);
            emitter.Emit(-5);
            emitter.Emit(int.MinValue);
            Say("Emit(-5) and Emit(int.MinValue), count " + emitter.particleCount);
            emitter.minEmission = 2.5f;
            emitter.maxEmission = 2.5f;
            emitter.Emit();
            Say("Emit() with 2.5 to 2.5, count " + emitter.particleCount);
            // The scene's ellipsoid has radii 2, 4 and 6 about the emitter at the origin.
            bool inside = true;
            foreach (Particle p in emitter.particles)
            {
                Vector3 q = p.position;
                inside &= (q.x / 2.0f) * (q.x / 2.0f) + (q.y / 4.0f) * (q.y / 4.0f) + (q.z / 6.0f) * (q.z / 6.0f) <=
                          1.0001f;
            }
            Say("inside the ellipsoid " + inside);
        }

        void Steps()
        {
            emitter.ClearParticles();
            animator.doesAnimateColor = false;
            emitter.Emit(Vector3.zero, new Vector3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f, Color.white);
            animator.force = new Vector3(0.0f, -10.0f, 0.0f);
            animator.damping = 2.0f;
            Say("damping " + F(animator.damping) + " force " + V(animator.force));
            animator.damping = 1.0f;
            emitter.Simulate(0.25f);
            Particle p = emitter.particles[0];
            Say("after Simulate(0.25): " + P(p));
            emitter.enabled = false;
            emitter.Simulate(0.25f);
            Say("switched off, Simulate(0.25): energy " + F(emitter.particles[0].energy));
            emitter.enabled = true;
            emitter.Simulate(1.0f);
            Say("Simulate(1) past its energy, count " + emitter.particleCount);
        }

        void Animator()
        {
            Raises("colorAnimation of 4", () => animator.colorAnimation = new Color[4]);
            Raises("colorAnimation null", () => animator.colorAnimation = null);
            animator.colorAnimation = new Color[] { new Color(0.1f, 0.2f, 0.3f, 0.4f), Color.red,
                                                    new Color(2.0f, -1.0f, 0.5f, 1.0f), Color.clear, Color.white };
            Color[] keys = animator.colorAnimation;
            string text = "keys " + keys.Length;
            foreach (Color c in keys)
                text += " " + C(c);
            Say(text);
            animator.autodestruct = true;
            Say("autodestruct " + animator.autodestruct);
            animator.autodestruct = false;
            animator.doesAnimateColor = false;
            animator.sizeGrow = -0.5f;
            animator.worldRotationAxis = new Vector3(0.0f, 1.0f, 0.0f);
            Say("doesAnimateColor " + animator.doesAnimateColor + " sizeGrow " + F(animator.sizeGrow) +
                " worldRotationAxis " + V(animator.worldRotationAxis));
        }

        void Renderer()
        {
            particleRenderer.uvAnimationXTile = 0;
            Say("xTile 0 reads " + particleRenderer.uvAnimationXTile + ", tiles " + particleRenderer.uvTiles.Length);
            particleRenderer.uvAnimationXTile = 2;
            particleRenderer.uvAnimationYTile = 2;
            Rect[] tiles = particleRenderer.uvTiles;
            string text = "2 x 2 tiles " + tiles.Length;
            foreach (Rect r in tiles)
                text += " " + R(r);
            Say(text);
            particleRenderer.uvTiles = new Rect[] { new Rect(0.25f, 0.25f, 0.5f, 0.5f) };
            Say("own tiles " + particleRenderer.uvTiles.Length + " " + R(particleRenderer.uvTiles[0]));
            Raises("uvTiles null", () => particleRenderer.uvTiles = null);
            particleRenderer.uvAnimationCycles = -1.0f;
            particleRenderer.particleRenderMode = (ParticleRenderMode)7;
            Say("cycles " + F(particleRenderer.uvAnimationCycles) + " mode " + (int)particleRenderer.particleRenderMode);
            particleRenderer.particleRenderMode = ParticleRenderMode.SortedBillboard;
            particleRenderer.uvTileCountX = 3;
            particleRenderer.maxScreenSize = 0.75f;
            particleRenderer.widthCurve = particleRenderer;
            Say("mode " + particleRenderer.particleRenderMode + " alias x " + particleRenderer.uvAnimationXTile +
                " alias size " + F(particleRenderer.maxParticleSize) + " inert " + (particleRenderer.widthCurve == null));
        }

        void Receivers()
        {
            Particle p = new Particle();
            Say("default particle " + P(p));
            p.rotation = 720.0f;
            Say("rotation kept " + F(p.rotation));
            ParticleEmitter unbound = new ParticleEmitter();
            Raises("unbound emitter", () => unbound.Emit(1));
            ParticleAnimator unboundAnimator = new ParticleAnimator();
            Raises("unbound animator", () => { float d = unboundAnimator.damping; });
        }

        void Update()
        {
            if (done)
                return;
            done = true;
            Settings();
            Exchange();
            Steps();
            Animator();
            Renderer();
            Receivers();
            Say("done");
        }
    }
}
