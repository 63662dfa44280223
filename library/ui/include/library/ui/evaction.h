#pragma once

#include <QAction>
#include <functional>

// An action with an update handler. Qt has none, so every live action's update handler runs
// whenever the user-interface thread's event loop is about to wait (also inside a modal dialog),
// as the windows' enable rules expect. Tests call updateAll() to run them at once.
class TevAction : public QAction
{
    Q_OBJECT
public:
    using ExecuteHandler = std::function<void()>;
    using UpdateHandler = std::function<void(TevAction &)>;

    TevAction(QObject *owner, const QString &caption, ExecuteHandler onExecute = {}, UpdateHandler onUpdate = {});
    ~TevAction() override;

    ExecuteHandler OnExecute;
    UpdateHandler OnUpdate;
    // Execute first posts the text a user is still typing (PostFocusedEditor) and does nothing
    // more when that text is refused; an action that throws the user's input away (a dialog's
    // cancel) does not post.
    bool PostsTypedText = true;

    // Runs the execute handler, after posting what the user is still typing (unless refused);
    // exceptions pass to the caller (a button or the error display).
    void Execute();
    // Runs the update handler now.
    void Update();

    static void updateAll();

private:
    bool m_inUpdate = false;
};
