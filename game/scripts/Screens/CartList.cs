using System.Collections.Generic;
using Catalogue;
using Enums;
using Profile;
using Signals;
using VeltoEngine;

namespace Screens
{
    /// The skin shop's cart: a row per item not owned, with price and
    /// name, and the total, pink when the coins do not reach it. The rows
    /// stand rowSpacing world units apart down from the rows root; the
    /// scroll panel scrolls them once there are more than visibleRows.
    public class CartList : MonoBehaviour
    {
        public CartRow rowPrefab;
        public Pix2dTextMesh totalText;
        public ScrollPanel scrollPanel;
        public GameObject rowsRoot;
        public List<CartRow> rows = new List<CartRow>();
        public readonly Signal rowRemoved = new Signal(typeof(VornSkinItem));
        public int rowSpacing = -50;
        public int visibleRows = 5;
        public Color tooExpensive = new Color(0.98f, 0.61f, 0.62f, 1f);
        /// What the scroll panel adds to the rows' length: one row's height.
        const float RowHeight = 50f;

        public void Rebuild(List<VornSkinItem> items)
        {
            if (scrollPanel != null)
                scrollPanel.SetInteractive(items.Count > visibleRows);
            foreach (CartRow old in rows)
            {
                old.removed.Clear();
                Destroy(old.gameObject);
            }
            rows.Clear();
            Transform root = rowsRoot.transform;
            int i = 0;
            foreach (VornSkinItem item in items)
            {
                if (StateModel.IsOwned(item))
                    continue;
                CartRow row = (CartRow)Instantiate(rowPrefab);
                row.gameObject.SetActive(true);
                row.Item = item;
                // Parenting keeps the row's world place and size, whatever
                // the root's own scale.
                Vector3 at = root.position;
                row.transform.position = new Vector3(at.x, at.y + i * rowSpacing, at.z);
                row.transform.parent = root;
                row.name = Literals.CartRowPrefix + i.ToString(System.Globalization.CultureInfo.InvariantCulture);
                row.removed.AddOneShotListener(gameObject, nameof(OnRowRemoved));
                row.Setup(CatalogueItems.GetItemValue(item), CatalogueItems.GetItemKey(item));
                rows.Add(row);
                i++;
            }
            if (items.Count > 0 && scrollPanel != null)
                scrollPanel.FitContent(RowHeight);
        }

        public void SetTotal(int value)
        {
            totalText.text = value.ToString(System.Globalization.CultureInfo.InvariantCulture);
            totalText.color = StateModel.GetCoins() >= value ? Color.white : tooExpensive;
        }

        public void OnRowRemoved(VornSkinItem item) { rowRemoved.Send(item); }
    }
}
