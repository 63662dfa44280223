#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/data/dataset.h"

// Rules of the grid builder that need no window: column widths, footer texts, the builder's
// switches. Kept apart so they are tested directly.
namespace evgrid {

// Export switches. No window sets them: every export is an .xls file. (The check-box switch
// KeepBcdAsNumber is shared with the editor factories, in ui/evrepository.h.)
inline bool ExportToXlsx = false;
inline bool ExportToCsv = false;
inline bool ExportNativeFormat = false;

// Width of the row indicator of a view; it enters AutoWidth and AutoMemoWidth.
constexpr int kIndicatorWidth = 12;

// Names of the key fields (provider flag pfInKey) in field order, joined by ";".
QString GetKeyFieldList(const platform::data::DataSet &dataSet);

// Whether the header of a column with this label needs more than one line.
bool isMultiLineLabel(const QString &label);

// The column width the builder gives a field: from its display label and display width
// (code-page-950 widths, eight pixels a unit), widened once the data set is open so that the
// first line of the label fits in Chinese characters, plus two pixels.
int columnWidth(const QString &label, int displayWidth, bool dataSetOpen);

// A one-digit numeric field shown as a 1/0 check box (unless KeepBcdAsNumber).
bool isCheckBoxField(const platform::data::Field &field);

// A column of an edit view that the builder makes read-only: calculated, read-only, or not
// part of the key or where clause of updates.
bool isReadOnlyColumn(const platform::data::Field &field);

bool isMemoField(const platform::data::Field &field);
bool isNumericField(const platform::data::Field &field);

enum class SummaryKind { None, Sum, Count };

// The footer format of a summary: the picture when given, else a numeric field's display
// format, else "0".
QString footerFormat(const platform::data::Field &field, const QString &picture);

// The footer text of a field over the given records of its set (every record when none are
// given), read without moving the current row.
QString footerText(const platform::data::Field &field, SummaryKind kind, const QString &format,
                   const std::optional<std::vector<int>> &records = std::nullopt);

// A cell as an export writes it: the display text, a ticked check box as "1" and an unticked
// or empty one as nothing (an import treats any text as ticked).
QString exportText(const platform::data::Field &field);

} // namespace evgrid
