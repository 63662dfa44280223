/*
 * Shows one row the server refused and lets the user choose how to resolve it. The constructor
 * fills a four-column grid from error.newValues, looking up old and server values by field name.
 * It also builds a radio group whose button ids are ReconcileAction values. After exec, Action
 * reads the checked id and CorrectedValues reads the editable column. DataSetDialogs runs the
 * dialog modally and copies the corrected values into the error only for Correct.
 */
#include "library/dataui/reconciledialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "library/ui/evmessages.h"

using platform::data::ReconcileAction;
using platform::data::UpdateKind;

namespace {

QString shown(const QVariant &v)
{
    // Null or invalid values show a placeholder. Byte arrays show only their size.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<空白>");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 位元組>").arg(v.toByteArray().size());
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return v.toString();
}

// Linear search by exact name; the first match wins. An absent name gives an invalid QVariant and
// sets *found to false.
QVariant valueOf(const std::vector<std::pair<QString, QVariant>> &values, const QString &name, bool *found = nullptr)
{
    for (const auto &[n, v] : values) {
        if (n == name) {
            if (found)
                *found = true;
            return v;
        }
    }
    if (found)
        *found = false;
    return {};
}

struct ActionChoice {
    ReconcileAction action;
    const char *caption;
};

// The array order is the left-to-right order of the buttons. Captions are UTF-8 literals, read
// with fromUtf8.
constexpr ActionChoice kChoices[] = {
    {ReconcileAction::Skip, "略過"},    {ReconcileAction::Abort, "中止"},      {ReconcileAction::Merge, "合併"},
    {ReconcileAction::Correct, "修正"}, {ReconcileAction::Cancel, "取消變更"}, {ReconcileAction::Refresh, "重新讀取"},
};

} // namespace

ReconcileErrorDialog::ReconcileErrorDialog(platform::data::ReconcileError &error, QWidget *parent)
    : QDialog(parent), m_error(error)
{
    setWindowTitle(QStringLiteral("資料更新錯誤"));
    auto *layout = new QVBoxLayout(this);

    const QString kind = error.kind == UpdateKind::Insert ? QStringLiteral("新增")
        : error.kind == UpdateKind::Delete                ? QStringLiteral("刪除")
                                                          : QStringLiteral("修改");
    auto *message = new QLabel(QStringLiteral("%1 時發生錯誤: %2").arg(kind, error.message), this);
    message->setObjectName(QStringLiteral("lbReconcileMessage"));
    message->setWordWrap(true);
    layout->addWidget(message);

    // Rows follow newValues only; a field present only in oldValues or current gets no row.
    m_grid = new QTableWidget(int(error.newValues.size()), 4, this);
    m_grid->setObjectName(QStringLiteral("grReconcileFields"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("欄位"), QStringLiteral("原始值"), QStringLiteral("修改值"), QStringLiteral("伺服器值")});
    m_grid->verticalHeader()->hide();
    for (int row = 0; row < int(error.newValues.size()); ++row) {
        const auto &[name, now] = error.newValues[std::size_t(row)];
        bool onServer = false;
        // The found flag tells a field missing on the server apart from one whose server value is
        // null.
        const QVariant server = valueOf(error.current, name, &onServer);
        const auto cell = [](const QString &text, bool editable) {
            auto *item = new QTableWidgetItem(text);
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            return item;
        };
        m_grid->setItem(row, 0, cell(name, false));
        m_grid->setItem(row, 1, cell(shown(valueOf(error.oldValues, name)), false));
        // The editable cell shows the raw text, with null as "". The original value is kept under
        // UserRole so CorrectedValues can tell whether it changed.
        auto *edited = cell(now.isNull() ? QString() : now.toString(), true);
        edited->setData(Qt::UserRole, now);
        m_grid->setItem(row, 2, edited);
        // The server column stays blank when there is no server row or the field is absent from
        // it.
        m_grid->setItem(row, 3, cell(error.hasCurrent && onServer ? shown(server) : QString(), false));
    }
    m_grid->resizeColumnsToContents();
    layout->addWidget(m_grid);

    auto *choices = new QHBoxLayout;
    m_actions = new QButtonGroup(this);
    for (const ActionChoice &c : kChoices) {
        auto *button = new QRadioButton(QString::fromUtf8(c.caption), this);
        // The id is the action's integer value, which Action casts back.
        m_actions->addButton(button, int(c.action));
        choices->addWidget(button);
        if (c.action == ReconcileAction::Skip)
            button->setChecked(true);
        const bool needsServer = c.action == ReconcileAction::Merge || c.action == ReconcileAction::Refresh;
        // Merge and Refresh need server values, so they are disabled when error.hasCurrent is
        // false.
        button->setEnabled(!needsServer || error.hasCurrent);
    }
    layout->addLayout(choices);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("確定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ReconcileAction ReconcileErrorDialog::Action() const
{
    // Cancel or closing the window gives Abort whatever button is checked.
    if (result() != QDialog::Accepted)
        return ReconcileAction::Abort;
    return ReconcileAction(m_actions->checkedId());
}

std::vector<std::pair<QString, QVariant>> ReconcileErrorDialog::CorrectedValues() const
{
    std::vector<std::pair<QString, QVariant>> out;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QTableWidgetItem *item = m_grid->item(row, 2);
        const QVariant original = item->data(Qt::UserRole);
        const QString text = item->text();
        // Rows whose text still equals the original are skipped; a null original compares as "".
        if (text == (original.isNull() ? QString() : original.toString()))
            continue;
        // Results are always strings, not the field's own type. Clearing a cell yields a null
        // value.
        out.emplace_back(m_grid->item(row, 0)->text(), text.isEmpty() ? QVariant() : QVariant(text));
    }
    return out;
}

bool DataSetDialogs::ConfirmDelete()
{
    return AskDelete();
}

ReconcileAction DataSetDialogs::ResolveReconcileError(platform::data::ReconcileError &error)
{
    // Runs modally; error must stay alive until the dialog closes.
    ReconcileErrorDialog form(error);
    form.exec();
    const ReconcileAction action = form.Action();
    if (action == ReconcileAction::Correct)
        error.corrected = form.CorrectedValues();
    return action;
}

void InstallDataSetDialogs()
{
    // DataSetPrompts::install receives ownership of the new instance.
    DataSetPrompts::install(std::make_unique<DataSetDialogs>());
}
