namespace Catalogue
{
    /// The catalogue's log lines and default texts.
    static class Literals
    {
        public const string NoClassForItem = "CatalogueItems: no product names the item; taking class 1";
        public const string NoProductForItem = "CatalogueItems: no product for ";
        public const string DefaultKey = "none";
        public const string RepeatedEntry = "CatalogueItems: a second entry named \"";
        public const string RepeatedEntryAfter = "\" is left out; the first stays";
        public const string DefaultsSet = "SkinLoadout: default items set";
    }
}
