#pragma once

// On while a system file dialog opened from the avatar editor may hold the focus, so that losing
// the focus to it does not close the settings panel. Off at start.
void markFilePickerOpen();
bool isFilePickerOpen();
void clearFilePickerOpen();
