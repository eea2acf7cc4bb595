using System.Collections;
using System.Collections.Generic;
using Catalogue;
using Enums;
using Json;
using Signals;
using Util;
using VeltoEngine;

namespace Services
{
    /// Fills the skin catalogue's products from the stored catalogue text (the
    /// shipped one on the first launch), then asks the configuration server
    /// for a newer one. A text is applied, and a download stored, only when
    /// every row reads: a broken download leaves the table and the stored
    /// text as they were, and a stored text that does not read gives way to
    /// the shipped one.
    public class ProductService : MonoBehaviour
    {
        public static readonly Signal ProductsUpdated = new Signal();

        /// Seconds of unscaled time the download may take.
        public const float RequestLimit = 30f;
        const int kShortestCatalogue = 10;

        void Start()
        {
            LoadCatalogue();
        }

        public void LoadCatalogue()
        {
            new CatalogueItems();
            string stored = PlayerPrefs.GetString(Literals.CatalogueKey, string.Empty);
            List<Product> products = stored.Length < kShortestCatalogue ? null : ParseProducts(stored);
            if (products == null)
            {
                Debug.Log(stored.Length < kShortestCatalogue ? Literals.NoStoredCatalogue : Literals.StoredCatalogueBad);
                TextAsset shipped = Resources.Load(Literals.ShippedCatalogue) as TextAsset;
                string text = shipped != null ? shipped.text : string.Empty;
                products = ParseProducts(text);
                if (products == null)
                    Debug.LogError(Literals.ShippedCatalogueBad);
                else
                    Store(text);
            }
            if (products != null)
                Apply(products);
            StartCoroutine(nameof(DownloadCatalogue));
        }

        /// The products of a whole catalogue text, in order; null when any row
        /// misses a field or holds a number that is not a decimal string.
        public static List<Product> ParseProducts(string text)
        {
            List<JSONObject> rows = CatalogueText.Rows(text);
            if (rows == null)
                return null;
            List<Product> products = new List<Product>();
            for (int i = 0; i < rows.Count; i++)
            {
                int itemClass, item, value;
                string key = CatalogueText.Text(rows[i], Literals.KeyField);
                if (!CatalogueText.Integer(rows[i], Literals.ClassField, out itemClass) ||
                    !CatalogueText.Integer(rows[i], Literals.ItemField, out item) ||
                    !CatalogueText.Integer(rows[i], Literals.ValueField, out value) || key == null)
                {
                    Debug.LogWarning(Literals.CatalogueRowBad + i);
                    return null;
                }
                products.Add(new Product((VornSkinItemClass)itemClass, (VornSkinItem)item, key, value));
            }
            return products;
        }

        static void Apply(List<Product> products)
        {
            CatalogueItems.ClearProducts();
            foreach (Product product in products)
                CatalogueItems.AddProduct(product);
        }

        static void Store(string text)
        {
            PlayerPrefs.SetString(Literals.CatalogueKey, text);
            PlayerPrefs.Save();
        }

        IEnumerator DownloadCatalogue()
        {
            Debug.Log(Literals.CatalogueDownload);
            WebWait wait = new WebWait(new WWW(GameSettings.Endpoint(Literals.CatalogueRole)), RequestLimit,
                                       Literals.CatalogueRole);
            while (wait.Step())
                yield return null;
            if (!wait.Accepted(Literals.ErrorMarker))
            {
                Debug.LogWarning(Literals.CatalogueFailed + (wait.TimedOut ? RequestLimit.ToString() : wait.Error));
                Debug.Log(Literals.CatalogueKept);
                yield break;
            }
            string reply = wait.request.text;
            if (reply == Literals.CatalogueUnchanged)
            {
                Debug.Log(Literals.CatalogueSame);
                yield break;
            }
            List<Product> products = ParseProducts(reply);
            if (products == null)
            {
                Debug.Log(Literals.CatalogueKept);
                yield break;
            }
            Debug.Log(Literals.CatalogueNew);
            Store(reply);
            Apply(products);
            ProductsUpdated.Send();
        }
    }
}
