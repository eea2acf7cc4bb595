using System.Collections;
using VeltoEngine;

namespace Misc
{
    /// Shrinks along a curve, then goes back to the pool.
    public class ShrinkAndRecycle : MonoBehaviour
    {
        const string ShrinkRoutine = "Shrink";

        public AnimationCurve curve;
        public float duration;

        void OnEnable()
        {
            StartCoroutine(ShrinkRoutine);
        }

        IEnumerator Shrink()
        {
            transform.localScale = Vector3.one;
            float t = 0f;
            while (t < duration)
            {
                float k = 1f - curve.Evaluate(t / duration);
                transform.localScale = new Vector3(k, k, k);
                t += Time.deltaTime;
                yield return null;
            }
            ObjectPool.Recycle(this);
        }
    }
}
