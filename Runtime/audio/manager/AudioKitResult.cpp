/*
 * Turns a kit result into true or false, and a failure into one logged error built from message
 * and kit text.
 */
#include "Runtime/audio/manager/AudioKitResult.h"

#include "Runtime/core/utilities/LogReport.h"

bool CheckKit(AudioKit::Result result, const char* message, int instanceID)
{
    if (result == AudioKit::kResultOK)
        return true;
    ErrorStringObject(std::string(message) + KitErrorText(result), instanceID);
    return false;
}

std::string KitErrorText(AudioKit::Result result)
{
    return AudioKit::ResultText(result);
}
