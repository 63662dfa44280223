/*
 * Wraps the platform's style in a proxy that answers the two tool-tip timing hints itself and
 * passes every other hint and icon to the wrapped style. The tool bars' extension buttons get an
 * icon whose engine asks the wrapped style for the real icon only when the icon is first painted
 * or sized. After that, the engine answers from the icon it kept.
 */
#include "library/window/programstyle.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

namespace {

constexpr int kHintDelayMs = 250;
constexpr int kHintHideMs = 10000;

// A style's standard icon, asked of the style when the icon is first used.
class DeferredStandardIconEngine : public QIconEngine
{
public:
    DeferredStandardIconEngine(const QStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Every override goes through icon(), so whichever is called first builds the icon, and
        // the later calls reuse it.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The scale becomes the device pixel ratio of the pixmap that is asked for.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    // The copy takes m_made and m_icon along: a clone of a built engine reuses the icon, while a
    // clone of an unbuilt one asks the style on its own.
    QIconEngine *clone() const override { return new DeferredStandardIconEngine(*this); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }

private:
    const QIcon &icon()
    {
        // The flag is set even when the style returns an empty icon, so each engine asks the style
        // at most once.
        if (!m_made) {
            m_made = true;
            // The style may be gone when the icon outlives it: the one in use then draws it.
            const QStyle *style = m_style ? m_style.data() : QApplication::style();
            m_icon = style->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_made = false;
};

class ProgramStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintDelayMs;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return kHintHideMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        // The engine is given baseStyle(), the wrapped style, so asking it returns the real icon
        // and not another deferred one from this proxy.
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredStandardIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void InstallProgramStyle()
{
    // Nothing happens before a QApplication exists or once the proxy is installed. The base is
    // made anew from the current style's name, because setStyle deletes the style it replaces, so
    // that style cannot serve as the proxy's base.
    if (qApp && !dynamic_cast<ProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}
