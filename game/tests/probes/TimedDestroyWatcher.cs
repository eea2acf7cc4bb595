using System.Text;
using VeltoEngine;

namespace GameProbes
{
    /// Logs each frame, from Update, which of the named objects exist and
    /// the world pose and parent of each of the named children: one
    /// "TimedDestroy" line a frame, floats as bits.
    public class TimedDestroyWatcher : MonoBehaviour
    {
        public string[] watched = new string[0];
        public string[] posed = new string[0];

        static string B(float value)
        {
            return ProbeFiles.FloatBits(value);
        }

        void Update()
        {
            StringBuilder line = new StringBuilder("TimedDestroy frame=").Append(Time.frameCount);
            line.Append(" time=").Append(B(Time.time)).Append(" present=");
            foreach (string name in watched)
                if (GameObject.Find(name) != null)
                    line.Append(name).Append(',');
            foreach (string name in posed)
            {
                GameObject child = GameObject.Find(name);
                if (child == null)
                    continue;
                Transform t = child.transform;
                line.Append(" pose=").Append(name).Append(':').Append(t.parent == null ? "none" : t.parent.name);
                Vector3 p = t.position;
                Quaternion q = t.rotation;
                Vector3 s = t.lossyScale;
                foreach (float value in new[] { p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z })
                    line.Append(':').Append(B(value));
            }
            Debug.Log(line.ToString());
        }
    }
}
