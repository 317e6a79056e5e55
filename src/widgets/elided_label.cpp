/*
 * A plain-text label that paints its text cut with a trailing ellipsis to fit its width, and shows
 * the whole text as a tooltip only while cut and no tooltip is set.
 */
#include "widgets/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tessaro {

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    // Told apart from labels that cut their text by mistake.
    setProperty("elides", true);
    setTextFormat(Qt::PlainText);
}

bool ElidedLabel::isElided() const
{
    // Measured against the contents rectangle, the width paintEvent elides to.
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Any width will do: the text is cut to fit.
    return {0, QLabel::minimumSizeHint().height()};
}

bool ElidedLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled here either way; the base class sees tooltip events only when a tooltip text is
        // set.
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

} // namespace tessaro
