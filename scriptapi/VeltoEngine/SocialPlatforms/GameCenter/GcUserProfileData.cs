using System;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public Texture image;

        public UserProfile ToUserProfile()
        {
            return new UserProfile(userName, userID, isFriend == 1, UserState.Offline, image);
        }

        /// Stores the profile at number; out-of-range numbers are reported and dropped.
        public void AddToArray(UserProfile[] array, int number)
        {
            if (array != null && number >= 0 && number < array.Length)
                array[number] = ToUserProfile();
            else
                Debug.Log("Failed to add user profile " + number + ": the list holds " + (array == null ? 0 : array.Length));
        }
    }
}
