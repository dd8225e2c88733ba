// The one way user-visible errors are shown: a modal alert with UTF-8 title and text, with a
// "Cancel" button beside the default one when withCancel. True when the default button was
// pressed.
#pragma once

bool AlertDialog(const char* title, const char* text, bool withCancel);
