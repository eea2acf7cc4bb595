using System.Collections;
using System.Collections.Generic;
using System.IO;
using Json;
using Menus;
using Profile;
using Screens;
using Services;
using Touches;
using VeltoEngine;

namespace GameProbes
{
    /// The roster screens: the small menu's buttons and panel, an empty
    /// roster that adds no rows, then three players in rows (name, number
    /// sprite, marker, button state, place, the scroll area's content
    /// length after each), and taps on the current player's row (ignored)
    /// and on another's (that player is selected). Answers go to
    /// roster-screens.txt, "name value" a line.
    public class RosterScreenProbe : MonoBehaviour
    {
        /// Three players in the roster's stored form, the second one current.
        const string Roster =
            "{\"-5\":{\"id\":-5,\"name\":\"Ann\",\"text2\":\"One\",\"number\":7,\"owned\":[],\"worn\":[]}," +
            "\"-6\":{\"id\":-6,\"name\":\"Bo\",\"text2\":\"Two\",\"number\":12,\"owned\":[],\"worn\":[]}," +
            "\"31\":{\"id\":31,\"name\":\"Cy\",\"text2\":\"Three\",\"number\":31,\"owned\":[],\"worn\":[]}}";
        const int Current = -6;

        StreamWriter m_Results;
        Pix2dSpriteCollectionData m_Sprites;

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
            m_Results.Flush();
        }

        static string B(float v) { return ProbeFiles.FloatBits(v); }

        Pix2dSprite Sprite(GameObject holder, string name)
        {
            return ProbeSprites.Sprite(holder, m_Sprites, name);
        }

        static MenuButton Button(string name)
        {
            GameObject holder = new GameObject(name);
            holder.AddComponent<BoxCollider2D>();
            return holder.AddComponent<MenuButton>();
        }

        static void Tap(GameObject target)
        {
            TouchInput.BeganOnObject.Send(target.GetInstanceID());
            TouchInput.EndedOnObject.Send(target.GetInstanceID());
        }

        IEnumerator Start()
        {
            m_Results = new StreamWriter(ProbeFiles.PathOf("roster-screens.txt"));
            m_Sprites = ProbeSprites.Collection("marker-current", "marker-other", "marker-chosen", "7", "12", "31");

            // The small menu.
            GameObject menuHolder = new GameObject("RosterMenu");
            menuHolder.SetActive(false);
            RosterMenu menu = menuHolder.AddComponent<RosterMenu>();
            menu.buttonA = Button("MenuA");
            menu.buttonB = Button("MenuB");
            menu.closeButton = Button("MenuClose");
            menu.panel = new GameObject("Panel");
            menuHolder.SetActive(true);
            yield return null;
            List<string> panel = new List<string> { menu.panel.activeSelf.ToString() };
            Tap(menu.buttonB.gameObject);
            panel.Add(menu.panel.activeSelf.ToString());
            Tap(menu.closeButton.gameObject);
            panel.Add(menu.panel.activeSelf.ToString());
            Put("menu-panel", string.Join(",", panel.ToArray()));
            Tap(menu.buttonA.gameObject);

            // The row prefab: its marker, a number sprite and a name label.
            GameObject prefab = new GameObject("RowPrefab");
            prefab.transform.position = new Vector3(0f, 5000f, 0f);
            Sprite(prefab, "marker-chosen");
            prefab.AddComponent<BoxCollider2D>();
            prefab.AddComponent<MenuButton>();
            GameObject number = new GameObject("Number");
            number.transform.parent = prefab.transform;
            number.transform.localPosition = new Vector3(5f, 0f, 0f);
            Sprite(number, "31");
            NumberSprite shown = number.AddComponent<NumberSprite>();
            GameObject label = new GameObject("Name");
            label.transform.parent = prefab.transform;
            Pix2dTextMesh text = label.AddComponent<Pix2dTextMesh>();
            RosterRow row = prefab.AddComponent<RosterRow>();
            row.numberDisplay = shown;
            row.nameLabel = text;

            PlayerRoster.Records = JSONObject.Create("{}");
            RosterList empty = List("EmptyList", row);
            yield return null;
            float before = empty.scrollArea.GetComponent<Pix2dUIScrollableArea>().ContentLength;
            empty.PopulateList();
            Put("empty", empty.rowCount + "," + (empty.content.transform.childCount) + "," +
                (before == empty.scrollArea.GetComponent<Pix2dUIScrollableArea>().ContentLength));

            PlayerRoster.Records = JSONObject.Create(Roster);
            RosterList list = List("List", row);
            yield return null;
            PlayerRoster.SelectPlayer(Current);
            Pix2dUIScrollableArea area = list.scrollArea.GetComponent<Pix2dUIScrollableArea>();
            List<string> lengths = new List<string>();
            foreach (PlayerObj player in list.players)
            {
                list.AddRow(player);
                lengths.Add(B(area.ContentLength));
            }
            Put("lengths", string.Join(",", lengths.ToArray()));
            Put("content", B(list.content.transform.position.x) + "," + B(list.content.transform.position.y) + "," +
                B(list.content.transform.position.z) + "," + B(list.transform.position.x));
            yield return null;
            List<RosterRow> rows = new List<RosterRow>();
            foreach (Transform child in list.content.transform)
            {
                RosterRow added = child.GetComponent<RosterRow>();
                rows.Add(added);
                Vector3 p = child.position;
                Put("row", child.name + " " + added.playerId + " " + B(p.x) + "," + B(p.y) + "," + B(p.z) + " " +
                    added.marker.CurrentSprite.name + " " + child.GetComponent<MenuButton>().IsInteractable() + " " +
                    added.numberDisplay.sprite.CurrentSprite.name + " " + (added.numberDisplay.transform.parent == child) +
                    " " + System.Uri.EscapeDataString(added.nameLabel.text));
            }
            foreach (RosterRow tapped in rows)
            {
                Tap(tapped.gameObject);
                Put("tapped", tapped.playerId + " " + PlayerRoster.GetSelectedPlayerId());
            }
            list.Close();
            Put("closed", list.gameObject.activeSelf);

            // LIST pressed once, twice, three times: the rows of one list each time.
            for (int presses = 1; presses <= 3; presses++)
            {
                RosterList pressed = List("Pressed" + presses, row);
                yield return null;
                for (int press = 0; press < presses; press++)
                    Tap(pressed.listButton.gameObject);
                Put("presses-" + presses, pressed.rowCount + "," + pressed.content.transform.childCount);
            }
            Debug.Log("RosterScreenProbe done");
        }

        RosterList List(string name, RosterRow prefab)
        {
            GameObject holder = new GameObject(name);
            holder.SetActive(false);
            holder.transform.position = new Vector3(100f, 0f, 0f);
            RosterList list = holder.AddComponent<RosterList>();
            list.rowPrefab = prefab;
            list.content = new GameObject(name + "Content");
            list.content.transform.position = new Vector3(20f, 50f, 2f);
            list.scrollArea = new GameObject(name + "Area");
            Pix2dUIScrollableArea area = list.scrollArea.AddComponent<Pix2dUIScrollableArea>();
            area.contentRoot = list.content;
            list.closeButton = Button(name + "Close");
            list.listButton = Button(name + "Open");
            holder.SetActive(true);
            return list;
        }
    }
}
