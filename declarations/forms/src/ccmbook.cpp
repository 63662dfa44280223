/*
 * Forwards TCCMBook's layout calls to Controler(), turning each QStringView into a QString, and
 * adds a few helpers the page builders combine. Group draws a caption label and then runs nested
 * steps between Push and Pop, so a caption can span the rows its steps lay out. The overload that
 * takes points sets the font size for the caption only and restores it before the steps run. Times
 * repeats a step a given number of times, and RowLabel draws a row caption in its own font size
 * when one is given.
 */
#include "declarations/forms/ccmbook.h"

#include "platform/text/qt/commatext.h"

// The three data sets are stored as given; the constructor neither opens nor checks them.
TCCMBook::TCCMBook(TServerGenCDS *xdCCM, TServerGenCDS *xdCCMPage, TServerGenCDS *xdCCMAtts)
    : cdCCM(xdCCM), cdCCMPage(xdCCMPage), cdCCMAtts(xdCCMAtts)
{}

void TCCMBook::BorderLabel(int w, int h, QStringView aText, bool aStretchMode)
{
    Controler()->BorderLabel(w, h, aText.toString(), aStretchMode);
}

void TCCMBook::LabelText(QStringView aText, int w, TAlignment aAlignment, TTextLayout aTextLayout)
{
    Controler()->LabelText(aText.toString(), w, aAlignment, aTextLayout);
}

void TCCMBook::ComboBox(int w, int h, QStringView aValues)
{
    Controler()->ComboBox(w, h, aValues.toString());
}
void TCCMBook::Script(int w, int h, QStringView aScript)
{
    Controler()->Script(w, h, aScript.toString());
}
void TCCMBook::Script2(int w, int h, QStringView aScript)
{
    Controler()->Script2(w, h, aScript.toString());
}

void TCCMBook::BorderScript(int w, int h, QStringView aScript)
{
    Controler()->BorderScript(w, h, aScript.toString());
}

void TCCMBook::BorderScript2(int w, int h, QStringView aScript)
{
    Controler()->BorderScript2(w, h, aScript.toString());
}

QString TCCMBook::ToVerticalText(QStringView aText)
{
    return platform::text::ToVerticalText(aText.toString());
}

void TCCMBook::Group(int w, int h, QStringView aText, const std::function<void()> &aSteps)
{
    BorderLabel(w, h, aText);
    Push();
    aSteps();
    Pop();
}

void TCCMBook::Group(int w, int h, QStringView aText, TPoints aPoints, const std::function<void()> &aSteps)
{
    // Only the caption gets the smaller font, because RestoreFont runs before Push; nested steps
    // start in the normal font unless they set their own size.
    GetFont().Size = aPoints.Size;
    BorderLabel(w, h, aText);
    RestoreFont();
    Push();
    aSteps();
    Pop();
}

void TCCMBook::Times(int k, const std::function<void()> &aSteps)
{
    // A count of zero or less runs the steps no times.
    for (int i = 0; i < k; ++i)
        aSteps();
}

void TCCMBook::RowLabel(int w, const TRowItem &aItem)
{
    // A size of zero or less leaves the current font, so a row item without points draws in the
    // page's font.
    if (aItem.Points > 0) {
        GetFont().Size = aItem.Points;
        BorderLabel(w, aItem.Rows, aItem.Text);
        RestoreFont();
    } else {
        BorderLabel(w, aItem.Rows, aItem.Text);
    }
}
