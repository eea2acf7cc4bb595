using Levels;
using Rider;
using VeltoEngine;

namespace Scenery
{
    /// Snow streaks that follow the rider's speed and tilt, in the world's
    /// texture.
    public class SpeedParticles : MonoBehaviour
    {
        public Texture valleyTexture;
        public Texture desertTexture;
        public Texture glacierTexture;
        public Texture volcanoTexture;
        public ParticleSystem particles;
        public Vector3 euler;
        public float speedDivisor = 2f;
        public float gravity = 1.85f;

        void Start()
        {
            VornController.VelocityChanged.AddListener(gameObject, nameof(OnVelocityChanged));
            Texture texture = null;
            switch (LevelOrder.CurrentWorld)
            {
                case 0: texture = valleyTexture; break;
                case 1: texture = glacierTexture; break;
                case 2: texture = desertTexture; break;
                case 3: texture = volcanoTexture; break;
            }
            Renderer shown = particles != null ? particles.GetComponent<Renderer>() : null;
            if (texture != null && shown != null)
                shown.material.mainTexture = texture;
        }

        public void OnVelocityChanged(Vector2 velocity)
        {
            particles.startSpeed = velocity.x / speedDivisor;
            particles.gravityModifier = gravity;
            euler.z = BodyMotion.Tilt;
            transform.eulerAngles = euler;
        }
    }
}
