public delegate void AchievementSubmittedHandler(string achievementId, string error);
