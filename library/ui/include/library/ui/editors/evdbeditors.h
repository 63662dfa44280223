#pragma once

#include <QLabel>
#include <optional>

#include "library/ui/editors/evcheckitems.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/editors/evfieldlink.h"
#include "library/ui/editors/evlinebinding.h"
#include "library/ui/eveditors.h"

// Data-aware editors: each shows one field of its data source's current row and writes the
// user's changes back (see EvFieldLink and EvLineBinding for the rules). Text-like editors hold a
// typed value until it is posted: on leaving, on Enter, or through PostEditValue.

class TevDBTextEdit : public TevTextEdit, public EvPostable
{
    Q_OBJECT
public:
    TevDBTextEdit(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvLineBinding *DataBinding() const { return m_binding; }
    bool PostEditValue() override { return m_binding->post(); }

private:
    EvLineBinding *m_binding;
};

// A text edit whose input follows the field's edit format as an input mask.
class TevDBMaskEdit : public TevDBTextEdit
{
    Q_OBJECT
public:
    TevDBMaskEdit(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
};

class TevDBButtonEdit : public TevButtonEdit, public EvPostable
{
    Q_OBJECT
public:
    TevDBButtonEdit(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvLineBinding *DataBinding() const { return m_binding; }
    bool PostEditValue() override { return m_binding->post(); }

private:
    EvLineBinding *m_binding;
};

class TevDBSpinEdit : public TevSpinEdit, public EvPostable
{
    Q_OBJECT
public:
    TevDBSpinEdit(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvLineBinding *DataBinding() const { return m_binding; }
    bool PostEditValue() override { return m_binding->post(); }

protected:
    void step(int steps) override;

private:
    EvLineBinding *m_binding;
};

// Date, date-and-time and time edits over a time-stamp field; empty stores null.
class TevDBDateEdit : public TevDateEdit, public EvPostable
{
    Q_OBJECT
public:
    TevDBDateEdit(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName, Kind kind = DateOnly,
                  TcxTimeEditTimeFormat timeFormat = tfHourMinSec);
    EvLineBinding *DataBinding() const { return m_binding; }
    bool PostEditValue() override { return m_binding->post(); }

protected:
    void commitText() override {}
    void picked(const QDateTime &value) override;

private:
    EvLineBinding *m_binding;
};

class TevDBDateTimeEdit : public TevDBDateEdit
{
    Q_OBJECT
public:
    TevDBDateTimeEdit(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName,
                      TcxTimeEditTimeFormat timeFormat)
        : TevDBDateEdit(parent, source, fieldName, DateTime, timeFormat)
    {}
};

class TevDBTimeEdit : public TevDBDateEdit
{
    Q_OBJECT
public:
    TevDBTimeEdit(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName,
                  TcxTimeEditTimeFormat timeFormat)
        : TevDBDateEdit(parent, source, fieldName, TimeOnly, timeFormat)
    {}
};

// A combo over a text field. With a fixed list, choosing an item stores it at once and the clear
// key stores null; with free text (editable), typed text is held until posted like a text edit.
class TevDBComboBox : public TevComboBox, public EvPostable
{
    Q_OBJECT
public:
    TevDBComboBox(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvFieldLink *DataBinding() const { return m_link; }
    bool PostEditValue() override;

protected:
    void cleared() override;
    void listStyleChanged() override;
    void listReplaced() override { show(); }
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void show();

    EvFieldLink *m_link;
    bool m_showing = false;
    bool m_typed = false;
    std::optional<QString> m_refusedText; // the text last refused, while still shown
};

class TevDBImageComboBox : public TevImageComboBox
{
    Q_OBJECT
public:
    TevDBImageComboBox(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvFieldLink *DataBinding() const { return m_link; }

private:
    void show();
    EvFieldLink *m_link;
    bool m_showing = false;
};

// A lookup combo over a key field: choosing a row stores its key at once; the clear key stores
// null.
class TevDBLookupComboBox : public TevLookupComboBox
{
    Q_OBJECT
public:
    TevDBLookupComboBox(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvFieldLink *DataBinding() const { return m_link; }

protected:
    void chosen(const QVariant &key) override;

private:
    void show();
    EvFieldLink *m_link;
};

// A check box over a field, storing the value pair of its repository item at once when ticked
// or unticked; null (or any other value) shows unticked.
class TevDBCheckBox : public TevCheckBox
{
    Q_OBJECT
public:
    TevDBCheckBox(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvFieldLink *DataBinding() const { return m_link; }
    void SetRepositoryItem(const TevEditRepositoryCheckBoxItem &item);
    const TevEditRepositoryCheckBoxItem &RepositoryItem() const { return *m_item; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void nextCheckState() override;

private:
    void show();
    EvFieldLink *m_link;
    const TevEditRepositoryCheckBoxItem *m_item;
    bool m_showing = false;
};

class TevDBMemoEdit : public TevMemoEdit, public EvPostable
{
    Q_OBJECT
public:
    TevDBMemoEdit(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvFieldLink *DataBinding() const { return m_link; }
    bool PostEditValue() override;
    bool Modified() const { return m_modified; }

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void show();
    EvFieldLink *m_link;
    bool m_modified = false;
    std::optional<QString> m_refusedText; // the text last refused, while still shown
    bool m_showing = false;
};

// Shows a field's display text.
class TevDBLabel : public QLabel
{
    Q_OBJECT
public:
    TevDBLabel(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    TevLayoutItem *LayoutItem = nullptr;
    EvFieldLink *DataBinding() const { return m_link; }

private:
    void show();
    EvFieldLink *m_link;
};

// Lists the field's comma-separated values as ticked items.
class TevDBCheckListBox : public TevCheckListBox
{
    Q_OBJECT
public:
    TevDBCheckListBox(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvFieldLink *DataBinding() const { return m_link; }

private:
    void show();
    void store();
    EvFieldLink *m_link;
    bool m_showing = false;
};

class TevDBCheckComboBox : public TevCheckComboBox
{
    Q_OBJECT
public:
    TevDBCheckComboBox(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvFieldLink *DataBinding() const { return m_link; }

private:
    void show();
    void store();
    EvFieldLink *m_link;
    bool m_showing = false;
};

class TevDBImage : public TevImageEdit
{
    Q_OBJECT
public:
    TevDBImage(QWidget *parent, platform::dataqt::DataSource *source, const QString &fieldName);
    EvFieldLink *DataBinding() const { return m_link; }

private:
    EvFieldLink *m_link;
};
