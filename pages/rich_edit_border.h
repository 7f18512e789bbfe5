#pragma once

#include <windows.h>

// Gives the dialog's rich edits the border that the visual style gives its plain edits, in place of the old sunken
// edge that the rich edit control draws for itself.
void UseStyledRichEditBorders(HWND dialog);
