#pragma once

#include <QString>
#include <vector>

struct TModuleEntry;
class TMainForm;

// The object names of the menu entries, by which code and tests find them.
namespace menuentry {
inline const QString FirePrevention = QStringLiteral("dxBarButton2");
inline const QString PublicHazard = QStringLiteral("dxBarButton1");
inline const QString HighPressureGas = QStringLiteral("dxBarButton5");
inline const QString ExistingLegal = QStringLiteral("dxBarButton6");
inline const QString Declarations = QStringLiteral("dxBarButton4");
inline const QString Bulletin = QStringLiteral("dxBarButton3");
} // namespace menuentry

// The menu entries of the client's modules, in menu order, each with what it opens: the module
// window through show-or-create, handed the main window's session. The existing-legal entry is
// for the diagnostic mode only: without the marker it is hidden and opens nothing.
std::vector<TModuleEntry> ModuleEntries();

// Hands the main window the menu entries of ModuleEntries.
void InstallModuleOpeners(TMainForm &form);
