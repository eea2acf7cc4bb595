using System.Globalization;
using VeltoEngine;

namespace AudioMix
{
    /// Moves its object along x at a constant speed and prints, each frame,
    /// the frame, the real time since start-up, the time step and the
    /// position the audio update will read; and when the application pauses
    /// and resumes, the real time since start-up.
    public class Mover : MonoBehaviour
    {
        public float speed = 30f;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Update()
        {
            Vector3 p = transform.position;
            p.x += speed * Time.deltaTime;
            transform.position = p;
            Debug.Log("mover " + Time.frameCount + " " + R(Time.realtimeSinceStartup) + " " + R(Time.deltaTime) + " " + R(p.x) + " " + R(p.y) + " " + R(p.z));
        }

        void OnApplicationPause(bool paused)
        {
            Debug.Log("pause " + (paused ? 1 : 0) + " " + R(Time.realtimeSinceStartup));
        }
    }
}
