#pragma once

// Window tests on a laptop's screen (the offscreen platform with screen-1280x800.json): whether
// what a window shows fits it.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "probe/probe.h"

namespace fitting {

// Expects everything `shown` holds to fit (probe::fitProblems); otherwise names `what` and each
// problem.
inline void expectFits(QWidget *shown, const QString &what)
{
    probe::settle();
    const QStringList problems = probe::fitProblems(shown);
    EXPECT_TRUE(problems.isEmpty()) << what.toStdString() << ":\n  "
                                    << problems.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace fitting
