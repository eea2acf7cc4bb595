namespace Menus
{
    static class Literals
    {
        public const string IconPrefix = "mountain-icon-";
        public const string TitleSuffix = " Peak";
        public const string BestTimePrefix = "Best: ";
        public const string NoTime = "No time yet";
        public const string ThousandsSeparator = ",";
        public const string BadgeA = "badge-a-";
        public const string BadgeB = "badge-b-";
    }
}
