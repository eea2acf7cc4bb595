using System;

namespace Enums
{
    /// Display text of flags: the member name with its separator shown as a space.
    public static class EnumLabel
    {
        public const string Separator = "_";
        public const string Replacement = " ";

        static readonly PlayerFlag[] s_Flags = (PlayerFlag[])Enum.GetValues(typeof(PlayerFlag));

        public static string ToText(PlayerFlag flag)
        {
            return flag.ToString().Replace(Separator, Replacement);
        }

        public static string ToTextAlternate(PlayerFlag flag)
        {
            return ToText(flag);
        }

        /// Any flag, all of them equally likely (the engine's random).
        public static PlayerFlag RandomFlag()
        {
            return s_Flags[VeltoEngine.Random.Range(0, s_Flags.Length)];
        }
    }
}
