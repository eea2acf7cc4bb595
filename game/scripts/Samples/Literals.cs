namespace Samples
{
    /// The sample panels' texts and child names.
    static class Literals
    {
        public static readonly string[] FirstWords =
        {
            "Swift", "Brave", "Quiet", "Lucky", "Frosty", "Golden", "Silver", "Rapid", "Sunny", "Misty",
        };
        public static readonly string[] SecondWords =
        {
            "Fox", "Hawk", "Otter", "Lynx", "Bear", "Wolf", "Heron", "Badger", "Marten", "Falcon", "Raven", "Stoat",
            "Hare", "Elk", "Ibex", "Chamois", "Marmot", "Eagle", "Owl", "Finch", "Pike", "Trout", "Moose", "Bison",
            "Crane", "Swan", "Robin", "Wren",
        };
        public const string Separator = " ";
        public const string FirstNumberPrefix = "Pts ";
        public const string SecondNumberPrefix = "Lvl ";
        public const string CountPrefix = "Entries: ";
        public const string RecordFormat = "{0}. {1} {2}";
        public const string NameChild = "Name";
        public const string FirstNumberChild = "NumberA";
        public const string SecondNumberChild = "NumberB";
        public const string ColourChild = "Swatch";
    }
}
