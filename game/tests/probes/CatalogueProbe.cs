using System.Collections.Generic;
using Catalogue;
using Services;
using VeltoEngine;

namespace GameProbes
{
    /// Waits for the product service's download to settle, then logs the
    /// product table in order ("Cat product CLASS ITEM KEY VALUE", the key
    /// escaped) and the entries ("Cat entry ID NAME VALUE").
    public class CatalogueProbe : MonoBehaviour
    {
        bool m_Updated;

        void Start()
        {
            ProductService.ProductsUpdated.AddListener(gameObject, nameof(HeardUpdated));
            Debug.Log("Cat entries added=" + EntriesConfigLoader.LoadEntries(
                ((TextAsset)Resources.Load("Catalogue/Entries")).text));
        }

        void HeardUpdated() { m_Updated = true; Debug.Log("Cat updated frame=" + Time.frameCount); }

        void Update()
        {
            if (Time.frameCount != 90)
                return;
            foreach (KeyValuePair<Enums.VornSkinItemClass, List<Product>> products in CatalogueItems.Products)
                foreach (Product product in products.Value)
                    Debug.Log("Cat product " + (int)product.ItemClass + " " + (int)product.Item + " " +
                              System.Uri.EscapeDataString(product.Key) + " " + product.Value);
            foreach (CatalogueEntry entry in CatalogueItems.Entries.Values)
                Debug.Log("Cat entry " + entry.Id + " " + System.Uri.EscapeDataString(entry.Name) + " " + entry.Value);
            Debug.Log("Cat done updated=" + m_Updated);
        }
    }
}
