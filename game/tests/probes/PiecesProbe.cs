using System.Collections;
using System.Collections.Generic;
using System.IO;
using Enums;
using Game;
using Hud;
using Screens;
using Services;
using Touches;
using VeltoEngine;

namespace GameProbes
{
    /// The small screen pieces: the touch button's pairing of begin and
    /// end, the finish lift, the services status panel and its depth, the
    /// skin class tabs as a radio group and the product label's key.
    /// Answers go to pieces-results.txt.
    public class PiecesProbe : MonoBehaviour
    {
        StreamWriter m_Results;
        readonly List<string> m_Heard = new List<string>();

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
        }

        string Heard()
        {
            string text = string.Join(",", m_Heard.ToArray());
            m_Heard.Clear();
            return text;
        }

        public void OnPressed() { m_Heard.Add("pressed"); }
        public void OnClassChanged(VornSkinItemClass c) { m_Heard.Add("class:" + (int)c); }

        static GameObject Shown(string name, Transform parent)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            return go;
        }

        /// The title intro frame by frame: the frame each phase begins, the
        /// finale's frame, and the group back home after its slide.
        IEnumerator Title()
        {
            Profile.StateModel.Current = null;
            GameObject group = new GameObject("Title");
            group.SetActive(false);
            group.transform.position = new Vector3(4f, 5f, 0f);
            TitleIntro intro = group.AddComponent<TitleIntro>();
            intro.fallingObject = new GameObject("Falling");
            intro.fallingObject.transform.position = new Vector3(0f, 1.5f, 0f);
            intro.risingObject = new GameObject("Rising");
            intro.risingObject.transform.position = new Vector3(0f, -3f, 0f);
            group.SetActive(true);
            yield return null;
            int first = Time.frameCount;
            string away = ProbeFiles.FloatBits(group.transform.position.x);
            List<string> phases = new List<string>();
            int last = 0, finale = -1;
            for (int i = 0; i < 400; i++)
            {
                if (intro.phase != last)
                {
                    phases.Add((Time.frameCount - first) + ":" + intro.phase);
                    last = intro.phase;
                }
                if (intro.finaleStarted && finale < 0)
                    finale = Time.frameCount - first;
                yield return null;
            }
            Put("title", away + "|" + string.Join(",", phases.ToArray()) + "|" + finale + "|" +
                ProbeFiles.FloatBits(group.transform.position.x) + "," + ProbeFiles.FloatBits(group.transform.position.y) +
                "|" + ProbeFiles.FloatBits(intro.fallingObject.transform.position.y) + "|" +
                ProbeFiles.FloatBits(Time.fixedDeltaTime));
        }

        public void OnCountry(PlayerFlag country) { m_Heard.Add("country:" + country); }
        public void OnPickerClosed() { m_Heard.Add("closed"); }

        /// The country grid: cells of 4 x 4 units from the picker at
        /// (10, 20), 100 apart, the sixth starting the second row; a press
        /// and the back button.
        IEnumerator Countries()
        {
            Texture2D white = new Texture2D(4, 4);
            string[] names = System.Enum.GetNames(typeof(PlayerFlag));
            Rect[] regions = new Rect[names.Length];
            Vector2[] anchors = new Vector2[names.Length];
            for (int i = 0; i < names.Length; i++)
            {
                regions[i] = new Rect(0, 0, 4, 4);
                anchors[i] = new Vector2(2f, 2f);
            }
            Pix2dSpriteCollectionData flags = Pix2dSpriteCollectionData.CreateFromTexture(
                white, Pix2dSpriteSizeSpec.FromPixelDensity(1f), names, regions, anchors);
            GameObject prefab = new GameObject("CellPrefab");
            prefab.SetActive(false);
            prefab.AddComponent<MeshFilter>();
            prefab.AddComponent<MeshRenderer>();
            Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(prefab, flags, names[0]);
            CountryCell cellPrefab = prefab.AddComponent<CountryCell>();
            cellPrefab.label = prefab.AddComponent<Pix2dTextMesh>();
            GameObject pickerObject = new GameObject("Picker");
            pickerObject.SetActive(false);
            pickerObject.transform.position = new Vector3(10f, 20f, 0f);
            CountryPicker picker = pickerObject.AddComponent<CountryPicker>();
            picker.cellPrefab = cellPrefab;
            picker.backButton = new GameObject("Back").AddComponent<MenuButton>();
            picker.Chosen.AddListener(gameObject, nameof(OnCountry));
            picker.Closed.AddListener(gameObject, nameof(OnPickerClosed));
            pickerObject.SetActive(true);
            yield return null;
            yield return null;
            List<string> cells = new List<string>();
            foreach (int i in new[] { 0, 4, 5, picker.cells.Count - 1 })
            {
                CountryCell cell = picker.cells[i];
                cells.Add(i + ":" + cell.transform.position.x + ":" + cell.transform.position.y + ":" + cell.label.text +
                          ":" + cell.sprite.CurrentSprite.name);
            }
            picker.cells[5].Pressed.Send();
            string pressed = Heard();
            picker.backButton.Clicked.Send();
            Put("countries", picker.cells.Count + "|" + string.Join(",", cells.ToArray()) + "|" + pressed + "|" + Heard());
        }

        public void OnPicked(ColorPicker picker) { m_Heard.Add("picked:" + picker.GetColour().r.ToString("F2",
            System.Globalization.CultureInfo.InvariantCulture)); }

        /// Seven colours in three columns from (0, 0), frames 10 x 6 units,
        /// 50 apart; a tap on a selected swatch; first and random picks;
        /// an empty picker.
        IEnumerator Swatches()
        {
            Texture2D white = new Texture2D(4, 4);
            Pix2dSpriteCollectionData looks = Pix2dSpriteCollectionData.CreateFromTexture(white,
                Pix2dSpriteSizeSpec.FromPixelDensity(1f), new[] { "frame" }, new[] { new Rect(0, 0, 4, 4) },
                new[] { new Vector2(2f, 2f) });
            GameObject template = new GameObject("SwatchTemplate");
            template.SetActive(false);
            GameObject frame = Shown("Frame", template.transform);
            Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(frame, looks, "frame");
            frame.transform.localScale = new Vector3(2.5f, 1.5f, 1f);
            ColorSwatch swatch = template.AddComponent<ColorSwatch>();
            swatch.frame = frame.transform;
            swatch.unselectedMark = Shown("Unselected", template.transform).transform;
            GameObject pickerObject = new GameObject("ColourPicker");
            pickerObject.SetActive(false);
            ColorPicker picker = pickerObject.AddComponent<ColorPicker>();
            picker.swatchTemplate = swatch;
            for (int i = 0; i < 7; i++)
                picker.colours.Add(new Color(i / 10f, 0f, 0f, 1f));
            picker.skinClass = VornSkinItemClass.Class08;
            picker.Changed.AddListener(gameObject, nameof(OnPicked));
            pickerObject.SetActive(true);
            GameObject emptyObject = new GameObject("EmptyPicker");
            ColorPicker empty = emptyObject.AddComponent<ColorPicker>();
            empty.swatchTemplate = swatch;
            yield return null;
            yield return null;
            List<string> cells = new List<string>();
            foreach (ColorSwatch s in picker.swatches)
                cells.Add(s.transform.position.x + ":" + s.transform.position.y);
            picker.swatches[4].OnTapped();
            picker.swatches[4].OnTapped();
            string taps = Heard();
            int lit = 0;
            foreach (ColorSwatch s in picker.swatches)
                if (s.frame.GetComponent<Renderer>().enabled)
                    lit++;
            picker.SelectFirst();
            picker.Randomize();
            string picks = Heard();
            empty.SelectFirst();
            empty.Randomize();
            Put("swatches", string.Join(",", cells.ToArray()) + "|" + taps + "|" + lit + "|" +
                picks.Split(',').Length + "|" + (int)picker.GetSkinClass() + "|" + empty.swatches.Count + "," +
                empty.GetColour().a + "," + Heard());
        }

        /// Four mountain buttons 200 apart with a medal on the first only:
        /// the locks, the start on level 10 (no button) choosing the first
        /// open mountain, a locked tap refused, an open one taken, the
        /// scroll value and the figure's place.
        IEnumerator Mountains()
        {
            new Worlds.MedalRules();
            new Profile.StateModel(new Profile.PlayerObj(1, "Select", "Probe", 1, new List<VornSkinItem>(),
                new List<VornSkinItem>(), Color.white, Color.white, Color.white, Color.white));
            float bronze = Worlds.MedalRules.GetThreshold(Mountain.Mountain11, Medal.Bronze);
            Profile.StateModel.Current.Player.SetBestTime(11, bronze - 1f);
            Levels.LevelOrder.SetCurrent(10);
            GameObject screenObject = new GameObject("MountainSelect");
            screenObject.SetActive(false);
            Menus.MountainSelectScreen screen = screenObject.AddComponent<Menus.MountainSelectScreen>();
            screen.buttonHolder = new GameObject("Buttons");
            Mountain[] row = { Mountain.Mountain11, Mountain.Mountain12, Mountain.Mountain13, Mountain.Mountain14 };
            for (int i = 0; i < row.Length; i++)
            {
                GameObject b = new GameObject("Mountain" + (int)row[i]);
                b.transform.parent = screen.buttonHolder.transform;
                b.transform.localPosition = new Vector3(200f * i, 50f, 0f);
                b.AddComponent<Menus.MountainButton>().mountain = row[i];
            }
            GameObject areaObject = new GameObject("Area");
            screen.scrollArea = areaObject.AddComponent<Pix2dUIScrollableArea>();
            screen.scrollArea.contentLength = 1000f;
            screen.scrollArea.visibleLength = 400f;
            screen.preview = new GameObject("Preview");
            screen.playButton = new GameObject("Play").AddComponent<MenuButton>();
            screen.backButton = new GameObject("Back").AddComponent<MenuButton>();
            yield return null;
            screenObject.SetActive(true);
            yield return null;
            yield return null;
            List<string> locks = new List<string>();
            foreach (Menus.MountainButton b in screen.buttons)
                locks.Add((int)b.mountain + ":" + b.IsLocked() + ":" + b.IsSelected());
            string start = string.Join(",", locks.ToArray()) + "|" + Levels.LevelOrder.CurrentMountain + "|" +
                           screen.scrollArea.Value.ToString("F3", System.Globalization.CultureInfo.InvariantCulture);
            screen.buttons[2].OnClick();
            string refused = Levels.LevelOrder.CurrentMountain + ":" + screen.buttons[0].IsSelected();
            screen.buttons[1].OnClick();
            for (int i = 0; i < 45; i++)
                yield return null;
            Put("mountains", start + "|" + refused + "|" + Levels.LevelOrder.CurrentMountain + ":" +
                screen.buttons[0].IsSelected() + ":" + screen.buttons[1].IsSelected() + ":" +
                screen.scrollArea.Value.ToString("F3", System.Globalization.CultureInfo.InvariantCulture) + ":" +
                screen.preview.transform.position.x + "," + screen.preview.transform.position.y);
            HudPiecesCases.WatchLoads();
            screen.playButton.Clicked.Send();
            screen.backButton.Clicked.Send();
            Put("mountains-leave", HudPiecesCases.TakeLoads());
        }

        public void OnCartTotal(int total) { m_Heard.Add("total:" + total); }

        static string Items(List<VornSkinItem> items)
        {
            List<string> names = new List<string>();
            foreach (VornSkinItem item in items)
                names.Add(((int)item).ToString());
            return string.Join(";", names.ToArray());
        }

        /// The skin shop over one class of three products (the first owned
        /// and worn): trying two items on (the second replaces the first in
        /// the cart), stepping round the class, the buy button at the price
        /// and a coin short, and the purchase.
        IEnumerator Shop()
        {
            // The checker's catalogue: "class item key price" a line.
            Catalogue.CatalogueItems.ClearProducts();
            foreach (string line in ProbeFiles.Lines("shop-products.txt"))
            {
                string[] f = line.Split(' ');
                Catalogue.CatalogueItems.AddProduct(new Catalogue.Product((VornSkinItemClass)int.Parse(f[0]),
                    (VornSkinItem)int.Parse(f[1]), f[2], int.Parse(f[3])));
            }
            Profile.PlayerObj player = new Profile.PlayerObj(1, "Shop", "Probe", 1,
                new List<VornSkinItem> { VornSkinItem.Item001 }, new List<VornSkinItem> { VornSkinItem.Item001 },
                Color.white, Color.white, Color.white, Color.white);
            player.Coins = 600;
            new Profile.StateModel(player);
            PlayerRoster.LoadRoster();
            PlayerRoster.Players[1] = player;
            GameObject shopObject = new GameObject("Shop");
            shopObject.SetActive(false);
            SkinShop shop = shopObject.AddComponent<SkinShop>();
            shop.actionButton = new GameObject("Action").AddComponent<MenuButton>();
            shop.buyButton = new GameObject("Buy").AddComponent<MenuButton>();
            GameObject info = new GameObject("Info");
            shop.itemInfo = info.AddComponent<ProductLabel>();
            shop.itemInfo.keyText = info.AddComponent<Pix2dTextMesh>();
            shop.itemInfo.valueText = new GameObject("InfoValue").AddComponent<Pix2dTextMesh>();
            GameObject cartObject = new GameObject("Cart");
            shop.cartList = cartObject.AddComponent<CartList>();
            shop.cartList.totalText = cartObject.AddComponent<Pix2dTextMesh>();
            shop.cartList.rowsRoot = new GameObject("Rows");
            GameObject rowTemplate = new GameObject("CartRowTemplate");
            rowTemplate.SetActive(false);
            CartRow cartRow = rowTemplate.AddComponent<CartRow>();
            cartRow.priceText = rowTemplate.AddComponent<Pix2dTextMesh>();
            cartRow.nameText = new GameObject("RowName").AddComponent<Pix2dTextMesh>();
            shop.cartList.rowPrefab = cartRow;
            SkinShop.cartTotalChanged.AddListener(gameObject, nameof(OnCartTotal));
            shopObject.SetActive(true);
            yield return null;
            yield return null;
            Heard();
            string start = (int)shop.currentItem + ":" + shop.buyButton.IsInteractable() + ":" + shop.itemInfo.keyText.text;
            shop.Step(1);
            shop.OnAction();
            string first = Heard() + ":" + shop.cartList.totalText.text + ":" + shop.buyButton.IsInteractable() + ":" +
                           shop.cartList.rows.Count;
            shop.Step(1);
            shop.OnAction();
            string second = Heard() + ":" + Items(shop.cart.GetItems()) + ":" + shop.cartList.rows[0].nameText.text;
            shop.Step(1);
            int wrapped = (int)shop.currentItem;
            shop.Step(-1);
            int back = (int)shop.currentItem;
            player.Coins = 499;
            shop.cart.Refresh();
            string shortOf = shop.buyButton.IsInteractable() + ":" + Colour(shop.cartList.totalText.color);
            player.Coins = 500;
            shop.cart.Refresh();
            string exact = shop.buyButton.IsInteractable() + ":" + Colour(shop.cartList.totalText.color);
            Heard();
            shop.Buy();
            Put("shop", start + "|" + first + "|" + second + "|" + wrapped + "," + back + "|" + shortOf + "|" + exact +
                "|" + player.Coins + ":" + Items(player.OwnedItems) + ":" + Items(player.EquippedItems) + ":" +
                shop.buyButton.IsInteractable() + "|" + Heard());

            // The cart's list scrolls once it holds more rows than it shows.
            ScrollPanel scroll = new GameObject("CartScroll").AddComponent<ScrollPanel>();
            scroll.scrollArea = scroll.gameObject.AddComponent<Pix2dUIScrollableArea>();
            scroll.scrollArea.contentRoot = shop.cartList.rowsRoot;
            shop.cartList.scrollPanel = scroll;
            List<string> scrolls = new List<string>();
            foreach (int count in new[] { 6, 5 })
            {
                List<VornSkinItem> items = new List<VornSkinItem>();
                for (int i = 0; i < count; i++)
                    items.Add((VornSkinItem)(190 + i));
                shop.cartList.Rebuild(items);
                scrolls.Add(scroll.scrollArea.enabled + ":" + shop.cartList.rows.Count);
            }
            Put("cart-scroll", string.Join("|", scrolls.ToArray()));
        }

        static string Colour(Color c)
        {
            return c.r.ToString("F2", System.Globalization.CultureInfo.InvariantCulture) + ";" +
                   c.g.ToString("F2", System.Globalization.CultureInfo.InvariantCulture) + ";" +
                   c.b.ToString("F2", System.Globalization.CultureInfo.InvariantCulture);
        }

        IEnumerator Start()
        {
            m_Results = new StreamWriter(ProbeFiles.PathOf("pieces-results.txt"));
            GameObject holder = new GameObject("Controller");
            holder.SetActive(false);
            GameController.Instance = holder.AddComponent<GameController>();

            TouchButton button = new GameObject("TouchButton").AddComponent<TouchButton>();
            button.pressed.AddListener(gameObject, nameof(OnPressed));
            int own = button.gameObject.GetInstanceID(), other = gameObject.GetInstanceID();
            List<string> touches = new List<string>();
            int[][] cases = { new[] { other, own, 0 }, new[] { own, own, 0 }, new[] { own, own, 1 } };
            foreach (int[] c in cases)
            {
                TouchInput.BeganOnObject.Send(c[0]);
                if (c[2] == 1)
                    TouchInput.TouchEnded.Send();
                TouchInput.EndedOnObject.Send(c[1]);
                TouchInput.TouchEnded.Send();
                touches.Add(Heard());
            }
            Put("touch", string.Join("|", touches.ToArray()));

            FinishLift lift = new GameObject("Lift").AddComponent<FinishLift>();
            GameObject a = new GameObject("A"), b = new GameObject("B");
            a.transform.localPosition = new Vector3(1f, 2f, 3f);
            lift.groupA.Add(a);
            lift.groupB.Add(b);
            yield return null;
            GameController.RunFinished.Send();
            GameController.RunFinished.Send();
            Put("lift", a.transform.localPosition.x + "," + a.transform.localPosition.y + "," + b.transform.localPosition.y);

            GameObject panelObject = new GameObject("Status");
            ServicesStatusPanel panel = panelObject.AddComponent<ServicesStatusPanel>();
            GameObject child = Shown("Child", panelObject.transform);
            GameObject grandchild = Shown("Grandchild", child.transform);
            GameObject deep = Shown("Deep", grandchild.transform);
            panel.message = child.AddComponent<Pix2dTextMesh>();
            panel.continueButton = new GameObject("Continue").AddComponent<MenuButton>();
            yield return null;
            string hidden = child.GetComponent<Renderer>().enabled + "," + grandchild.GetComponent<Renderer>().enabled +
                            "," + deep.GetComponent<Renderer>().enabled + "," + panel.continueButton.IsInteractable();
            GhostService.UploadStarted.Send();
            string working = panel.message.text + "," + child.GetComponent<Renderer>().enabled;
            GhostService.UploadResult.Send(true);
            string done = panel.message.text + "," + panel.continueButton.IsInteractable();
            GhostService.UploadResult.Send(false);
            string again = panel.message.text;
            Ghosts.GhostRace.StatusFlag.Send(false);
            Put("status", hidden + "|" + working + "|" + done + "|" + again + "|" + panel.message.text);

            GameObject row = new GameObject("Tabs");
            row.SetActive(false);
            SkinClassTabs group = row.AddComponent<SkinClassTabs>();
            group.selectedClass = VornSkinItemClass.Class02;
            List<SelectButton> buttons = new List<SelectButton>();
            foreach (VornSkinItemClass c in new[] { VornSkinItemClass.Class01, VornSkinItemClass.Class02,
                                                   VornSkinItemClass.Class02 })
            {
                GameObject tabObject = new GameObject("Tab");
                tabObject.transform.parent = row.transform;
                buttons.Add(tabObject.AddComponent<SelectButton>());
                tabObject.AddComponent<SkinClassTab>().itemClass = c;
            }
            group.Changed.AddListener(gameObject, nameof(OnClassChanged));
            row.SetActive(true);
            yield return null;
            yield return null;
            string start = Heard() + ":" + buttons[0].selected + "," + buttons[1].selected + "," + buttons[2].selected;
            buttons[0].Select();
            string chosen = Heard() + ":" + buttons[0].selected + "," + buttons[1].selected + "," + buttons[2].selected;
            Put("tabs", start + "|" + chosen);

            List<string> keys = new List<string>();
            foreach (string key in new[] { "hat_red_big", "plain", "ends_", "_starts" })
                keys.Add(ProductLabel.ShownKey(key));
            GameObject labelObject = new GameObject("Product");
            ProductLabel label = labelObject.AddComponent<ProductLabel>();
            label.keyText = labelObject.AddComponent<Pix2dTextMesh>();
            label.valueText = new GameObject("Value").AddComponent<Pix2dTextMesh>();
            label.Show(-5, "cap_blue");
            Put("product", string.Join("/", keys.ToArray()) + "|" + label.keyText.text + "," + label.valueText.text);
            yield return StartCoroutine(Title());
            yield return StartCoroutine(Countries());
            yield return StartCoroutine(Swatches());
            yield return StartCoroutine(Mountains());
            yield return StartCoroutine(Shop());
            yield return StartCoroutine(SamplePanelsCases.Recycled(this, Put));
            SamplePanelsCases.Fill(Put);
            yield return StartCoroutine(SamplePanelsCases.Cycler(this, Put));
            yield return StartCoroutine(HudPiecesCases.Run(this, Put));
            m_Results.Close();
            Debug.Log("PiecesProbe done");
        }
    }
}
