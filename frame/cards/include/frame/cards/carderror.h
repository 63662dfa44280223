#pragma once

#include <stdexcept>

#include <QString>

// A card or card-library failure, carrying the text shown to the user.
class CardError : public std::runtime_error
{
public:
    explicit CardError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}

    const QString &message() const noexcept { return message_; }

private:
    QString message_;
};
