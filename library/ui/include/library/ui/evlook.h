#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QString>

// The shared look of every builder-made screen, and what the builder sets up once per process.
namespace evlook {

// Face names as window code writes them; builderStartup() maps them to installed fonts.
inline const QString kKaiFont = QStringLiteral("標楷體");
inline const QString kMingFont = QStringLiteral("細明體");
inline const QString kJhengHeiFont = QStringLiteral("Microsoft JhengHei UI");

// Colours in blue-green-red order (see evconvert::colorFromBgr).
constexpr quint32 kGroupCaptionColor = 0xC0DCC0;  // pale green caption band
constexpr quint32 kGroupColor = 0xF0FBFF;         // cream group area
constexpr quint32 kControlBorderColor = 0xFF0000; // blue control borders
constexpr quint32 kBlueText = 0xFF0000;
constexpr quint32 kRedText = 0x0000FF;
constexpr quint32 kBorderLabelColor = 0xF0CAA6; // sky blue

constexpr int kGroupCaptionPoints = 12;
constexpr int kItemCaptionPoints = 12;
constexpr int kControlOffsetHorz = 1;
constexpr int kControlOffsetVert = 1;
constexpr int kItemOffset = 1;
constexpr int kRootItemsAreaOffsetHorz = 2;
constexpr int kRootItemsAreaOffsetVert = 1;

constexpr int StandardItemHeight = 21;
constexpr int WidthForChars(int n)
{
    return n * 8 + 26;
}

// Default size of a push button; a button grows beyond it to fit its caption.
constexpr int kDefaultButtonWidth = 75;
constexpr int kDefaultButtonHeight = 25;

// Process formats: every date and time shown or parsed by the client.
inline const QString kDateFormat = QStringLiteral("yyyy/mm/dd");
inline const QString kTimeFormat = QStringLiteral("hh:nn:ss");

// Upper and lower bounds of every date editor.
QDate FarDate();
QDate FirstDate();

// Background of read-only grid columns: the system's tool-tip background.
QColor readOnlyColor();

// A font given as face and height the way window code writes it: a negative height is the
// character height in pixels (-16 is a 16-pixel font), a positive one is in points.
QFont fontByHeight(const QString &face, int height);

QFont groupCaptionFont();
QFont itemCaptionFont();

// Font substitutions and the application font. Call once after QApplication exists;
// later calls do nothing.
void builderStartup();

// Maximises a window. Where no window manager honours the maximised state (a bare X display),
// the window also takes its screen's available area itself, so it is never left at its
// first size.
void maximizeOnScreen(class QWidget *window);

} // namespace evlook
