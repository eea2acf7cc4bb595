using VeltoEngine;

namespace ParticleScenes
{
    /// Moves its game object by a fixed step every frame, in Update (before
    /// the particle step reads the transform).
    public class ParticleMover : MonoBehaviour
    {
        public Vector3 step;
        int frame;

        void Update()
        {
            ++frame;
            transform.position = new Vector3(step.x * frame, step.y * frame, step.z * frame);
        }
    }
}
