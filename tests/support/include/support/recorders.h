#pragma once

// Stand-ins that window tests install in place of what would show a dialog or start a
// program: they record what the client asked for and answer as a careful user would.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "support/scriptedprompts.h"
#include "ui/evmessages.h"
#include "window/shell.h"

namespace recorders {

// Deletes are asked through the message helpers (a probe::DialogScript answers them); a row
// the server refuses stays pending, as "略過" keeps it, and its message is recorded.
inline std::unique_ptr<ScriptedPrompts> windowPrompts(QStringList &refusals)
{
    return keepingRefusals(refusals, platform::data::ReconcileAction::Skip, [] { return AskDelete(); });
}

// A document handed to the user's program: its path and its contents at that moment.
struct OpenedDocument {
    QString path;
    QByteArray contents;
};

// The desktop's opener: documents and web addresses are recorded and reported opened; no
// program is started.
class ShellRecorder : public ShellOpener
{
public:
    explicit ShellRecorder(QList<OpenedDocument> *documents = nullptr, QStringList *urls = nullptr)
        : m_documents(documents), m_urls(urls)
    {}
    bool openDocument(const QString &path) override
    {
        if (m_documents) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            m_documents->append({path, file.readAll()});
        }
        return true;
    }
    bool openUrl(const QUrl &url) override
    {
        if (m_urls)
            *m_urls << url.toString();
        return true;
    }
    bool startProgram(const QString &, const QStringList &) override { return false; }

private:
    QList<OpenedDocument> *m_documents;
    QStringList *m_urls;
};

} // namespace recorders
