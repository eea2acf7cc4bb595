using Ghosts;
using Scenes;
using Services;
using VeltoEngine;

namespace Screens
{
    /// Shows how the services' background upload went: a working message
    /// while it runs, then success or failure, and a button that goes on.
    public class ServicesStatusPanel : MonoBehaviour
    {
        public Pix2dTextMesh message;
        public MenuButton continueButton;
        public MenuButton secondButton;

        void Start()
        {
            GhostService.UploadStarted.AddOneShotListener(gameObject, nameof(OnStarted));
            GhostService.UploadResult.AddOneShotListener(gameObject, nameof(OnResult));
            GhostRace.StatusFlag.AddListener(gameObject, nameof(OnSessionState));
            SetChildrenVisible(false);
            continueButton.Clicked.AddListener(gameObject, nameof(OnContinue));
            continueButton.SetInteractable(false);
        }

        public void OnStarted()
        {
            SetChildrenVisible(true);
            message.text = Literals.StatusWorking;
        }

        public void OnResult(bool ok)
        {
            continueButton.SetInteractable(true);
            Debug.Log(Literals.StatusResult + ok);
            message.text = ok ? Literals.StatusDone : Literals.StatusFailed;
        }

        public void OnSessionState(bool flag)
        {
            if (flag)
            {
                if (secondButton != null)
                    secondButton.SetInteractable(false);
                return;
            }
            SetChildrenVisible(true);
            continueButton.SetInteractable(true);
            message.text = Literals.StatusOffline;
        }

        /// The button reads TITLE: back to the title screen.
        public void OnContinue() { SceneLoader.LoadLevel(Names.Bootstrap.FirstLevel); }

        /// Its own collider and the renderers of its children and grandchildren, no deeper.
        public void SetChildrenVisible(bool on)
        {
            Collider2D input = GetComponent<Collider2D>();
            if (input != null)
                input.enabled = on;
            foreach (Transform child in transform)
            {
                SetRenderer(child, on);
                foreach (Transform grandchild in child)
                    SetRenderer(grandchild, on);
            }
        }

        static void SetRenderer(Transform item, bool on)
        {
            Renderer view = item.GetComponent<Renderer>();
            if (view != null)
                view.enabled = on;
        }
    }
}
