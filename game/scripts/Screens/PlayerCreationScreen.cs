using System.Collections.Generic;
using Catalogue;
using Enums;
using Profile;
using Scenes;
using Services;
using Skins;
using VeltoEngine;

namespace Screens
{
    /// Making a new player: two item pages (a class tab, then stepping
    /// through the class's offered items or picking its colours; a random
    /// dress) and a profile page (name, subtitle, country, create). Three
    /// previews wear the loadout being chosen and the camera glides to the
    /// page's preview. When the roster announces the new player it is
    /// selected and the main menu loads.
    public class PlayerCreationScreen : MonoBehaviour
    {
        public const int WholeClass = 9999;
        public const int DefaultCountry = 251;
        public const float CameraDepth = -10f;

        /// How many of a class's catalogue items the screen offers; any class not listed is offered whole.
        public static Dictionary<VornSkinItemClass, int> ClassLimits = new Dictionary<VornSkinItemClass, int>();

        public Pix2dTextMesh nameText;
        public Pix2dTextMesh subtitleText;
        public CountryPicker countryPicker;
        public GameObject countryPickerObject;
        public TouchTarget startArea;
        public SmoothFollower cameraFollower;
        public SkeletonAnimation preview1;
        public SkeletonAnimation preview2;
        public SkeletonAnimation preview3;
        public GameObject colourPanelA;
        public GameObject colourPanelB;
        public GameObject itemPanel;
        public GameObject tabs1;
        public GameObject tabs2;
        public MenuButton previousButton;
        public MenuButton nextButton;
        public GameObject itemPageObject;
        public MenuButton countryButton;
        public FlagSprite flag;
        public MenuButton randomButton;
        public MenuButton createButton;
        public Component profileObject;
        public Pix2dTextMesh classLabel;
        public List<SkinClassTab> tabs = new List<SkinClassTab>();
        public List<ColorPicker> colourPickers = new List<ColorPicker>();
        public List<VornSkinItem> items = new List<VornSkinItem>();
        public VornSkinItemClass page1Class;
        public VornSkinItemClass page2Class;
        public CreationPage startPage;
        public CreationPage page;
        public int itemIndex;
        public VornSkinItemClass currentClass;
        public PlayerFlag country;
        // The header's own text (the screen's title), which the profile page shows again.
        string title;

        static void Listen(Signals.Signal signal, GameObject target, string handler)
        {
            if (signal != null)
                signal.AddListener(target, handler);
        }

        void Start()
        {
            ClassLimits = new Dictionary<VornSkinItemClass, int>
            {
                { VornSkinItemClass.Class01, 15 },
                { VornSkinItemClass.Class00, 10 },
                { VornSkinItemClass.Class06, 4 },
                { VornSkinItemClass.Class05, 4 },
                { VornSkinItemClass.Class04, 4 },
                { VornSkinItemClass.Class12, 5 },
                { VornSkinItemClass.Class13, 9 },
            };
            if (startArea != null)
                startArea.Tapped.AddListener(gameObject, nameof(OnStartTouched));
            ListenButton(nextButton, nameof(NextPage));
            ListenButton(previousButton, nameof(PreviousPage));
            ListenButton(randomButton, nameof(Randomize));
            ListenButton(countryButton, nameof(OpenCountryPicker));
            ListenButton(createButton, nameof(OnCreate));
            if (countryPicker != null)
            {
                countryPicker.Chosen.AddListener(gameObject, nameof(SetCountry));
                countryPicker.Closed.AddListener(gameObject, nameof(CloseCountryPicker));
            }
            if (classLabel != null)
                title = classLabel.text;
            CollectColorPickers();
            CollectTabs();
            if (itemPanel != null)
                foreach (StepArrows arrows in itemPanel.GetComponentsInChildren<StepArrows>(true))
                    arrows.stepped.AddListener(gameObject, nameof(StepItem));
            SkinLoadout.Changed.AddListener(gameObject, nameof(OnLoadoutChanged));
            SetCountry((PlayerFlag)DefaultCountry);
        }

        void OnDestroy() { SkinLoadout.Changed.RemoveListener(gameObject, nameof(OnLoadoutChanged)); }

        void ListenButton(MenuButton button, string handler)
        {
            if (button != null)
                button.Clicked.AddListener(gameObject, handler);
        }

        public static int LimitOf(VornSkinItemClass itemClass)
        {
            int count;
            return ClassLimits.TryGetValue(itemClass, out count) ? count : WholeClass;
        }

        IEnumerable<SkeletonAnimation> Previews()
        {
            foreach (SkeletonAnimation preview in new[] { preview1, preview2, preview3 })
                if (preview != null)
                    yield return preview;
        }

        IEnumerable<VornSkinApplier> Appliers()
        {
            foreach (SkeletonAnimation preview in Previews())
            {
                VornSkinApplier applier = preview.GetComponent<VornSkinApplier>();
                if (applier != null)
                    yield return applier;
            }
        }

        public void OnStartTouched()
        {
            string[] animations = { Literals.PreviewAnimationA, Literals.PreviewAnimationB, Literals.PreviewAnimationC };
            SkeletonAnimation[] previews = { preview1, preview2, preview3 };
            for (int i = 0; i < previews.Length; i++)
                if (previews[i] != null && previews[i].state != null)
                    previews[i].state.SetAnimation(0, animations[i], true);
            SkinLoadout.Instance.SetDefaults(CatalogueItems.FirstItems());
            // The start area has done its work: its prompt goes, and a
            // later tap cannot reach it and reset the look.
            SetActive(startArea, false);
            ShowPage(startPage);
        }

        public void NextPage()
        {
            if (page == CreationPage.FirstItems)
                ShowPage(CreationPage.SecondItems);
            else if (page == CreationPage.SecondItems)
                ShowPage(CreationPage.Profile);
        }

        public void PreviousPage()
        {
            if (page == CreationPage.SecondItems)
                ShowPage(CreationPage.FirstItems);
            else if (page == CreationPage.Profile)
                ShowPage(CreationPage.SecondItems);
        }

        public void OpenCountryPicker() { SetActive(countryPickerObject, true); }

        public void CloseCountryPicker() { SetActive(countryPickerObject, false); }

        public void SetCountry(PlayerFlag chosen)
        {
            country = chosen;
            SetActive(countryPickerObject, false);
            if (flag != null)
                flag.Show(chosen);
        }

        public void CollectTabs()
        {
            foreach (GameObject holder in new[] { tabs1, tabs2 })
                if (holder != null)
                    foreach (SkinClassTab tab in holder.GetComponentsInChildren<SkinClassTab>(true))
                    {
                        tabs.Add(tab);
                        tab.Selected.AddListener(gameObject, nameof(OnClassSelected));
                    }
        }

        public void CollectColorPickers()
        {
            foreach (GameObject panel in new[] { colourPanelA, colourPanelB })
                if (panel != null)
                    foreach (ColorPicker picker in panel.GetComponentsInChildren<ColorPicker>(true))
                    {
                        colourPickers.Add(picker);
                        picker.Changed.AddListener(gameObject, nameof(OnColorChanged));
                    }
        }

        public void SelectTab(VornSkinItemClass itemClass)
        {
            foreach (SkinClassTab tab in tabs)
                if (tab.ItemClass() == itemClass && tab.button != null)
                    tab.button.Select();
        }

        public void OnColorChanged(ColorPicker picker)
        {
            foreach (VornSkinApplier applier in Appliers())
                applier.SetSlotsRgb(CatalogueItems.GetSlots(picker.GetSkinClass()), picker.GetColour());
        }

        public void OnLoadoutChanged(Dictionary<VornSkinItemClass, VornSkinItem> loadout)
        {
            List<VornSkinItem> list = new List<VornSkinItem>(loadout.Values);
            foreach (VornSkinApplier applier in Appliers())
                applier.ApplyItems(list, 0);
        }

        static void SetActive(GameObject piece, bool on)
        {
            if (piece != null)
                piece.SetActive(on);
        }

        static void SetActive(Component piece, bool on)
        {
            if (piece != null)
                piece.gameObject.SetActive(on);
        }

        public void ShowPage(CreationPage shown)
        {
            page = shown;
            SetActive(countryPickerObject, false);
            int index = (int)shown;
            if (index < 0 || index > 2)
                return;
            bool items = index < 2;
            SetActive(previousButton, index > 0);
            SetActive(tabs1, index == 0);
            SetActive(tabs2, index == 1);
            SetActive(itemPageObject, items);
            SetActive(countryButton, !items);
            SetActive(randomButton, items);
            SetActive(createButton, !items);
            SetActive(profileObject, !items);
            SetActive(nextButton, items);
            SetActive(itemPanel, items);
            if (!items)
            {
                SetActive(colourPanelB, false);
                SetActive(colourPanelA, false);
                // No class is chosen here: the header names the screen, not the last tab.
                if (classLabel != null && title != null)
                    classLabel.text = title;
            }
            if (index == 0)
                SelectTab(page1Class);
            else if (index == 1)
                SelectTab(page2Class);
            SkeletonAnimation preview = index == 0 ? preview1 : index == 1 ? preview2 : preview3;
            // Every page centres its rider between the name and subtitle
            // fields; the profile page's stands lower, clear of the header,
            // with its board above the screen's bottom (at 230 it was cut).
            float dx = -20f;
            float dy = index == 2 ? 200f : 100f;
            if (preview != null && cameraFollower != null)
            {
                Vector3 at = preview.transform.position;
                cameraFollower.SetTarget(new Vector3(at.x + dx, at.y + dy, CameraDepth));
            }
        }

        /// The class's member name made readable.
        public static string ClassLabel(VornSkinItemClass itemClass)
        {
            string text = itemClass.ToString();
            for (int i = 0; i + 1 < Literals.ClassLabelReplacements.Length; i += 2)
                text = text.Replace(Literals.ClassLabelReplacements[i], Literals.ClassLabelReplacements[i + 1]);
            return text;
        }

        static bool IsColourOnly(VornSkinItemClass itemClass)
        {
            return itemClass == VornSkinItemClass.Class08 || itemClass == VornSkinItemClass.Class17 ||
                   itemClass == VornSkinItemClass.Class18;
        }

        public void OnClassSelected(VornSkinItemClass itemClass)
        {
            currentClass = itemClass;
            if (classLabel != null)
                classLabel.text = ClassLabel(itemClass);
            bool first = itemClass == VornSkinItemClass.Class08, second = itemClass == VornSkinItemClass.Class17;
            SetActive(itemPanel, !first && !second);
            SetActive(colourPanelB, second);
            SetActive(colourPanelA, first);
            if (IsColourOnly(itemClass))
                return;
            VornSkinItemClass read = itemClass == VornSkinItemClass.Class09 ? VornSkinItemClass.Class04 : itemClass;
            VornSkinItem equipped;
            if (!SkinLoadout.Picked.TryGetValue(read, out equipped))
            {
                Debug.LogWarning(Literals.NothingEquipped + (int)read);
                return;
            }
            itemIndex = CatalogueItems.IndexInClass(equipped);
            EquipCurrent(currentClass);
        }

        public void StepItem(int step)
        {
            itemIndex = itemIndex + step;
            if (itemIndex > items.Count - 1)
                itemIndex = 0;
            if (itemIndex < 0)
                itemIndex = items.Count - 1;
            EquipCurrent(currentClass);
        }

        /// Equips the offered item at the index; the combined class 9 moves
        /// classes 4, 5 and 6 together. An index past the offered items (an
        /// equipped item beyond the class's limit) starts again at the first.
        public void EquipCurrent(VornSkinItemClass itemClass)
        {
            if (itemClass != VornSkinItemClass.Class09)
            {
                items = CatalogueItems.GetItemsOfClass(itemClass, LimitOf(itemClass));
                EquipAt(items);
                return;
            }
            foreach (VornSkinItemClass part in new[] { VornSkinItemClass.Class04, VornSkinItemClass.Class05, VornSkinItemClass.Class06 })
            {
                items = CatalogueItems.GetItemsOfClass(part, LimitOf(part));
                EquipAt(items);
            }
        }

        void EquipAt(List<VornSkinItem> offered)
        {
            if (offered.Count == 0)
                return;
            if (itemIndex < 0 || itemIndex >= offered.Count)
                itemIndex = 0;
            SkinLoadout.Instance.EquipAndNotify(offered[itemIndex]);
        }

        void EquipRandom(VornSkinItemClass itemClass)
        {
            List<VornSkinItem> offered = CatalogueItems.GetItemsOfClass(itemClass, LimitOf(itemClass));
            if (offered.Count > 0)
                SkinLoadout.Instance.EquipAndNotify(offered[Random.Range(0, offered.Count)]);
        }

        public void Randomize()
        {
            if (page == CreationPage.FirstItems)
            {
                RandomizeColours(VornSkinItemClass.Class08, VornSkinItemClass.Class10);
                int count = CatalogueItems.GetItemsOfClass(VornSkinItemClass.Class04, LimitOf(VornSkinItemClass.Class04)).Count;
                int r = Random.Range(0, count);
                foreach (VornSkinItemClass part in new[] { VornSkinItemClass.Class04, VornSkinItemClass.Class05, VornSkinItemClass.Class06 })
                {
                    List<VornSkinItem> offered = CatalogueItems.GetItemsOfClass(part, LimitOf(part));
                    if (r < offered.Count)
                        SkinLoadout.Instance.EquipAndNotify(offered[r]);
                }
                foreach (VornSkinItemClass itemClass in new[] { VornSkinItemClass.Class00, VornSkinItemClass.Class01,
                                                                VornSkinItemClass.Class03, VornSkinItemClass.Class02 })
                    EquipRandom(itemClass);
            }
            else if (page == CreationPage.SecondItems)
            {
                RandomizeColours(VornSkinItemClass.Class17, VornSkinItemClass.Class18);
                foreach (VornSkinItemClass itemClass in new[] { VornSkinItemClass.Class12, VornSkinItemClass.Class13,
                                                                VornSkinItemClass.Class19 })
                    EquipRandom(itemClass);
            }
        }

        void RandomizeColours(VornSkinItemClass a, VornSkinItemClass b)
        {
            foreach (ColorPicker picker in colourPickers)
                if (picker.GetSkinClass() == a || picker.GetSkinClass() == b)
                    picker.Randomize();
        }

        /// The whole text typed into the input that shows on `label`: a
        /// text longer than its field shows only its end there.
        static string Typed(Pix2dTextMesh label)
        {
            if (label == null)
                return null;
            foreach (Pix2dUITextInput input in FindObjectsOfType<Pix2dUITextInput>())
                if (input.inputLabel == label)
                    return input.Text;
            return label.text;
        }

        public void OnCreate()
        {
            string name = Typed(nameText), subtitle = Typed(subtitleText);
            if (string.IsNullOrEmpty(name) || string.IsNullOrEmpty(subtitle))
                return;
            createButton.SetInteractable(false);
            Dictionary<VornSkinItemClass, Color> colours = new Dictionary<VornSkinItemClass, Color>();
            foreach (ColorPicker picker in colourPickers)
            {
                // A picker left without a choice never tinted the previews:
                // its class is saved untinted, as they show it.
                if (!picker.HasChoice())
                    continue;
                if (colours.ContainsKey(picker.GetSkinClass()))
                {
                    // A scene holds one picker a class; a second one's colour is left out.
                    Debug.LogWarning(Literals.SecondPicker + (int)picker.GetSkinClass());
                    continue;
                }
                colours.Add(picker.GetSkinClass(), picker.GetColour());
            }
            PlayerRoster.PlayerCreated.AddOneShotListener(gameObject, nameof(OnPlayerCreated));
            CoroutineHost.Run(PlayerRoster.CreatePlayer(name, subtitle, (int)country,
                                                        SkinLoadout.Instance.GetPickedItems(), colours));
        }

        public void OnPlayerCreated(PlayerObj player)
        {
            PlayerRoster.SelectPlayer(player.Id);
            SceneLoader.LoadLevel(Names.Levels.Start);
        }
    }
}
