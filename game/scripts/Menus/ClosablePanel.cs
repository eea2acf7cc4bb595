using Screens;
using VeltoEngine;

namespace Menus
{
    /// A menu panel that its close button hides.
    public class ClosablePanel : MonoBehaviour
    {
        public MenuButton closeButton;

        void Start() { closeButton.Clicked.AddListener(gameObject, nameof(Close)); }

        public void Close() { gameObject.SetActive(false); }
    }
}
