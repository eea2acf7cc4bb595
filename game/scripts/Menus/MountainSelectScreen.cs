using System.Collections.Generic;
using Enums;
using Levels;
using Profile;
using Scenes;
using Screens;
using Services;
using Skins;
using Worlds;
using VeltoEngine;

namespace Menus
{
    /// The mountain selection: a row of mountain buttons in a horizontal
    /// scroll area, each locked until its predecessor has a medal, one
    /// selected (the current mountain, or the first open one when the
    /// current has no open button), centred, described in the info panel
    /// and with the player's figure above it; a swipe selects the button
    /// nearest the middle.
    public class MountainSelectScreen : MonoBehaviour
    {
        public const float SwipeOffset = 420f;
        public const float PreviewHeight = 130f;

        public GameObject buttonHolder;
        public MenuButton playButton;
        public MenuButton backButton;
        public MountainInfoPanel infoPanel;
        public Pix2dUIScrollableArea scrollArea;
        public GameObject preview;
        /// Where a locked mountain's tap says what opens it.
        public Pix2dTextMesh messageText;
        public List<MountainButton> buttons = new List<MountainButton>();
        public MountainButton[] buttonArray;
        public float centringOffset = 390f;
        public float tweenTime = 0.5f;

        void Start()
        {
            if (backButton != null)
                backButton.Clicked.AddListener(gameObject, nameof(OnBack));
            if (playButton != null)
                playButton.Clicked.AddListener(gameObject, nameof(OnPlay));
            buttonArray = buttonHolder.GetComponentsInChildren<MountainButton>();
            foreach (MountainButton button in buttonArray)
            {
                button.buttonSelected.AddListener(gameObject, nameof(OnMountainSelected));
                buttons.Add(button);
                button.SetLocked(IsLocked(button.mountain));
            }
            MountainButton.LockedTapped.AddListener(gameObject, nameof(OnLockedTapped));
            DressPreview();
            SelectCurrent();
        }

        void OnDestroy() { MountainButton.LockedTapped.RemoveListener(gameObject, nameof(OnLockedTapped)); }

        /// A locked mountain stays unselected (RIDE still rides the
        /// selected one), and the screen says which medal opens it.
        public void OnLockedTapped(Mountain mountain)
        {
            if (messageText == null)
                return;
            int previous = LevelOrder.PreviousMountain((int)mountain);
            messageText.text = string.Format(System.Globalization.CultureInfo.InvariantCulture, Literals.LockedMessage,
                                             (int)previous);
        }

        /// A mountain opens once the one before it has at least a bronze medal; the first is always open.
        public static bool IsLocked(Mountain mountain)
        {
            if (mountain == Mountain.Mountain11)
                return false;
            int previous = LevelOrder.PreviousMountain((int)mountain);
            float best = StateModel.GetBestTime(previous);
            return MedalRules.MedalForTime((Mountain)previous, best) == 0;
        }

        void DressPreview()
        {
            VornSkinApplier figure = preview != null ? preview.GetComponent<VornSkinApplier>() : null;
            if (figure == null || !StateModel.HasCurrent)
                return;
            int id = StateModel.GetId();
            figure.ApplyDefaults(PlayerRoster.GetWornItems(id), PlayerRoster.GetPlayerColor10(id),
                                 PlayerRoster.GetPlayerColor8(id), PlayerRoster.GetPlayerColor17(id),
                                 PlayerRoster.GetPlayerColor18(id), 1);
        }

        /// The current mountain's button; when it has none or it is locked
        /// (the direct-play level 10, say), the first open button instead.
        public void SelectCurrent()
        {
            MountainButton chosen = null;
            foreach (MountainButton button in buttons)
                if ((int)button.mountain == LevelOrder.CurrentMountain && !button.IsLocked())
                    chosen = button;
            if (chosen == null)
                foreach (MountainButton button in buttons)
                    if (!button.IsLocked())
                    {
                        chosen = button;
                        break;
                    }
            if (chosen == null)
                return;
            tweenTime = 0f;
            chosen.OnClick();
        }

        public void OnMountainSelected(MountainButton button)
        {
            LevelOrder.SetCurrent((int)button.mountain);
            if (infoPanel != null)
                infoPanel.Show(button.mountain);
            if (scrollArea != null && scrollArea.SwipeVelocity == 0f)
            {
                float target = (button.transform.localPosition.x + centringOffset) / scrollArea.ContentLength;
                if (tweenTime <= 0f)
                    scrollArea.Value = target;
                else
                    Twine.To(scrollArea, tweenTime, Literals.ScrollValueMember, target);
            }
            if (preview != null)
            {
                Vector3 at = button.transform.position;
                preview.transform.position = new Vector3(at.x, at.y + PreviewHeight, 0f);
            }
            tweenTime = 0.5f;
        }

        void Update()
        {
            if (scrollArea == null || Mathf.Abs(scrollArea.SwipeVelocity) <= 0f)
                return;
            float centre = scrollArea.ContentLength * Mathf.Clamp01(scrollArea.Value) - SwipeOffset;
            MountainButton nearest = null;
            float bound = 99999f;
            foreach (MountainButton button in buttonArray)
            {
                float distance = Mathf.Abs(centre - button.transform.localPosition.x);
                if (distance < bound)
                {
                    bound = distance;
                    nearest = button;
                }
            }
            if (nearest != null && !nearest.IsSelected() && !nearest.IsLocked())
                nearest.OnClick();
        }

        public void OnBack() { SceneLoader.LoadLevel(Names.Levels.Start); }
        public void OnPlay() { SceneLoader.LoadLevel(Literals.RunPreparationScene); }
    }
}
