#pragma once

class TMainForm;

// Installs what each menu entry of the main window opens: the module windows through
// show-or-create. The existing-legal window opens only in the diagnostic mode, whose marker
// also shows its entry; without the marker it stays unreachable.
void InstallModuleOpeners(TMainForm &form);
