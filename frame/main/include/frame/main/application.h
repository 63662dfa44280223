#pragma once

#include <QApplication>

// The client's application object. Qt has no application-wide exception event: slots catch
// at their boundary (everror::guard), and this is the net for whatever still escapes an
// event handler, so that no exception unwinds through the event loop.
class TFireApplication : public QApplication
{
    Q_OBJECT
public:
    TFireApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
