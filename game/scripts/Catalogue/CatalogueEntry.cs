namespace Catalogue
{
    /// A named record of the entries document: name, value and id.
    public class CatalogueEntry
    {
        public string Name;
        public int Value;
        public int Id;

        public CatalogueEntry(int id, string name, int value)
        {
            Id = id;
            Name = name;
            Value = value;
        }

        public string GetName() { return Name; }
        public int GetValue() { return Value; }
        public int GetId() { return Id; }
    }
}
