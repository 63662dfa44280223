#pragma once

// Stand-ins that window tests install in place of what would show a dialog or start a
// program: they record what the client asked for and answer as a careful user would.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <memory>
#include <utility>

#include "library/ui/evmessages.h"
#include "library/window/shell.h"
#include "tests/support/scriptedprompts.h"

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

// A desktop without programs, while it lives: the real opener is installed, but no program on
// the search path and no browser named in the environment can take a document or an address.
class NoDesktopPrograms
{
public:
    NoDesktopPrograms() : m_previous(SetShellOpener(nullptr))
    {
        for (const char *name : kVariables) {
            m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
        qputenv("PATH", QByteArray("/nonexistent"));
    }
    ~NoDesktopPrograms()
    {
        for (const Saved &s : std::as_const(m_saved)) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        SetShellOpener(std::move(m_previous));
    }
    NoDesktopPrograms(const NoDesktopPrograms &) = delete;
    NoDesktopPrograms &operator=(const NoDesktopPrograms &) = delete;

private:
    static constexpr const char *kVariables[] = {"PATH",
                                                 "BROWSER",
                                                 "DEFAULT_BROWSER",
                                                 "XDG_CURRENT_DESKTOP",
                                                 "DESKTOP_SESSION",
                                                 "KDE_FULL_SESSION",
                                                 "GNOME_DESKTOP_SESSION_ID"};
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::unique_ptr<ShellOpener> m_previous;
    QList<Saved> m_saved;
};

} // namespace recorders
