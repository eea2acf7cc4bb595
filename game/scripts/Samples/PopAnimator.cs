using System.Collections;
using System.Collections.Generic;
using VeltoEngine;

namespace Samples
{
    /// The sample panels' base: remembers a transform's resting state at its
    /// first pop and tweens transforms, layouts and angles in coroutines
    /// (the caller starts the enumerators).
    public class PopAnimator : MonoBehaviour
    {
        /// A remembered resting state: world position, local scale, z angle.
        public class TransformState
        {
            public Vector3 position;
            public Vector3 scale;
            public float angle;
        }

        public Dictionary<Transform, TransformState> remembered = new Dictionary<Transform, TransformState>();

        /// Remainders of the value's own sign, as C#'s % gives them.
        public static void SnapToGrid(Transform t)
        {
            Vector3 p = t.position;
            t.position = new Vector3(p.x % 2f, p.y % 1f, p.z);
        }

        public void Remember(Transform t)
        {
            SnapToGrid(t);
            SetShown(t, true);
            remembered[t] = new TransformState { position = t.position, scale = t.localScale, angle = t.eulerAngles.z };
            SetShown(t, false);
        }

        public static void SetShown(Transform t, bool shown) { t.gameObject.SetActive(shown); }

        public void PopIn(Transform t)
        {
            if (!remembered.ContainsKey(t))
                Remember(t);
            SetShown(t, true);
            t.localPosition = new Vector3(-5f, 0f, 0f);
            t.localScale = Vector3.zero;
            t.localEulerAngles = new Vector3(0f, 0f, 10f);
            TransformState state = remembered[t];
            StartCoroutine(TweenLocal(t, 0.3f, state.position, state.scale, state.angle));
        }

        public void PopOut(Transform t)
        {
            if (!remembered.ContainsKey(t))
                Remember(t);
            StartCoroutine(PopOutAndHide(t));
        }

        IEnumerator PopOutAndHide(Transform t)
        {
            yield return StartCoroutine(TweenLocal(t, 0.3f, new Vector3(5f, 0f, 0f), Vector3.zero, -10f));
            SetShown(t, false);
        }

        static float SineIn(float t, float d) { return Mathf.Sin(Mathf.Clamp01(t / d) * (float)System.Math.PI * 0.5f); }

        static float Smooth(float t, float d) { return Mathf.SmoothStep(0f, 1f, Mathf.Clamp01(t / d)); }

        static void SetZ(Transform t, float angle)
        {
            Vector3 e = t.localEulerAngles;
            t.localEulerAngles = new Vector3(e.x, e.y, angle);
        }

        public IEnumerator TweenLocal(Transform t, float duration, Vector3 position, Vector3 scale, float angle)
        {
            Vector3 startPosition = t.localPosition, startScale = t.localScale;
            float startAngle = t.localEulerAngles.z;
            for (float elapsed = 0f; elapsed < duration; elapsed += Pix2dUITime.deltaTime)
            {
                float k = SineIn(elapsed, duration);
                t.localPosition = Vector3.Lerp(startPosition, position, k);
                t.localScale = Vector3.Lerp(startScale, scale, k);
                SetZ(t, Mathf.Lerp(startAngle, angle, k));
                yield return null;
            }
            t.localPosition = position;
            t.localScale = scale;
            SetZ(t, angle);
        }

        public IEnumerator TweenLayout(Pix2dUILayout layout, Vector3 min, Vector3 max, float duration)
        {
            Vector3 startMin = layout.GetMinBounds(), startMax = layout.GetMaxBounds();
            for (float elapsed = 0f; elapsed < duration; elapsed += Pix2dUITime.deltaTime)
            {
                float k = Smooth(elapsed, duration);
                layout.SetBounds(Vector3.Lerp(startMin, min, k), Vector3.Lerp(startMax, max, k));
                yield return null;
            }
            layout.SetBounds(min, max);
        }

        public IEnumerator TiltTo(Transform t, float angle, float duration)
        {
            float start = t.localEulerAngles.x;
            if (start > 0f)
                start -= 360f;
            for (float elapsed = 0f; elapsed < duration; elapsed += Time.deltaTime)
            {
                t.localEulerAngles = new Vector3(Mathf.Lerp(start, angle, Smooth(elapsed, duration)), 0f, 0f);
                yield return null;
            }
            t.localEulerAngles = new Vector3(angle, 0f, 0f);
        }

        public IEnumerator MoveTo(Transform t, Vector3 position, float duration)
        {
            Vector3 start = t.position;
            for (float elapsed = 0f; elapsed < duration; elapsed += Time.deltaTime)
            {
                t.position = Vector3.Lerp(start, position, Smooth(elapsed, duration));
                yield return null;
            }
            t.position = position;
        }

        static Vector3 Scaled(Vector3 v, Vector3 by) { return new Vector3(v.x * by.x, v.y * by.y, v.z * by.z); }

        public IEnumerator Wobble(Transform t, Vector3 positionAmplitude, Vector3 rotationAmplitude, float duration)
        {
            Vector3 start = t.position;
            Quaternion startRotation = t.rotation;
            for (float elapsed = 0f; elapsed < duration; elapsed += Time.deltaTime)
            {
                float damping = 1f - Mathf.Clamp01(elapsed / duration);
                t.position = start + Scaled(Random.onUnitSphere, positionAmplitude).normalized * damping * 0.01f;
                Vector3 axis = Scaled(Random.onUnitSphere, rotationAmplitude);
                t.rotation = startRotation * Quaternion.AngleAxis(2f * damping, axis);
                yield return null;
            }
            t.position = start;
            t.rotation = startRotation;
        }
    }
}
