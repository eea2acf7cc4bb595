using System.Globalization;
using VeltoEngine;

namespace AnimatorOptimised
{
    /// On the rig: steps by 1/30 s a frame. Mode 1 optimises the rig's
    /// hierarchy at start (no transform kept); mode 2 also deoptimises it at
    /// frame 20 and prints each bone's local position and rotation right
    /// after ("bone").
    public class Optimiser : MonoBehaviour
    {
        public int mode;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Time.captureFramerate = 30;
            if (mode >= 1)
                AnimatorUtility.OptimizeTransformHierarchy(gameObject, new string[0]);
            Debug.Log("bones " + transform.childCount);
        }

        void Print(Transform bone, string path)
        {
            Vector3 p = bone.localPosition;
            Quaternion q = bone.localRotation;
            Debug.Log("bone " + path + " " + R(p.x) + " " + R(p.y) + " " + R(p.z) + " " + R(q.x) + " " + R(q.y) + " " +
                      R(q.z) + " " + R(q.w));
            for (int i = 0; i < bone.childCount; ++i)
            {
                Transform child = bone.GetChild(i);
                Print(child, path + "/" + child.name);
            }
        }

        void LateUpdate()
        {
            if (mode == 2 && Time.frameCount == 20)
            {
                AnimatorUtility.DeoptimizeTransformHierarchy(gameObject);
                for (int i = 0; i < transform.childCount; ++i)
                    Print(transform.GetChild(i), transform.GetChild(i).name);
            }
        }
    }
}
