#include "file_picker_flag.h"

namespace {
// Touched only on the interface's thread.
bool g_filePickerOpen = false;
}  // namespace

void markFilePickerOpen() {
    g_filePickerOpen = true;
}

bool isFilePickerOpen() {
    return g_filePickerOpen;
}

void clearFilePickerOpen() {
    g_filePickerOpen = false;
}
