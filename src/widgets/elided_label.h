#pragma once

#include <QLabel>

namespace tessaro {

// A one-line label in a fixed place that ends its text with "…" when the text is wider than
// the label, and shows the whole text as its tooltip then. text() is always the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // True when the text does not fit and is shown cut with "…".
    bool isElided() const;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tessaro
