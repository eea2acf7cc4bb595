using Rider;
using Touches;
using VeltoEngine;

namespace Hud
{
    /// A spin's direction: an animation mirrored by the spin's sign at the
    /// last touch point, hidden when it ends.
    public class DirectionIndicator : MonoBehaviour
    {
        public Pix2dSpriteAnimator animator;
        public Vector3 scale;

        void Start()
        {
            VornController.SpinStarted.AddListener(gameObject, nameof(OnDirection));
            animator.ClipCompleted = OnDone;
        }

        void OnDone(Pix2dSpriteAnimator source, Pix2dSpriteAnimationClip clip)
        {
            animator.GetComponent<Renderer>().enabled = false;
        }

        public void OnDirection(int direction)
        {
            if (direction != 1 && direction != -1)
                return;
            Debug.Log(Literals.DirectionShown + direction.ToString(System.Globalization.CultureInfo.InvariantCulture));
            scale = new Vector3(-direction, 1f, 1f);
            transform.localScale = scale;
            Renderer view = animator.GetComponent<Renderer>();
            if (!view.enabled)
                view.enabled = true;
            animator.Play(Literals.DirectionClip);
            Vector2 touch = TouchInput.LastTouchPoint;
            transform.position = new Vector3(touch.x, touch.y, transform.position.z);
        }
    }
}
