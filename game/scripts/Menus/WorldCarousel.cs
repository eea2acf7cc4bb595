using System.Collections.Generic;
using Enums;
using Profile;
using Screens;
using Signals;
using Skins;
using VeltoEngine;

namespace Menus
{
    /// The world-selection screen: a strip of world cards slid a card at a
    /// time. The strip's end point moves at once, so quick presses add up
    /// while the slide runs. It opens on the current card with the selected
    /// player's figure, name and subtitle, and rides on to the mountain
    /// selection, where the world's mountains are picked.
    public class WorldCarousel : MonoBehaviour
    {
        const float SlideSeconds = 0.5f;
        const int SlideEase = 4;
        const string PositionMember = "position";
        const string PlayScene = Names.Levels.Mountains;
        const string LeaveScene = "Menu";

        public Pix2dTextMesh worldNameText;
        public MenuButton buttonA;
        public MenuButton buttonB;
        public MenuButton buttonC;
        public MenuButton buttonD;
        public Pix2dTextMesh nameText;
        public Pix2dTextMesh secondText;
        public VornSkinApplier skinApplier;
        public GameObject strip;
        public List<WorldCard> worlds = new List<WorldCard>();
        public float targetX;
        public float step;
        public int index;

        public static readonly Signal WorldChanged = new Signal(typeof(World));

        void Start()
        {
            step = 1024f;
            GameObject me = gameObject;
            buttonA.Clicked.AddListener(me, nameof(ShowPrevious));
            buttonB.Clicked.AddListener(me, nameof(ShowNext));
            buttonC.Clicked.AddListener(me, nameof(PlayWorld));
            buttonD.Clicked.AddListener(me, nameof(LeaveScreen));
            // A carousel without the figure and the texts has nothing of the
            // player's to show, and only a selected player can be shown:
            // without one (the screen loaded on its own) the figure keeps
            // its default look.
            if (skinApplier == null || nameText == null || secondText == null)
                return;
            if (StateModel.HasCurrent)
                ShowCurrent();
            else
                Debug.LogWarning(Literals.CarouselWithoutPlayer);
        }

        public void ShowCurrent()
        {
            WorldChanged.Send(worlds[index].World);
            skinApplier.ApplyDefaults(StateModel.GetEquippedItems(), StateModel.GetColour10(), StateModel.GetColour8(),
                                      StateModel.GetColour17(), StateModel.GetColour18(), 0);
            View.TextFit.Show(nameText, StateModel.GetName());
            View.TextFit.Show(secondText, StateModel.GetSecondName());
        }

        public void ShowPrevious()
        {
            if (index > 0)
                Slide(step, -1);
        }

        public void ShowNext()
        {
            if (index < worlds.Count - 1)
                Slide(-step, 1);
        }

        void Slide(float signedStep, int change)
        {
            Transform t = strip.transform;
            Vector3 p = t.position;
            targetX += signedStep;
            index += change;
            Tweener tween = Twine.To(t, SlideSeconds, PositionMember, new Vector3(targetX, p.y, p.z));
            tween.easeType = (EaseKind)SlideEase;
            World world = worlds[index].World;
            WorldChanged.Send(world);
            if (worldNameText != null)
                worldNameText.text = world.ToString();
        }

        public void PlayWorld()
        {
            Scenes.SceneLoader.LoadLevel(PlayScene);
        }

        public void LeaveScreen()
        {
            Scenes.SceneLoader.LoadLevel(LeaveScene);
        }
    }
}
