public delegate void AchievementResetHandler(string error);
