using Scenes;
using Screens;
using VeltoEngine;

namespace Hud
{
    /// Two buttons of the ending, each loading its scene once.
    public class SceneButtons : MonoBehaviour
    {
        public UiButton firstButton;
        public UiButton secondButton;

        void Start()
        {
            firstButton.pressed.Clear();
            firstButton.pressed.AddOneShotListener(gameObject, nameof(LoadFirst));
            secondButton.pressed.Clear();
            secondButton.pressed.AddOneShotListener(gameObject, nameof(LoadSecond));
        }

        public void LoadFirst() { SceneLoader.LoadLevel(Literals.CreditsScene); }
        public void LoadSecond() { SceneLoader.LoadLevel(Names.Levels.Start); }
    }
}
