using VeltoEngine;

namespace Misc
{
    /// A marker that shows beside a target while its clip plays.
    public class TargetMarker : MonoBehaviour
    {
        const string ShowClip = "marker";

        public Pix2dSpriteAnimator animator;
        public Vector3 placement;

        void Awake()
        {
            placement = Vector3.zero;
            GetComponent<Renderer>().enabled = false;
            if (animator != null)
                animator.ClipCompleted = Hide;
        }

        /// The marker's local z scale becomes 0.
        public void Show(Transform target, float scale)
        {
            GetComponent<Renderer>().enabled = true;
            animator.Play(ShowClip);
            Vector3 t = target.position;
            placement = new Vector3(t.x + 0.7f, t.y - 1.3f, transform.position.z);
            transform.position = placement;
            transform.eulerAngles = target.eulerAngles;
            transform.localScale = new Vector3(scale, scale, 0f);
        }

        public void Hide(Pix2dSpriteAnimator played, Pix2dSpriteAnimationClip clip)
        {
            GetComponent<Renderer>().enabled = false;
            animator.StopAndResetFrame();
        }
    }
}
