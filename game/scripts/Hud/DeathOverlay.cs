using Enums;
using Game;
using VeltoEngine;

namespace Hud
{
    /// Shown while the player is dead: a sprite and two animations, until
    /// the run restarts. Re-arms its one-shot listener each time it hides.
    public class DeathOverlay : MonoBehaviour
    {
        public Component overlay;
        public Pix2dSpriteAnimator animatorA;
        public Pix2dSpriteAnimator animatorB;

        void Start()
        {
            SetShown(false);
            GameController.PlayerDied.AddOneShotListener(gameObject, nameof(Show));
            GameController.RunRestart.AddListener(gameObject, nameof(Hide));
        }

        void SetShown(bool on)
        {
            overlay.GetComponent<Renderer>().enabled = on;
            animatorA.GetComponent<Renderer>().enabled = on;
            animatorB.GetComponent<Renderer>().enabled = on;
        }

        public void Show(Death death)
        {
            if (GameController.IsFinished)
                return;
            Debug.Log(Literals.DeathShown + death);
            SetShown(true);
            animatorA.Play();
            animatorB.Play();
        }

        public void Hide()
        {
            if (GameController.IsFinished)
                return;
            GameController.PlayerDied.AddOneShotListener(gameObject, nameof(Show));
            SetShown(false);
            animatorA.Stop();
            animatorB.Stop();
        }
    }
}
