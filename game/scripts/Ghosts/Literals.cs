namespace Ghosts
{
    static class Literals
    {
        public const string PlayerGhostCount = "GhostRace: player ghosts held: ";
        public const string MissingMedalGhost = "GhostRace: no medal ghost for this mountain, medal ";
        public const string UploadDone = "GhostRace: the ghost was uploaded";
        public const string UploadFailed = "GhostRace: the ghost upload failed";
        public const string RefusedId = "GhostRace: not taking the id ";
        public const string RefusedIdAfter = " for the profile; submitting under its own id";
        public const string GapSuffix = "m";
    }
}
