using Scenes;
using Screens;
using VeltoEngine;

namespace Hud
{
    /// Two buttons of the ending, each loading its scene once.
    public class SceneButtons : MonoBehaviour
    {
        public MenuButton firstButton;
        public MenuButton secondButton;

        void Start()
        {
            firstButton.Clicked.Clear();
            firstButton.Clicked.AddOneShotListener(gameObject, nameof(LoadFirst));
            secondButton.Clicked.Clear();
            secondButton.Clicked.AddOneShotListener(gameObject, nameof(LoadSecond));
        }

        public void LoadFirst() { SceneLoader.LoadLevel(Literals.CreditsScene); }
        public void LoadSecond() { SceneLoader.LoadLevel(Names.Levels.Start); }
    }
}
