#pragma once

#include "declarations/ebookui/ebookwidgets.h"

// The editing controller of the page edit dialog: every input of a form page becomes an editor
// that shows the stored value of its number and writes every change into the page data at
// once. Rows are 22 px (offsets 3 and 3).
//
//     TEBookEdtControler controler(pageRow.CCMDATA);          // the stored page data
//     layout->addWidget(controler.EBookFrame());             // before or after the run
//     controler.LoadEBook(GetCCMBookClass(code).Create(cdCCM, cdCCMPage, cdCCMAtts));
//     ... the user edits; on OK:
//     QString data = controler.SortedData();                  // store when it differs
//
// Showing stored values writes nothing: a page opened and confirmed untouched gives the
// stored text back (sorted).
class TEBookEdtControler : public TEBookWidgetControler
{
public:
    explicit TEBookEdtControler(const QString &aText = QString(),
                                std::shared_ptr<const TEBookTextMeasurer> aMeasurer = nullptr);

    // Replaces the page data by aText and shows its values in the controls already made,
    // without taking them as changes.
    void ReadLoad(const QString &aText);
    // The last control placed on the last page.
    QWidget *GetLastControll() const { return FLastControl; }
    // The change handler of every editor: stores the editor's value under its tag.
    void EditChange(QWidget *aEditor);

    // Gives the replacement-date cell just made (a button edit) the date dialog.
    void AttachReplacementDateAction() override;

protected:
    void DoLabelText(const QString &aCaption, int nWidth, TAlignment aAlignment, TTextLayout aTextLayout) override;
    void DoBorder(int nWidth, int nHeight, bool MoveTo) override;
    void DoBorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode) override;
    void DoFullEditText(int nWidth, int nHeight) override;
    void DoEditText(int nWidth, int nHeight) override;
    void DoDateEdit(int nWidth, int nHeight) override;
    void DoCheckBox(const QString &aCaption, int nHeight) override;
    void DoComboBox(int nWidth, int nHeight, const QString &aValues) override;
    void DoStringComboBox(int nWidth, int nHeight, const QString &st) override;
    void DoMemo(int nWidth, int nHeight, bool aStretchMode) override;
    void DoButtonEdit(int nWidth, int nHeight) override;

private:
    // Places an editor, tags it, shows the stored value, then connects EditChange.
    void AddEditor(QWidget *aEditor, const ebook::TEBookPlacement &aPlace, bool aOwnFont = true);
    void AddTextEdit(QLineEdit *aEdit, ebook::TEBookOp op, int nWidth, int nHeight);
    void AddCombo(int nWidth, int nHeight, const QString &aValues, bool aFreeText);
    // Shows a stored value in an editor of any kind.
    static void ShowValue(QWidget *aEditor, const QString &aValue);

    bool FShowing = false; // ReadLoad is showing values: they are no changes
};
