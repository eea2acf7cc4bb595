namespace Skins
{
    static class Literals
    {
        public const string SettingSlot = "VornSkinApplier: slot ";
        public const string SettingAttachment = " shows ";
        public const string UnlistedItem = "VornSkinApplier: the catalogue lists no picture of item ";
        public const string UnlistedItemSlot = " for slot ";
        public const string ClassWithoutSlots = "VornSkinApplier: no slot dresses the class ";
    }
}
