#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>

#include "tests/data/case_set.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/evlayoutcontrol.h"
#include "platform/dataqt/datasource.h"
#include "tests/support/probe.h"
#include "tests/support/utf8.h"

namespace editorstest {

using namespace testdata;
using platform::dataqt::DataSource;

// Empties a line edit as a user does (select all, Delete), then stores it when the editor
// holds its value until posted.
inline void erase(QLineEdit *edit)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    if (auto *postable = dynamic_cast<EvPostable *>(edit))
        postable->PostEditValue();
    probe::settle();
}

// A shown window with a layout control, over the engine's case table (three cases; the third
// has no staff rows) and its nested staff set.
class Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        provider.tables[QStringLiteral("pCase")] = caseTable();
        defineCaseSet(cases, provider);
        defineStaffSet(staff, cases);
        cases.open();
        casesSource = std::make_unique<DataSource>(cases);
        staffSource = std::make_unique<DataSource>(staff);
        window.resize(700, 400);
        lc = new TevLayOutControl(&window);
        window.show();
        // Focus moves only inside the active window.
        QApplication::setActiveWindow(&window);
        probe::settle();
    }
    void TearDown() override
    {
        // Editors go before the sources they listen to, and the sources before their sets.
        delete lc;
        staffSource.reset();
        casesSource.reset();
    }
    // The group of new editors bound to `source`.
    TevLayoutGroup *bind(DataSource *source)
    {
        lc->DataSource = source;
        return lc->Group();
    }
    Field *f(DataSet &set, const char *name) { return &set.fieldByName(QString::fromLatin1(name)); }
    bool locateCase(const char *id) { return cases.locate(QStringLiteral("CASEID"), QString::fromLatin1(id)); }

    FakeProvider provider;
    DataSet cases;
    DataSet staff;
    std::unique_ptr<DataSource> casesSource;
    std::unique_ptr<DataSource> staffSource;
    QWidget window;
    TevLayOutControl *lc = nullptr;
};

} // namespace editorstest
