using System.Collections.Generic;
using Catalogue;
using Json;
using VeltoEngine;

namespace Services
{
    /// Reads the entries config, a shipped JSON array of {id, name, value}
    /// objects with every value a string, into the catalogue's entries. A
    /// row without its fields and a second row of one id are logged and
    /// skipped; the other rows still load.
    public class EntriesConfigLoader : MonoBehaviour
    {
        void Start()
        {
            TextAsset shipped = Resources.Load(Literals.ShippedEntries) as TextAsset;
            LoadEntries(shipped != null ? shipped.text : string.Empty);
        }

        /// The number of entries added.
        public static int LoadEntries(string text)
        {
            List<JSONObject> rows = CatalogueText.Rows(text);
            if (rows == null)
            {
                Debug.LogError(Literals.EntriesBad);
                return 0;
            }
            HashSet<int> seen = new HashSet<int>();
            int added = 0;
            for (int i = 0; i < rows.Count; i++)
            {
                int id, value;
                string name = CatalogueText.Text(rows[i], Literals.EntryNameField);
                if (!CatalogueText.Integer(rows[i], Literals.EntryIdField, out id) ||
                    !CatalogueText.Integer(rows[i], Literals.ValueField, out value) || name == null)
                {
                    Debug.LogWarning(Literals.EntryRowBad + i);
                    continue;
                }
                if (!seen.Add(id) || CatalogueItems.Entries.ContainsKey(name))
                {
                    Debug.LogWarning(Literals.EntryDuplicate + id);
                    continue;
                }
                CatalogueItems.AddEntry(new CatalogueEntry(id, name, value));
                added++;
            }
            return added;
        }
    }
}
