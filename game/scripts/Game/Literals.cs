namespace Game
{
    /// The game controller's texts.
    static class Literals
    {
        public const string UploadResult = "GameController: ghost upload reached the server: ";
    }
}
