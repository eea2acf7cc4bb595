using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using Catalogue;
using Enums;
using MainMenuScreen = Menus.MainMenuScreen;
using Profile;
using Screens;
using Services;
using VeltoEngine;

namespace GameProbes
{
    /// The main menu and the player creation screen built from plain
    /// objects: the menu without a player (its intro and slide-in frame by
    /// frame, placed from menu-layout.txt), the creation of a player over
    /// creation-products.txt against the game's server, the menu again with
    /// that player, the completion percentages of completion-times.txt and
    /// a menu started with the music already past 2 s. Answers go to
    /// menu-screens.txt, one line a frame of the slide to menu-frames.txt;
    /// the slide with a player is also shot half a second in and at its end
    /// (menu-mid.png, menu-end.png) through a camera over the pieces.
    public class MenuScreensProbe : MonoBehaviour
    {
        static readonly string[] Pieces =
        {
            "button1", "button2", "block3", "button3", "playerBlock", "button4", "button5", "playerExtra",
            "anchorA", "anchorB", "character",
        };

        const float MenuView = 1000f, MenuViewX = 175f, MenuViewY = 0f;

        StreamWriter m_Results;
        StreamWriter m_Frames;
        MenuFixture m_Menu;

        static string F(float value) { return ProbeFiles.FloatBits(value); }
        static string P(Vector3 v) { return F(v.x) + "," + F(v.y) + "," + F(v.z); }

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
            m_Results.Flush();
        }

        static GameObject Shown(string name, Transform parent) { return MenuFixture.Shown(name, parent); }

        Pix2dSprite Sprite(string name, Transform parent) { return m_Menu.Sprite(name, parent); }

        string Places(MainMenuScreen menu)
        {
            List<string> places = new List<string>();
            foreach (Transform piece in menu.GetComponentsInChildren<Transform>(true))
                if (m_Menu.Layout.ContainsKey(piece.name))
                    places.Add(piece.name + "=" + P(piece.position));
            return string.Join(";", places.ToArray());
        }

        static string State(MainMenuScreen menu)
        {
            return menu.button1.IsInteractable() + "," + menu.button2.IsInteractable() + "," +
                   menu.button3.IsInteractable() + "," + menu.completionLabel.GetComponent<Renderer>().enabled + "," +
                   menu.playerExtra.activeSelf + "," + menu.noPlayer + "," + menu.completionLabel.text;
        }

        /// The menu frame by frame until the slide has ended: the music's
        /// time, the frame's delta, the intro's flags and every piece's place.
        IEnumerator Slide(MainMenuScreen menu, string label, int frames, bool shots)
        {
            int sliding = 0;
            List<string> taken = new List<string>();
            for (int i = 0; i < frames; i++)
            {
                yield return null;
                if (menu.slideStarted)
                    sliding++;
                // Screenshots half a second into the slide and at the end.
                if (shots && (sliding == 30 || i == frames - 1))
                {
                    string shot = "menu-" + (i == frames - 1 ? "end" : "mid") + ".png";
                    Application.CaptureScreenshot(shot);
                    taken.Add(shot + ":" + i);
                }
                m_Frames.WriteLine(label + " " + i + " " + F(Sound.SoundManager.GetMusicTime()) + " " + F(Time.deltaTime) +
                                   " " + menu.introStarted + " " + menu.slideStarted + " " + F(menu.overlayAlpha) + " " +
                                   F(menu.overlay.color.a) + " " + (menu.introAnimator != null) + " " +
                                   (menu.animatorB != null) + " " + (menu.animatorA != null) + " " + Places(menu));
            }
            m_Frames.Flush();
            if (shots)
            {
                Put("menu-shots", string.Join(",", taken.ToArray()));
                // The last screenshot is drawn at the end of its frame, before the pieces go.
                yield return null;
            }
        }

        /// Without any player: disabled buttons, the figure out of sight,
        /// the hidden label and extra; the intro and slide; play and the panels.
        IEnumerator MenuWithoutPlayer()
        {
            PlayerRoster.Records = Json.JSONObject.EmptyArray;
            PlayerRoster.Players.Clear();
            GameObject root = new GameObject("MainMenu");
            root.SetActive(false);
            MainMenuScreen menu = m_Menu.Menu(root);
            root.SetActive(true);
            yield return null;
            Put("menu-empty", State(menu) + "|" + Places(menu));
            yield return StartCoroutine(Slide(menu, "empty", 240, false));
            // The rig has no renderer to step its state: a quarter second and more by hand.
            Sinew.AnimationState state = menu.character.GetComponent<SkeletonAnimation>().state;
            string first = state.GetCurrent(0).ToString() + "," + state.GetCurrent(0).Loop;
            state.Update(0.3f);
            state.Apply(new Sinew.Skeleton(m_Menu.FigureData));
            state.Update(0.05f);
            Put("menu-figure", first + "," + state.GetCurrent(0).ToString() + "," + state.GetCurrent(0).Loop);
            menu.button3.Clicked.Send();
            menu.button4.Clicked.Send();
            menu.button2.Clicked.Send();
            menu.button5.Clicked.Send();
            Put("menu-panels", menu.panel1.activeSelf + "," + menu.panel2.activeSelf + "," + menu.panel3.activeSelf);
            Destroy(root);
            yield return null;
        }

        /// A player stored but none selected: the first is selected, the
        /// pieces start from anchor B, and play asks for mountain selection.
        IEnumerator MenuWithPlayer()
        {
            PlayerPrefs.DeleteKey("selectedPlayer");
            PlayerRoster.Players.Clear();
            GameObject root = new GameObject("MainMenu");
            root.SetActive(false);
            MainMenuScreen menu = m_Menu.Menu(root);
            // A camera over the pieces' squares for the slide's screenshots.
            GameObject eye = new GameObject("Eye");
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = MenuView;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;
            eye.transform.position = new Vector3(MenuViewX, MenuViewY, -10f);
            Put("menu-view", F(MenuView) + "," + F(MenuViewX) + "," + F(MenuViewY) + "," + VeltoEngine.Screen.width + "," +
                VeltoEngine.Screen.height + "," + F(MenuFixture.LookSize));
            root.SetActive(true);
            yield return null;
            Put("menu-player", State(menu) + "|" + PlayerRoster.GetSelectedPlayerId() + "|" + Places(menu));
            yield return StartCoroutine(Slide(menu, "player", 150, true));
            Destroy(eye);
            menu.button3.Clicked.Send();
            menu.button1.Clicked.Send();
            Destroy(root);
            yield return null;
        }

        /// A stored selection the roster lacks: the first stored player instead.
        IEnumerator MenuWithUnknownSelection()
        {
            PlayerPrefs.SetInt("selectedPlayer", 12345);
            GameObject root = new GameObject("MainMenu");
            root.SetActive(false);
            MainMenuScreen menu = m_Menu.Menu(root);
            root.SetActive(true);
            yield return null;
            Put("menu-unknown", PlayerRoster.GetSelectedPlayerId() + "," + menu.noPlayer + "," + StateModel.GetId());
            Destroy(root);
            yield return null;
        }

        /// The music already 2.5 s in when the menu starts: the slide begins
        /// in the first frame, before the intro's trigger.
        IEnumerator MenuAfterMusic()
        {
            Sound.SoundManager.PlayMusic(MainMenuScreen.IntroMusic, false);
            while (Sound.SoundManager.GetMusicTime() <= 2.5f)
                yield return null;
            GameObject root = new GameObject("MainMenu");
            root.SetActive(false);
            MainMenuScreen menu = m_Menu.Menu(root);
            root.SetActive(true);
            yield return null;
            Put("menu-late", menu.slideStarted + "," + menu.introStarted);
            Destroy(root);
        }

        /// completion-times.txt: a case a line, "name m:time m:time ...", the
        /// times as float bits; the rest of the mountains unplayed.
        void Completion()
        {
            List<string> answers = new List<string>();
            int id = -100;
            foreach (string line in ProbeFiles.Lines("completion-times.txt"))
            {
                string[] parts = line.Split(' ');
                PlayerObj player = new PlayerObj(id--, "Percent", "Probe", 1, new List<VornSkinItem>(),
                    new List<VornSkinItem>(), Color.white, Color.white, Color.white, Color.white);
                for (int i = 1; i < parts.Length; i++)
                {
                    string[] pair = parts[i].Split(':');
                    float time = System.BitConverter.ToSingle(System.BitConverter.GetBytes(
                        uint.Parse(pair[1], NumberStyles.HexNumber)), 0);
                    player.SetBestTime(int.Parse(pair[0], CultureInfo.InvariantCulture), time);
                }
                StateModel saved = StateModel.Current;
                new StateModel(player);
                answers.Add(parts[0] + ":" + MainMenuScreen.CompletionPercent());
                StateModel.Current = saved;
            }
            Put("completion", string.Join(",", answers.ToArray()));
        }

        // ---- player creation ----

        PlayerCreationScreen m_Creation;
        readonly List<string> m_Created = new List<string>();

        public void OnCreated(PlayerObj player) { m_Created.Add(player.Id.ToString(CultureInfo.InvariantCulture)); }

        ColorPicker Picker(string name, Transform panel, VornSkinItemClass itemClass, ColorSwatch template, int colours)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = panel;
            ColorPicker picker = go.AddComponent<ColorPicker>();
            picker.swatchTemplate = template;
            picker.skinClass = itemClass;
            for (int i = 0; i < colours; i++)
                picker.colours.Add(new Color(i / 8f, 1f - i / 8f, ((int)itemClass % 5) / 4f, 1f));
            return picker;
        }

        SkinClassTab Tab(string name, Transform holder, VornSkinItemClass itemClass)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = holder;
            SelectButton button = go.AddComponent<SelectButton>();
            button.offSprite = Sprite(name + "Off", go.transform);
            SkinClassTab tab = go.AddComponent<SkinClassTab>();
            tab.button = button;
            tab.itemClass = itemClass;
            return tab;
        }

        static string Equipped()
        {
            List<string> items = new List<string>();
            foreach (KeyValuePair<VornSkinItemClass, VornSkinItem> pair in SkinLoadout.Picked)
                items.Add((int)pair.Key + ":" + CatalogueItems.IndexInClass(pair.Value));
            return string.Join(",", items.ToArray());
        }

        string Shown(PlayerCreationScreen s)
        {
            Component[] order =
            {
                s.previousButton, s.tabs1.transform, s.tabs2.transform, s.itemPageObject.transform, s.countryButton,
                s.flag, s.randomButton, s.createButton, s.profileObject, s.nextButton, s.itemPanel.transform,
                s.colourPanelB.transform, s.colourPanelA.transform,
            };
            List<string> on = new List<string>();
            foreach (Component c in order)
                on.Add(c.gameObject.activeSelf ? "1" : "0");
            return string.Join("", on.ToArray());
        }

        IEnumerator Creation()
        {
            CatalogueItems.ClearProducts();
            foreach (string line in ProbeFiles.Lines("creation-products.txt"))
            {
                string[] f = line.Split(' ');
                CatalogueItems.AddProduct(new Product((VornSkinItemClass)int.Parse(f[0]), (VornSkinItem)int.Parse(f[1]),
                                                      f[2], int.Parse(f[3])));
            }
            SkinLoadout.Picked.Clear();
            string[] flagNames = System.Enum.GetNames(typeof(PlayerFlag));
            Rect[] regions = new Rect[flagNames.Length];
            Vector2[] anchors = new Vector2[flagNames.Length];
            for (int i = 0; i < flagNames.Length; i++)
                regions[i] = new Rect(0, 0, 4, 4);
            Pix2dSpriteCollectionData flags = Pix2dSpriteCollectionData.CreateFromTexture(new Texture2D(4, 4),
                Pix2dSpriteSizeSpec.FromPixelDensity(1f), flagNames, regions, anchors);

            GameObject template = new GameObject("SwatchTemplate");
            template.SetActive(false);
            ColorSwatch swatch = template.AddComponent<ColorSwatch>();
            swatch.frame = Sprite("Frame", template.transform);
            swatch.unselectedMark = Shown("Unselected", template.transform).transform;

            GameObject root = new GameObject("Creation");
            root.SetActive(false);
            Transform t = root.transform;
            PlayerCreationScreen s = root.AddComponent<PlayerCreationScreen>();
            m_Creation = s;
            s.nameText = Shown("Name", t).AddComponent<Pix2dTextMesh>();
            s.subtitleText = Shown("Subtitle", t).AddComponent<Pix2dTextMesh>();
            s.countryPickerObject = new GameObject("CountryPicker");
            s.countryPickerObject.transform.parent = t;
            s.countryPickerObject.SetActive(false);
            s.countryPicker = s.countryPickerObject.AddComponent<CountryPicker>();
            s.startArea = new GameObject("StartArea").AddComponent<TouchTarget>();
            s.cameraFollower = new GameObject("Camera").AddComponent<SmoothFollower>();
            SkeletonAnimation[] previews = new SkeletonAnimation[3];
            for (int i = 0; i < 3; i++)
            {
                GameObject preview = Shown("Preview" + (i + 1), t);
                preview.transform.position = new Vector3(100f * i + 10f, 5f * i - 40f, 0f);
                previews[i] = preview.AddComponent<SkeletonAnimation>();
            }
            s.preview1 = previews[0];
            s.preview2 = previews[1];
            s.preview3 = previews[2];
            s.colourPanelA = new GameObject("ColoursA");
            s.colourPanelB = new GameObject("ColoursB");
            s.itemPanel = new GameObject("ItemPanel");
            s.tabs1 = new GameObject("Tabs1");
            s.tabs2 = new GameObject("Tabs2");
            s.itemPageObject = new GameObject("ItemPage");
            foreach (GameObject go in new[] { s.colourPanelA, s.colourPanelB, s.itemPanel, s.tabs1, s.tabs2, s.itemPageObject })
                go.transform.parent = t;
            GameObject arrowsObject = new GameObject("Arrows");
            arrowsObject.transform.parent = s.itemPanel.transform;
            StepArrows arrows = arrowsObject.AddComponent<StepArrows>();
            arrows.previousButton = Shown("StepBack", arrowsObject.transform).AddComponent<MenuButton>();
            arrows.nextButton = Shown("StepOn", arrowsObject.transform).AddComponent<MenuButton>();
            s.previousButton = Shown("Previous", t).AddComponent<MenuButton>();
            s.nextButton = Shown("Next", t).AddComponent<MenuButton>();
            s.countryButton = Shown("CountryButton", t).AddComponent<MenuButton>();
            GameObject flagObject = Shown("Flag", t);
            s.flag = flagObject.AddComponent<FlagSprite>();
            s.flag.sprite = Pix2dSprite.AddComponent(flagObject, flags, flagNames[0]);
            s.randomButton = Shown("Random", t).AddComponent<MenuButton>();
            s.createButton = Shown("Create", t).AddComponent<MenuButton>();
            s.profileObject = new GameObject("Profile").transform;
            s.profileObject.transform.parent = t;
            s.classLabel = Shown("ClassLabel", t).AddComponent<Pix2dTextMesh>();
            Picker("Skin", s.colourPanelA.transform, VornSkinItemClass.Class08, swatch, 5);
            Picker("Hair", s.colourPanelA.transform, VornSkinItemClass.Class10, swatch, 6);
            Picker("Coat", s.colourPanelB.transform, VornSkinItemClass.Class17, swatch, 7);
            Picker("Trim", s.colourPanelB.transform, VornSkinItemClass.Class18, swatch, 3);
            Tab("TabHelmet", s.tabs1.transform, VornSkinItemClass.Class00);
            Tab("TabSuit", s.tabs1.transform, VornSkinItemClass.Class09);
            Tab("TabSkin", s.tabs1.transform, VornSkinItemClass.Class08);
            Tab("TabGoggles", s.tabs1.transform, VornSkinItemClass.Class01);
            Tab("TabBadge", s.tabs2.transform, VornSkinItemClass.Class12);
            Tab("TabCoat", s.tabs2.transform, VornSkinItemClass.Class17);
            s.page1Class = VornSkinItemClass.Class00;
            s.page2Class = VornSkinItemClass.Class12;
            s.startPage = CreationPage.FirstItems;
            root.SetActive(true);
            yield return null;
            yield return null;
            List<string> limits = new List<string>();
            foreach (KeyValuePair<VornSkinItemClass, int> pair in PlayerCreationScreen.ClassLimits)
                limits.Add((int)pair.Key + ":" + pair.Value);
            Put("creation-start", string.Join(",", limits.ToArray()) + "|" + PlayerCreationScreen.LimitOf(VornSkinItemClass.Class03) +
                "|" + (int)s.country + "|" + s.flag.sprite.CurrentSprite.name + "|" + s.tabs.Count + "|" + s.colourPickers.Count);
            s.startArea.Tapped.Send();
            yield return null;
            Put("page0", Shown(s) + "|" + (int)s.currentClass + "|" + s.classLabel.text + "|" + Equipped() + "|" +
                P(s.cameraFollower.target));
            arrows.previousButton.Clicked.Send();
            string back = s.itemIndex + ":" + Equipped();
            arrows.nextButton.Clicked.Send();
            Put("steps", back + "|" + s.itemIndex + ":" + Equipped());
            s.SelectTab(VornSkinItemClass.Class09);
            s.StepItem(2);
            Put("suit", (int)s.currentClass + "|" + s.classLabel.text + "|" + s.itemIndex + "|" + Equipped() + "|" + s.items.Count);
            s.SelectTab(VornSkinItemClass.Class08);
            Put("colour-tab", s.itemIndex + "|" + s.itemPanel.activeSelf + s.colourPanelA.activeSelf + s.colourPanelB.activeSelf +
                "|" + s.classLabel.text);
            s.randomButton.Clicked.Send();
            Put("random0", Equipped());
            s.nextButton.Clicked.Send();
            yield return null;
            Put("page1", Shown(s) + "|" + (int)s.currentClass + "|" + s.classLabel.text + "|" + P(s.cameraFollower.target));
            s.SelectTab(VornSkinItemClass.Class17);
            Put("coat-tab", s.itemPanel.activeSelf + "," + s.colourPanelA.activeSelf + "," + s.colourPanelB.activeSelf);
            s.randomButton.Clicked.Send();
            Put("random1", Equipped());
            s.nextButton.Clicked.Send();
            yield return null;
            string before = Equipped();
            s.Randomize();
            s.nextButton.Clicked.Send();
            Put("page2", Shown(s) + "|" + P(s.cameraFollower.target) + "|" + (Equipped() == before) + "|" + (int)s.page);
            s.previousButton.Clicked.Send();
            string previous = ((int)s.page).ToString();
            s.nextButton.Clicked.Send();
            s.countryButton.Clicked.Send();
            string opened = s.countryPickerObject.activeSelf.ToString();
            s.countryPicker.Closed.Send();
            string closed = s.countryPickerObject.activeSelf.ToString();
            s.countryButton.Clicked.Send();
            s.countryPicker.Chosen.Send(PlayerFlag.Chile);
            Put("country", previous + "|" + opened + "," + closed + "," + s.countryPickerObject.activeSelf + "|" +
                (int)s.country + "|" + s.flag.sprite.CurrentSprite.name);
            PlayerRoster.PlayerCreated.AddListener(gameObject, nameof(OnCreated));
            s.nameText.text = "Mira";
            s.subtitleText.text = "";
            s.createButton.Clicked.Send();
            for (int i = 0; i < 5; i++)
                yield return null;
            string refused = s.createButton.IsInteractable() + ":" + m_Created.Count;
            s.subtitleText.text = "Peak";
            List<string> colours = new List<string>();
            foreach (ColorPicker picker in s.colourPickers)
                colours.Add((int)picker.GetSkinClass() + ":" + F(picker.GetColour().r) + ":" + F(picker.GetColour().g) + ":" +
                            F(picker.GetColour().b));
            string worn = Equipped();
            s.createButton.Clicked.Send();
            string disabled = s.createButton.IsInteractable().ToString();
            for (int i = 0; i < 600 && m_Created.Count == 0; i++)
                yield return null;
            yield return null;
            Put("create", refused + "|" + disabled + "|" + string.Join(",", m_Created.ToArray()) + "|" +
                PlayerRoster.GetSelectedPlayerId() + "|" + string.Join(",", colours.ToArray()) + "|" + worn);
            PlayerRoster.PlayerCreated.RemoveListener(gameObject, nameof(OnCreated));
            Destroy(root);
            Destroy(template);
            yield return null;
        }

        static string Colours(Color[] palette)
        {
            List<string> colours = new List<string>();
            foreach (Color c in palette)
                colours.Add(F(c.r) + ":" + F(c.g) + ":" + F(c.b) + ":" + F(c.a));
            return string.Join(",", colours.ToArray());
        }

        /// The showcase over the creation's catalogue: the hidden object, the
        /// zoom range, the palettes, the fixed step of the first re-dress and
        /// the worn items it leaves (unsaved).
        IEnumerator Showcase()
        {
            Time.fixedDeltaTime = 0.02f;
            List<VornSkinItem> worn = new List<VornSkinItem>();
            foreach (VornSkinItemClass c in RandomLookShowcase.Classes)
                worn.Add(CatalogueItems.GetItemsOfClass(c, 1)[0]);
            PlayerObj player = new PlayerObj(-200, "Show", "Case", 1, worn, new List<VornSkinItem>(worn),
                                             Color.white, Color.white, Color.white, Color.white);
            player.Save();
            new StateModel(player);
            string saved = PlayerPrefs.GetString("-200", "");
            GameObject hidden = new GameObject("Hidden");
            GameObject eye = new GameObject("Follower");
            eye.SetActive(false);
            Cameras.FollowCamera follower = eye.AddComponent<Cameras.FollowCamera>();
            GameObject holder = new GameObject("Showcase");
            holder.SetActive(false);
            RandomLookShowcase showcase = holder.AddComponent<RandomLookShowcase>();
            showcase.hiddenObject = hidden;
            showcase.cameraFollower = follower;
            holder.SetActive(true);
            string before = string.Join(",", ItemNumbers(StateModel.GetEquippedItems()));
            int steps = 0, changedAt = -1;
            List<string> sums = new List<string>();
            for (int i = 0; i < 200 && changedAt < 0; i++)
            {
                yield return new WaitForFixedUpdate();
                steps++;
                sums.Add(F(showcase.elapsed));
                if (string.Join(",", ItemNumbers(StateModel.GetEquippedItems())) != before)
                    changedAt = steps;
            }
            Put("showcase", hidden.activeSelf + "|" + F(follower.zoomAtRest) + "," + F(follower.zoomAtSpeed) + "|" +
                changedAt + "|" + string.Join(",", sums.ToArray()) + "|" + string.Join(",", ItemNumbers(StateModel.GetEquippedItems())) + "|" +
                (PlayerPrefs.GetString("-200", "") == saved));
            Put("palette18", Colours(showcase.palette18));
            Put("palette17", Colours(showcase.palette17));
            Put("palette8", Colours(showcase.palette8));
            Put("palette10", Colours(showcase.palette10));
            Destroy(holder);
        }

        static string[] ItemNumbers(List<VornSkinItem> items)
        {
            string[] numbers = new string[items.Count];
            for (int i = 0; i < items.Count; i++)
                numbers[i] = ((int)items[i]).ToString(CultureInfo.InvariantCulture);
            return numbers;
        }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            m_Results = new StreamWriter(ProbeFiles.PathOf("menu-screens.txt"));
            m_Frames = new StreamWriter(ProbeFiles.PathOf("menu-frames.txt"));
            m_Menu = new MenuFixture(ProbeFiles.Lines("menu-layout.txt"));
            ProbeSound.Make();
            new Worlds.MedalRules();
            PlayerRoster.LoadRoster();
            yield return null;
            yield return StartCoroutine(MenuWithoutPlayer());
            yield return StartCoroutine(Creation());
            yield return StartCoroutine(MenuWithPlayer());
            yield return StartCoroutine(MenuWithUnknownSelection());
            Completion();
            yield return StartCoroutine(MenuAfterMusic());
            yield return StartCoroutine(Showcase());
            m_Results.Close();
            m_Frames.Close();
            Debug.Log("MenuScreensProbe done");
        }
    }
}
