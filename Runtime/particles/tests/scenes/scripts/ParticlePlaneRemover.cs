using VeltoEngine;

namespace ParticleScenes
{
    /// Destroys its target at once in the Update of the given frame, before
    /// that frame's particle step resolves the collision planes.
    public class ParticlePlaneRemover : MonoBehaviour
    {
        public GameObject target;
        public int frame = 60;
        int count;

        void Update()
        {
            ++count;
            if (count == frame && target != null)
                Object.DestroyImmediate(target);
        }
    }
}
