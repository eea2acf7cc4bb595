using Screens;
using VeltoEngine;

namespace Menus
{
    /// A menu panel with two buttons that open the game's two web pages in
    /// the system browser, and a close button.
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

        public void OpenFirstLink() { Application.OpenURL(Literals.NewsPage); }
        public void OpenSecondLink() { Application.OpenURL(Literals.SupportPage); }
        public void Close() { gameObject.SetActive(false); }
    }
}
