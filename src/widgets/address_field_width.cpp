/*
 * Sizes line edits to a sample text: lineEditWidthFor computes the width, and a keeper object
 * parented to the field fixes it again on every font or style change.
 */
#include "widgets/address_field_width.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace tessaro {

namespace {

// QLineEdit leaves this many pixels between its contents rectangle and the text on each side.
constexpr int kLineEditTextMargin = 2;
// ... and scrolls the text unless one pixel is left after it for the cursor.
constexpr int kCursorRoom = 1;

const QString kOctetSample = QStringLiteral("255");
const QString kAddressSample = QStringLiteral("255.255.255.255");

// Owned by the field it sizes.
class FieldWidthKeeper : public QObject
{
public:
    // Parented to the edit, so it is deleted with it; it sizes the field once right away.
    FieldWidthKeeper(QLineEdit *edit, const QString &sample) : QObject(edit), m_edit(edit), m_sample(sample)
    {
        edit->installEventFilter(this);
        resize();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            resize();
        // Returns false so the edit still handles the event itself.
        return false;
    }

private:
    void resize() { m_edit->setFixedWidth(lineEditWidthFor(m_edit, m_sample)); }

    QLineEdit *m_edit;
    QString m_sample;
};

} // namespace

int lineEditWidthFor(QLineEdit *edit, const QString &sample)
{
    edit->ensurePolished();
    const QFontMetricsF metrics(edit->font());
    const QMargins text = edit->textMargins();
    const QMargins contents = edit->contentsMargins();
    // The text's advance rounded up, plus cursor room, QLineEdit's two pixels on each side and the
    // edit's margins; a 20.3-pixel sample with zero margins gives 21 + 1 + 4 = 26.
    const int inner = int(std::ceil(metrics.horizontalAdvance(sample))) + kCursorRoom + 2 * kLineEditTextMargin +
                      text.left() + text.right() + contents.left() + contents.right();

    QStyleOptionFrame option;
    option.initFrom(edit);
    // The frame option mirrors the one QLineEdit gives its style, so sizeFromContents adds the
    // same frame, border and padding, a style sheet's included.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QSize size(inner, int(std::ceil(metrics.height())));
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, size, edit).width();
}

int octetFieldWidth(QLineEdit *edit)
{
    return lineEditWidthFor(edit, kOctetSample);
}

void fitOctetField(QLineEdit *edit)
{
    new FieldWidthKeeper(edit, kOctetSample);
}

void fitDottedAddressField(QLineEdit *edit)
{
    new FieldWidthKeeper(edit, kAddressSample);
}

} // namespace tessaro
