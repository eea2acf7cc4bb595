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

            yield return StartCoroutine(Carousel());
            m_Results.Close();
            Debug.Log("MenusProbe done");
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
