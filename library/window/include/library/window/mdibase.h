#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <utility>

#include "library/data/diagnostic.h" // HasDebugMarker, the diagnostic mode of the windows

class QAction;
class QActionGroup;
class QMdiArea;
class TMDIBASE;

// The window bar "使用中視窗": one checked, text-only button per open module window, pressed
// for the active one. The buttons form one exclusive group. It lists the windows of one MDI
// area; the main window makes it and hands it over with SetWindowBar.
class TWindowBar : public QToolBar
{
    Q_OBJECT
public:
    static constexpr int kGroupIndex = 88;

    TWindowBar(QMdiArea *area, QWidget *parent = nullptr);

    QMdiArea *area() const { return m_area; }
    // The window's button, owned by the window; its caption is fixed here.
    QAction *AddWindowButton(TMDIBASE *window, const QString &caption);
    // The first button whose tag is the window, or nullptr.
    QAction *ButtonOf(const QMdiSubWindow *window) const;
    QList<QAction *> Buttons() const;
    // Presses the window's button (and releases the others).
    void Press(const QMdiSubWindow *window);

private:
    void WindowButtonClick(QAction *button);

    QMdiArea *m_area;
    QActionGroup *m_group;
};

// Makes aBar the window bar of every module window and shows it (nullptr: none).
void SetWindowBar(TWindowBar *aBar);
TWindowBar *WindowBar();

// Base of every module window: an MDI child in the window bar's area that opens maximised,
// has its button in the window bar and frees itself (and its button) when closed.
// Create module windows with TMDIBASE::New<T>(...), so that the button takes the caption the
// window's own constructor gave it.
class TMDIBASE : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit TMDIBASE(QWidget *content = nullptr);
    ~TMDIBASE() override;

    template <class T, class... Args>
    static T *New(Args &&...args)
    {
        T *window = new T(std::forward<Args>(args)...);
        window->AfterConstruction();
        return window;
    }

    // Adds the window button with the present caption, then shows the window maximised.
    virtual void AfterConstruction();

private:
    bool m_constructed = false;
};
