#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

// Drives the modal dialogs of a login as a user would: each dialog that comes up (again) is
// handed to the next scripted step, which checks its name. A dialog nobody scripted fails the
// test and is closed, so a test never hangs.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QDialog *)>;

    ModalDriver()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start();
    }
    ~ModalDriver() override
    {
        EXPECT_TRUE(m_steps.empty()) << m_steps.size()
                                     << " dialog step(s) left; seen: " << seen.join(QStringLiteral(", ")).toStdString();
    }

    ModalDriver &then(const QString &dialogName, Step step)
    {
        m_steps.push_back({dialogName, std::move(step)});
        return *this;
    }

    QStringList seen; // object names of the dialogs met, in order

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_current)
            return;
        m_current = dialog;
        // The same dialog shown again (the PIN after a refusal) counts as a new one.
        connect(
            dialog, &QDialog::finished, this, [this] { m_current = nullptr; }, Qt::SingleShotConnection);
        seen << dialog->objectName();
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog->objectName().toStdString();
            dialog->done(QDialog::Rejected);
            return;
        }
        auto [name, step] = m_steps.front();
        m_steps.pop_front();
        if (dialog->objectName() != name) {
            ADD_FAILURE() << "expected dialog " << name.toStdString() << ", got " << dialog->objectName().toStdString();
            dialog->done(QDialog::Rejected);
            return;
        }
        step(dialog);
    }

    QTimer m_timer;
    QDialog *m_current = nullptr;
    std::deque<std::pair<QString, Step>> m_steps;
};
