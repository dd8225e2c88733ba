/*
 * Forwards to the platform alert, and a null title or text is shown as empty.
 */
#include "AlertDialog.h"

#include "Platform/os/Dialogs.h"

bool AlertDialog(const char* title, const char* text, bool withCancel)
{
    return os::Dialogs().Alert(title ? title : "", text ? text : "", withCancel);
}
