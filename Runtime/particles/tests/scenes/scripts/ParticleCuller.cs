using VeltoEngine;

namespace ParticleScenes
{
    /// Takes its game object out of the camera's view on one frame and puts
    /// it back on another, in Update.
    public class ParticleCuller : MonoBehaviour
    {
        public int leaveFrame;
        public int returnFrame;
        public Vector3 away;
        int frame;
        Vector3 home;

        void Start()
        {
            home = transform.position;
        }

        void Update()
        {
            ++frame;
            if (frame == leaveFrame)
                transform.position = away;
            else if (frame == returnFrame)
                transform.position = home;
        }
    }
}
