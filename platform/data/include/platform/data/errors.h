#pragma once

#include <QString>
#include <stdexcept>

// The table engine's own English error texts. The main window recognises these texts and
// shows its Chinese wording instead, so they must stay exactly as they are.
namespace platform::data {

namespace text {
inline constexpr const char *FieldRequired = "Field '%1' must have a value";
inline constexpr const char *KeyViolation = "Key violation.";
inline constexpr const char *FieldValueRequired = "Field value required.";
inline constexpr const char *InvalidEditValue = "The edit value is invalid";
inline constexpr const char *DataReadOnly = "Data is read only.";
inline constexpr const char *DataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char *FieldNotFound = "Field '%1' not found";
inline constexpr const char *DuplicateFieldName = "Duplicate field name '%1'";
inline constexpr const char *FieldRange = "%1 is not a valid value for field '%2'. The allowed range is %3 to %4";
inline constexpr const char *ApplyNotCommitted =
    "The server did not commit the changes and named no refused row; nothing was applied";
inline constexpr const char *NotEditing = "Dataset not in edit or insert mode";
inline constexpr const char *DataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char *DataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char *NoProvider = "Missing data provider or data packet";
inline constexpr const char *MissingParameter = "Parameter '%1' not found";
} // namespace text

// Every failure of the engine. what() carries the UTF-8 form of message().
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

inline QString fieldRequiredText(const QString &displayName)
{
    return QString::fromLatin1(text::FieldRequired).arg(displayName);
}

} // namespace platform::data
