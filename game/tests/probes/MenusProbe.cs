using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using Enums;
using Ghosts;
using Menus;
using Profile;
using Screens;
using VeltoEngine;
using Worlds;

namespace GameProbes
{
    /// The menu widgets: mountain buttons' medals for best times saved and
    /// read back (a threshold rounded to two decimals, and a hundredth on
    /// either side), their radio behaviour, icon names, the coin label's
    /// text, and the world carousel sliding twice at once (the strip's x and
    /// the slide's elapsed time each frame). Answers go to menus-results.txt.
    public class MenusProbe : MonoBehaviour
    {
        const int ProfileId = 61;
        StreamWriter m_Results;
        readonly List<string> m_Worlds = new List<string>();

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
        }

        static PlayerObj Profile()
        {
            return new PlayerObj(ProfileId, "Menu", "Probe", 1, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                 Color.white, Color.white, Color.white, Color.white);
        }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            m_Results = new StreamWriter(ProbeFiles.PathOf("menus-results.txt"));
            new MedalRules();
            Array mountains = Enum.GetValues(typeof(Mountain));
            GameObject holder = new GameObject("Buttons");
            for (int medal = 1; medal <= 3; medal++)
                for (int shift = -1; shift <= 1; shift++)
                {
                    new StateModel(Profile());
                    foreach (Mountain m in mountains)
                    {
                        float t = GhostRecorder.RoundTo2(MedalRules.GetThreshold(m, (Medal)medal)) + shift * 0.01f;
                        StateModel.Current.Player.SetBestTime((int)m, t);
                    }
                    StateModel.Current.Player.Save();
                    new StateModel(Profile());
                    foreach (Mountain m in mountains)
                    {
                        MountainButton button = holder.AddComponent<MountainButton>();
                        button.mountain = m;
                        float read = StateModel.GetBestTime((int)m);
                        Put("button-" + (int)m + "-" + medal + "-" + shift, ProbeFiles.FloatBits(read) + "," +
                            button.MedalCount() + "," + MedalRules.MedalForTime(m, read));
                        Destroy(button);
                    }
                }
            new StateModel(Profile());
            StateModel.Current.Player.BestTimes.Clear();
            Put("button-none", holder.AddComponent<MountainButton>().MedalCount());

            MountainButton a = Button("A", Mountain.Mountain11), b = Button("B", Mountain.Mountain12),
                           c = Button("C", Mountain.Mountain13);
            c.SetLocked(true);
            yield return null;
            a.OnClick();
            string afterA = a.IsSelected() + "," + b.IsSelected();
            b.OnClick();
            c.OnClick();
            Put("radio", afterA + "|" + a.IsSelected() + "," + b.IsSelected() + "," + c.IsSelected() + "," + c.IsLocked());

            List<string> icons = new List<string>();
            foreach (int m in new[] { 10, 11, 15, 16, 21, 24, 25, 34, 35, 41, 44, 45, 0 })
                icons.Add(m + ":" + MountainIcon.IconName(m));
            Put("icons", string.Join(",", icons.ToArray()));
            List<string> coins = new List<string>();
            foreach (float v in new[] { 0f, 999f, 1000f, 12345f, 123456f, 1234567f, 12.5f, 1234.5f })
                coins.Add(CoinBalanceLabel.FormatCoins(v));
            Put("coins", string.Join("|", coins.ToArray()));

            Panels();
            yield return StartCoroutine(Carousel());
            m_Results.Close();
            Debug.Log("MenusProbe done");
        }

        static Pix2dTextMesh Label(string name)
        {
            return new GameObject(name).AddComponent<Pix2dTextMesh>();
        }

        static string Shown(Pix2dBaseSprite sprite)
        {
            return sprite.CurrentSprite.name + ":" + sprite.GetComponent<Renderer>().enabled;
        }

        /// The info panel with and without a best time, the medal row for 0 to
        /// 4 medals, and a medal badge shown, kept for a value outside 1-3, hidden.
        void Panels()
        {
            Pix2dSpriteCollectionData sprites = ProbeSprites.Collection(
                "mountain-icon-11", "mountain-icon-21", "medal", "badge-a-1", "badge-a-2", "badge-a-3", "badge-b-1",
                "badge-b-2", "badge-b-3");
            GameObject holder = new GameObject("InfoPanel");
            MountainInfoPanel panel = holder.AddComponent<MountainInfoPanel>();
            panel.titleText = Label("Title");
            panel.bestTimeText = Label("Best");
            panel.medal1Text = Label("Medal1");
            panel.medal2Text = Label("Medal2");
            panel.medal3Text = Label("Medal3");
            GameObject iconObject = new GameObject("Icon");
            ProbeSprites.Sprite(iconObject, sprites, "medal");
            panel.icon = iconObject.AddComponent<MountainIcon>();
            new StateModel(Profile());
            StateModel.Current.Player.BestTimes.Clear();
            StateModel.Current.Player.SetBestTime(21, 71.56f);
            foreach (Mountain m in new[] { Mountain.Mountain21, Mountain.Mountain11 })
            {
                panel.Show(m);
                Put("panel-" + (int)m, string.Join("|", new[] { panel.titleText.text, panel.bestTimeText.text,
                    panel.medal1Text.text, panel.medal2Text.text, panel.medal3Text.text,
                    panel.icon.sprite.CurrentSprite.name }).Replace(' ', '_'));
            }

            MedalRow row = new GameObject("MedalRow").AddComponent<MedalRow>();
            for (int i = 0; i < 3; i++)
                row.medals.Add(ProbeSprites.Sprite(new GameObject("Medal" + i), sprites, "medal"));
            List<string> rows = new List<string>();
            foreach (int count in new[] { 0, 1, 2, 3, 4 })
            {
                row.Show(count);
                string shown = "";
                foreach (Pix2dBaseSprite medal in row.medals)
                    shown += medal.GetComponent<Renderer>().enabled ? "1" : "0";
                rows.Add(shown);
            }
            Put("medal-row", string.Join(",", rows.ToArray()));

            MedalBadge badge = new GameObject("Badge").AddComponent<MedalBadge>();
            badge.spriteA = ProbeSprites.Sprite(new GameObject("BadgeA"), sprites, "badge-a-1");
            badge.spriteB = ProbeSprites.Sprite(new GameObject("BadgeB"), sprites, "badge-b-1");
            List<string> badges = new List<string>();
            badge.Hide();
            badges.Add(Shown(badge.spriteA) + "/" + Shown(badge.spriteB));
            foreach (int medal in new[] { 2, 5, 3 })
            {
                badge.Show(medal);
                badges.Add(Shown(badge.spriteA) + "/" + Shown(badge.spriteB));
            }
            badge.Hide();
            badges.Add(Shown(badge.spriteA) + "/" + Shown(badge.spriteB));
            Put("badge", string.Join(",", badges.ToArray()));
        }

        static MountainButton Button(string name, Mountain mountain)
        {
            MountainButton button = new GameObject(name).AddComponent<MountainButton>();
            button.mountain = mountain;
            return button;
        }

        public void OnWorldChanged(World world)
        {
            m_Worlds.Add(((int)world).ToString());
        }

        IEnumerator Carousel()
        {
            GameObject screen = new GameObject("Carousel");
            WorldCarousel carousel = screen.AddComponent<WorldCarousel>();
            carousel.buttonA = screen.AddComponent<MenuButton>();
            carousel.buttonB = screen.AddComponent<MenuButton>();
            carousel.buttonC = screen.AddComponent<MenuButton>();
            carousel.buttonD = screen.AddComponent<MenuButton>();
            carousel.strip = new GameObject("Strip");
            for (int w = 0; w < 3; w++)
            {
                WorldCard card = new GameObject("Card" + w).AddComponent<WorldCard>();
                card.World = (World)w;
                carousel.worlds.Add(card);
            }
            WorldCarousel.WorldChanged.AddListener(gameObject, nameof(OnWorldChanged));
            yield return null;
            carousel.ShowPrevious();
            carousel.buttonB.Clicked.Send();
            carousel.buttonB.Clicked.Send();
            carousel.ShowNext();
            Put("carousel-pressed", carousel.index + "," + carousel.targetX + "," + string.Join(",", m_Worlds.ToArray()));
            float start = Time.time;
            using (StreamWriter strip = new StreamWriter(ProbeFiles.PathOf("carousel.txt")))
                for (int frame = 0; frame < 45; frame++)
                {
                    yield return null;
                    strip.WriteLine(ProbeFiles.FloatBits(Time.time - start) + " " +
                                    ProbeFiles.FloatBits(carousel.strip.transform.position.x));
                }
            Put("carousel-end", carousel.strip.transform.position.x + "," + m_Worlds.Count);
        }
    }
}
