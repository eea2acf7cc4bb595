namespace VeltoEngine
{
    /// One input of a procedural material, as GetProceduralPropertyDescriptions
    /// lists it. The engine fills the fields in this order.
    public sealed class ProceduralPropertyDescription
    {
        public string name;
        public string label;
        public string group;
        public ProceduralPropertyType type;
        public bool hasRange;
        public float minimum;
        public float maximum;
        public float step;
        public string[] enumOptions;
        public string[] componentLabels;
    }
}
