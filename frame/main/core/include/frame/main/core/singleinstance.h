#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// One running client per user. The first start holds a lock file and listens on a local
// socket, both in the user's private runtime folder; a later start finds the lock taken,
// asks the running one through the socket to come forward, and ends. A lock left by a
// crashed client is taken over. The socket is a plain Unix-domain one watched by the event
// loop, so that the client needs no network module to start.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // folder: a folder only this user can reach (the default is the user's runtime folder).
    explicit SingleInstance(QString folder = defaultFolder(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when no other client of this user runs (this one now holds the lock); otherwise
    // asks the running one to come forward and returns false.
    bool CheckOneInstance();

    QString lockPath() const;
    QString socketPath() const;
    static QString defaultFolder();

signals:
    // Another start asked this client to come forward.
    void activationRequested();

private:
    void listen();
    void acceptPending();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_holding = false; // this client holds the lock
    int m_listener = -1;
    QSocketNotifier *m_listening = nullptr;
};
