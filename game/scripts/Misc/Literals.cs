namespace Misc
{
    static class Literals
    {
        public const string NoPlatformSprite = "PlatformSprite: no sprite of the platform's variant ";
    }
}
