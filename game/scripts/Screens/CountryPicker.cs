using System.Collections.Generic;
using Enums;
using Signals;
using VeltoEngine;

namespace Screens
{
    /// Every country in a grid of five a row, announcing the one tapped.
    public class CountryPicker : MonoBehaviour
    {
        public CountryCell cellPrefab;
        public MenuButton backButton;
        public PlayerFlag[] countries;
        public List<CountryCell> cells = new List<CountryCell>();
        public readonly Signal Chosen = new Signal(typeof(PlayerFlag));
        public readonly Signal Closed = new Signal();
        public int columns = 5;
        public float spacing = 100f;

        void Start()
        {
            if (backButton != null)
                backButton.Clicked.AddListener(gameObject, nameof(OnClose));
            Build();
        }

        void Build()
        {
            countries = (PlayerFlag[])System.Enum.GetValues(typeof(PlayerFlag));
            Vector3 origin = transform.position;
            int column = 0;
            for (int i = 0; i < countries.Length; i++)
            {
                CountryCell cell = (CountryCell)Instantiate(cellPrefab);
                cell.gameObject.SetActive(true);
                // As a colour picker's swatch: under the picker the copy
                // takes its prefab's own scale before it is measured.
                cell.transform.parent = transform;
                cell.transform.localScale = cellPrefab.transform.localScale;
                float x = (cell.Width() + spacing) * column;
                float y = -((cell.Height() + spacing) * (i / columns));
                cell.transform.position = new Vector3(origin.x + x, origin.y + y, origin.z);
                cell.name = Literals.CountryCellPrefix + i.ToString(System.Globalization.CultureInfo.InvariantCulture);
                cell.Show(countries[i]);
                cell.Chosen.AddListener(gameObject, nameof(OnCountryChosen));
                cells.Add(cell);
                column = column + 1 == columns ? 0 : column + 1;
            }
        }

        public void OnClose() { Closed.Send(); }

        public void OnCountryChosen(PlayerFlag country) { Chosen.Send(country); }
    }
}
