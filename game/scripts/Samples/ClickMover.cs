using System.Collections;
using VeltoEngine;

namespace Samples
{
    /// A click on empty space (no 3D collider under the mouse) moves the
    /// mover between home and away in 0.5 s; clicks during a move are
    /// ignored. The spinners tumble every frame.
    public class ClickMover : MonoBehaviour
    {
        public Transform mover;
        public Transform reference;
        public Transform[] spinners = new Transform[0];
        public Vector3 home;
        public Vector3 away;
        public bool atHome = true;
        public bool moving;

        void Start()
        {
            home = mover.localPosition;
            away = home - reference.localPosition;
        }

        void Update()
        {
            if (Input.GetMouseButtonDown(0) && !moving && Camera.main != null)
            {
                Ray ray = Camera.main.ScreenPointToRay(Input.mousePosition);
                if (!Physics.Raycast(ray))
                {
                    StartCoroutine(atHome ? Move(home, away) : Move(away, home));
                    atHome = !atHome;
                }
            }
            foreach (Transform spinner in spinners)
                if (spinner != null)
                    spinner.Rotate(Random.insideUnitSphere, Time.deltaTime * 360f);
        }

        IEnumerator Move(Vector3 from, Vector3 to)
        {
            moving = true;
            for (float t = 0f; t < 0.5f; t += Time.deltaTime)
            {
                mover.localPosition = Vector3.Lerp(from, to, Mathf.SmoothStep(0f, 1f, Mathf.Clamp01(t / 0.5f)));
                yield return null;
            }
            mover.localPosition = to;
            moving = false;
        }
    }
}
