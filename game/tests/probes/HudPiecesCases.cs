using System;
using System.Collections;
using System.Collections.Generic;
using Enums;
using Game;
using Hud;
using Menus;
using Rider;
using Screens;
using Touches;
using VeltoEngine;

namespace GameProbes
{
    /// The HUD's and menus' small pieces for the pieces probe: the ending's
    /// scene buttons, the direct-play button, the screen flash, the death
    /// overlay, the spin's direction indicator, the mountain pictures and
    /// the two-text label. Loads asked without a loader are counted from
    /// the log.
    static class HudPiecesCases
    {
        static readonly List<string> s_Loads = new List<string>();

        static void OnLog(string text, string stack, LogType type)
        {
            const string marker = "cannot load ";
            int at = text.IndexOf(marker, StringComparison.Ordinal);
            if (at >= 0)
                s_Loads.Add(text.Substring(at + marker.Length));
        }

        /// Starts counting the loads asked without a loader.
        public static void WatchLoads()
        {
            s_Loads.Clear();
            Application.RegisterLogCallback(OnLog);
        }

        /// The loads asked since WatchLoads, and stops counting.
        public static string TakeLoads()
        {
            Application.RegisterLogCallback(null);
            string loads = string.Join(",", s_Loads.ToArray());
            s_Loads.Clear();
            return loads;
        }

        static string F(float v) { return ProbeFiles.FloatBits(v); }

        static GameObject Shown(string name)
        {
            GameObject go = new GameObject(name);
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            return go;
        }

        static Pix2dSpriteCollectionData Looks(string[] names)
        {
            Rect[] regions = new Rect[names.Length];
            Vector2[] anchors = new Vector2[names.Length];
            for (int i = 0; i < names.Length; i++)
                regions[i] = new Rect(0, 0, 4, 4);
            return Pix2dSpriteCollectionData.CreateFromTexture(new Texture2D(4, 4), Pix2dSpriteSizeSpec.FromPixelDensity(1f),
                                                              names, regions, anchors);
        }

        public static IEnumerator Run(MonoBehaviour host, Action<string, object> put)
        {
            Application.RegisterLogCallback(OnLog);
            Pix2dSpriteCollectionData looks = Looks(new[] { "frame" });

            // Scene buttons load each scene once, however often pressed.
            GameObject ending = new GameObject("Ending");
            ending.SetActive(false);
            SceneButtons scenes = ending.AddComponent<SceneButtons>();
            scenes.firstButton = new GameObject("Credits").AddComponent<MenuButton>();
            scenes.secondButton = new GameObject("Menu").AddComponent<MenuButton>();
            ending.SetActive(true);
            yield return null;
            s_Loads.Clear();
            for (int i = 0; i < 2; i++)
            {
                scenes.firstButton.Clicked.Send();
                scenes.secondButton.Clicked.Send();
            }
            string sceneLoads = string.Join(",", s_Loads.ToArray());

            // The direct-play button: level 10, then the race.
            GameObject direct = new GameObject("Direct");
            direct.AddComponent<MenuButton>();
            direct.AddComponent<DirectPlayButton>();
            yield return null;
            s_Loads.Clear();
            direct.GetComponent<MenuButton>().Clicked.Send();
            put("scene-buttons", sceneLoads + "|" + Levels.LevelOrder.CurrentMountain + ":" + string.Join(",", s_Loads.ToArray()));

            // The flash: on at a death, fading over 0.6 s, not restarted while it runs, off at the end.
            GameObject flashObject = Shown("Flash");
            Pix2dSprite.AddComponent(flashObject, looks, "frame");
            flashObject.GetComponent<Renderer>().enabled = false;
            ScreenFlash flash = flashObject.AddComponent<ScreenFlash>();
            yield return null;
            GameController.PlayerDied.Send(Death.Fallen);
            List<string> flashes = new List<string> { flashObject.GetComponent<Renderer>().enabled + ":" + F(flash.alpha) };
            float t = 0f;
            for (int f = 0; f < 50; f++)
            {
                yield return null;
                t += Time.deltaTime;
                if (f == 15)
                {
                    VornController.FlipCompleted.Send(1);
                    flashes.Add("again:" + F(flash.alpha));
                }
                if (f % 5 == 4)
                    flashes.Add(F(t) + ":" + F(flash.alpha) + ":" + F(flash.sprite.color.a) + ":" +
                                flashObject.GetComponent<Renderer>().enabled);
            }
            put("flash", string.Join(",", flashes.ToArray()));

            // The death overlay: shown at a death, a second death while shown
            // changes nothing, hidden at the restart and shown again after it.
            GameObject overlayObject = Shown("DeathOverlay");
            overlayObject.SetActive(false);
            DeathOverlay overlay = overlayObject.AddComponent<DeathOverlay>();
            overlay.overlay = overlayObject.transform;
            Pix2dSprite.AddComponent(overlayObject, looks, "frame");
            GameObject a = Shown("DeathA"), b = Shown("DeathB");
            overlay.animatorA = ProbeSprites.Animator(a, looks, 6, "death-a");
            overlay.animatorB = ProbeSprites.Animator(b, looks, 6, "death-b");
            overlayObject.SetActive(true);
            yield return null;
            List<string> deaths = new List<string>();
            Func<string> state = () => overlayObject.GetComponent<Renderer>().enabled + ":" + a.GetComponent<Renderer>().enabled +
                                       ":" + overlay.animatorA.Playing + ":" + overlay.animatorB.Playing;
            deaths.Add(state());
            GameController.PlayerDied.Send(Death.Blown);
            deaths.Add(state());
            GameController.RunRestart.Send();
            deaths.Add(state());
            GameController.PlayerDied.Send(Death.Crushed);
            deaths.Add(state());
            GameController.RunRestart.Send();
            put("death-overlay", string.Join(",", deaths.ToArray()));

            // The spin's direction at the last touch, mirrored by its sign; hidden when its clip ends.
            GameObject arrow = Shown("Direction");
            arrow.SetActive(false);
            DirectionIndicator indicator = arrow.AddComponent<DirectionIndicator>();
            indicator.animator = ProbeSprites.Animator(arrow, looks, 6, "spin");
            arrow.SetActive(true);
            yield return null;
            TouchInput.LastTouchPoint = new Vector2(12f, -7f);
            VornController.SpinStarted.Send(1);
            string right = F(arrow.transform.localScale.x) + ":" + F(arrow.transform.position.x) + ":" +
                           F(arrow.transform.position.y) + ":" + arrow.GetComponent<Renderer>().enabled + ":" +
                           indicator.animator.CurrentClip.name;
            VornController.SpinStarted.Send(0);
            string ignored = F(arrow.transform.localScale.x);
            VornController.SpinStarted.Send(-1);
            string left = F(arrow.transform.localScale.x);
            for (int f = 0; f < 20; f++)
                yield return null;
            put("direction", right + "|" + ignored + "|" + left + "|" + arrow.GetComponent<Renderer>().enabled);

            // Mountain pictures: every mountain's name, and the current or next picture shown.
            List<string> pictures = new List<string>();
            foreach (int m in new[] { 11, 15, 21, 44, 10 })
                pictures.Add(m + "=" + MountainSprites.PictureOf(m));
            string[] names = new string[17];
            int k = 0;
            foreach (Mountain m in Enum.GetValues(typeof(Mountain)))
                names[k++] = MountainSprites.PictureOf((int)m);
            Pix2dSpriteCollectionData collection = Looks(names);
            Levels.LevelOrder.SetCurrent(21);
            string shown = "";
            foreach (bool next in new[] { false, true })
            {
                GameObject holder = new GameObject("Pictures");
                holder.SetActive(false);
                GameObject child = Shown("Picture");
                child.transform.parent = holder.transform;
                Pix2dSprite.AddComponent(child, collection, 0);
                holder.AddComponent<MountainSprites>().showNext = next;
                holder.SetActive(true);
                yield return null;
                shown += child.GetComponent<Pix2dSprite>().CurrentSprite.name + ";";
            }
            put("pictures", string.Join(",", pictures.ToArray()) + "|" + shown);

            GameObject labelObject = Shown("TwoText");
            TwoTextLabel two = labelObject.AddComponent<TwoTextLabel>();
            two.label = labelObject.AddComponent<Pix2dTextMesh>();
            two.ShowSecond();
            string second = two.label.text;
            two.ShowFirst();
            put("two-text", second + "|" + two.label.text);
            Application.RegisterLogCallback(null);
        }
    }
}
