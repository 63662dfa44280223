#pragma once

#include <QString>

#include <optional>

// The text the user sees for an error message: common data-access messages in Chinese, the
// rest unchanged. Nothing (nullopt) for the server's "not logged in", which the re-login has
// already dealt with.
std::optional<QString> ApplicationExceptionText(const QString &message);
