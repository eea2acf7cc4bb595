using Screens;
using Util;
using VeltoEngine;

namespace Menus
{
    /// A menu panel with two buttons that open the game's web pages in the
    /// system browser, at the addresses of the endpoint table, and a close
    /// button.
    public class LinksPanel : MonoBehaviour
    {
        public MenuButton closeButton;
        public MenuButton firstLinkButton;
        public MenuButton secondLinkButton;

        void Start()
        {
            closeButton.Clicked.AddListener(gameObject, nameof(Close));
            firstLinkButton.Clicked.AddListener(gameObject, nameof(OpenFirstLink));
            secondLinkButton.Clicked.AddListener(gameObject, nameof(OpenSecondLink));
        }

        static void Open(string role)
        {
            string url = GameSettings.Endpoint(role);
            if (string.IsNullOrEmpty(url))
                Debug.LogWarning(Literals.NoPage + role);
            else
                Application.OpenURL(url);
        }

        public void OpenFirstLink() { Open(Literals.FirstPageRole); }
        public void OpenSecondLink() { Open(Literals.SecondPageRole); }
        public void Close() { gameObject.SetActive(false); }
    }
}
