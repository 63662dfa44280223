#include "declarations/editor/ccmframe.h"

// The form pages' dialogs come with the form-page controllers and the form selection dialog.

void TCCMFrame::AddPages() {}

void TCCMFrame::EditPage() {}

void TCCMFrame::ViewPage() {}
