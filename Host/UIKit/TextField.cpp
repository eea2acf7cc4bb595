/*
 * Passes the return key to the delegate slot; its boolean answer is ignored.
 */
#include "Host/UIKit/TextField.h"

namespace HostUIKit
{
void TextField::InsertReturn()
{
    if (shouldReturn)
        shouldReturn();
}
} // namespace HostUIKit
