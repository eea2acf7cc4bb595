namespace Worlds
{
    static class Literals
    {
        public const string MissingGhostText = "MedalRules: no medal ghost text under ";
    }
}
