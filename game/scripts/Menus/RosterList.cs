using System.Collections.Generic;
using Profile;
using Screens;
using Services;
using VeltoEngine;

namespace Menus
{
    /// The scrolling list of the roster's players; a press on a row makes
    /// that player current and starts the game.
    public class RosterList : MonoBehaviour
    {
        const float RowShift = 30f;
        const float ContentTrim = 100f;

        public RosterRow rowPrefab;
        public GameObject scrollArea;
        public MenuButton closeButton;
        public GameObject content;
        public MenuButton listButton;
        public Object spare;
        public List<PlayerObj> players;
        public float rowHeight = 100f;
        public float nextRowOffset;
        public int rowCount;
        /// Set by the first LIST: the list is built once a screen, so a
        /// second press adds no second set of rows.
        public bool listBuilt;

        void Start()
        {
            rowCount = 0;
            nextRowOffset = 0f;
            players = PlayerRoster.LoadPlayersFromJson();
            listButton.Clicked.AddListener(gameObject, nameof(PopulateList));
            closeButton.Clicked.AddListener(gameObject, nameof(Close));
        }

        public void LoadRoster()
        {
            Scenes.SceneLoader.LoadLevel(Literals.RosterScene);
        }

        public void Close()
        {
            gameObject.SetActive(false);
        }

        public void PopulateList()
        {
            if (listBuilt)
                return;
            listBuilt = true;
            if (players == null || players.Count == 0)
                return;
            foreach (PlayerObj player in players)
            {
                Debug.Log(Literals.AddingRow + player.Number);
                AddRow(player);
            }
        }

        /// Rows go down by rowHeight and are named by their index.
        public void AddRow(PlayerObj player)
        {
            RosterRow row = (RosterRow)Instantiate(rowPrefab);
            nextRowOffset = -(rowCount * rowHeight);
            Vector3 c = content.transform.position;
            row.transform.position = new Vector3(transform.position.x - RowShift, c.y + nextRowOffset, c.z);
            row.transform.parent = content.transform;
            row.name = Literals.RowPrefix + rowCount;
            row.Setup(player.Id);
            row.clicked.AddListener(gameObject, nameof(SelectAndPlay));
            ShortenContent();
            rowCount += 1;
        }

        /// The scroll area's content length becomes its measured length less
        /// the trim; a list without a scroll area has nothing to shorten.
        void ShortenContent()
        {
            Pix2dUIScrollableArea area = scrollArea != null ? scrollArea.GetComponent<Pix2dUIScrollableArea>() : null;
            if (area != null)
                area.ContentLength = area.MeasureContentLength() - ContentTrim;
        }

        public void SelectAndPlay(int id)
        {
            PlayerRoster.SelectPlayer(id);
            Scenes.SceneLoader.LoadLevel(Literals.AfterPickScene);
        }
    }
}
