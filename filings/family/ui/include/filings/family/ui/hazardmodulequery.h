/*
 * Template definitions of THazardModuleQuery, whose Traits supply the module description,
 * captions, connection, list, frame, new-case dialog, shape, problem check and receipt. The
 * constructor makes the connection, then the list set on it, then the window. CheckStoredCase and
 * ReceiptOf read the stored case through the window's own connection, not through the editor's
 * sets.
 */
#pragma once

#include <memory>

#include "filings/family/casesnapshot.h"
#include "filings/family/ui/hazardquery.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/evdialog.h"
#include "library/window/session.h"

// The definitions of THazardModuleQuery, for the source of the module that instantiates it.

template <class Traits>
THazardModuleQuery<Traits>::THazardModuleQuery(TClientSession &session) : THazardQuery(Traits::module(), session)
{
    setWindowTitle(Traits::windowCaption);
    // The list must exist before BuildWindow, whose build reads it through ListSet.
    m_connection = session.NewConnection<Connection>(this);
    m_list = TBaseGenCDS::CreateByConnection<List>(m_connection);
    BuildWindow(Traits::listCaption, Traits::diagnosticName);
}

template <class Traits>
void THazardModuleQuery<Traits>::AfterConstruction()
{
    THazardQuery::AfterConstruction();
    // Registers this window in the module's slot only after the base class finishes its
    // construction.
    Traits::current() = static_cast<typename Traits::Window *>(this);
}

template <class Traits>
TBaseGenCDS *THazardModuleQuery<Traits>::ListSet() const
{
    return m_list;
}

template <class Traits>
TFilingFrame *THazardModuleQuery<Traits>::NewFrame(QWidget *tab, const QString &key)
{
    auto *frame = new typename Traits::Frame(tab, key, Session());
    // Build may throw; NewFrame then throws too, as its callers expect.
    frame->Build();
    return frame;
}

template <class Traits>
std::optional<qint64> THazardModuleQuery<Traits>::AskNewCase()
{
    auto dialog = EvNew<typename Traits::NewDialog>(Session().User().UserID, this);
    // A cancelled dialog gives no case.
    if (!dialog->Execute())
        return std::nullopt;
    return dialog->KindBits();
}

template <class Traits>
QStringList THazardModuleQuery<Traits>::CheckStoredCase(const QString &key)
{
    using Shape = typename Traits::Shape;
    using Kinds = typename Shape::Kinds;
    // The kinds set and the case set belong to these owners, so both are freed when OpenStoredCase
    // throws as well.
    const std::unique_ptr<Kinds> kinds(Shape::Base::template CreateByConnection<Kinds>(m_connection));
    const auto sets = filings::MakeCaseSets<Shape>(m_connection);
    const std::unique_ptr<TBaseGenCDS> owned(sets.caseSet);
    filings::ui::OpenStoredCase(*sets.caseSet, *kinds, Traits::module(), key);
    return Traits::problems(sets, *kinds);
}

template <class Traits>
std::optional<filings::ReceiptCells> THazardModuleQuery<Traits>::ReceiptOf(const QString &key)
{
    return filings::storedReceipt<typename Traits::Shape>(m_connection, Traits::module(), key, &Traits::receipt);
}
