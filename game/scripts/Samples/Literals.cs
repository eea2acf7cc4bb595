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

        public const string EventSeparator = ": ";
        public const string ClipSeparator = " / ";
        public static readonly string[] Clips = { "walk", "run", "jump", "land", "wave-left", "wave-right", "spin" };
        public static readonly string[] Captions = { "Walk", "Run", "Jump", "Land", "Wave", "Jump, then land", "Spin" };
        public const string PanelTitle = "Clips";
        public const string ChainTitle = "Chained";
        public const string BoxStyle = "box";
        public const string TextureTitle = "From a texture";
        public const string PackedTitle = "From a packed text";
        public static readonly string[] RuntimeButtons = { "Whole texture", "One region", "Three regions", "Packed sprites" };
        public static readonly string[] RegionNames = { "region-a", "region-b", "whole" };
        public static readonly string[] PackedNames = { "centre", "right", "top", "bottom" };
        public const string RuntimeObject = "RuntimeSprites";
        public const string NumberFile = "Number.txt";
        public const string NoNumber = "FileNumberLabel: no integer in ";
    }
}
