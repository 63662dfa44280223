#pragma once

class TCCMForm;

// What the history dialog and the filing step share: the declarations window they work on.
namespace ccmsession {

// The open declarations window, whose list's current case the dialogs work on; throws an
// EvException when it is not open.
TCCMForm &Window();

} // namespace ccmsession
