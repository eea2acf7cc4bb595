#pragma once
// Whether scripts may read the screen back into a texture. Granted at start;
// a texture made from a download that lacked cross-domain authorisation
// withdraws it for the rest of the run, so the download's pixels can never
// reach a script through the screen. Any thread.

/// True until WithdrawScreenReadPermission is called.
bool IsScreenReadPermitted();
/// Withdraws the permission; it is never granted again.
void WithdrawScreenReadPermission();
/// Grants it again: tests only, between cases.
void ResetScreenReadPermissionForTests();
