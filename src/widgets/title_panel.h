#pragma once

#include <QWidget>

class QLabel;

namespace tessaro {

// The header of a window: the configurator code in large grey letters (L_SW_Code) above the
// window's bold sub-title.
class TitlePanel : public QWidget
{
    Q_OBJECT

public:
    TitlePanel(const QString &configuratorCode, const QString &subTitleObjectName, QWidget *parent = nullptr);

    void setSubTitle(const QString &text);
    QLabel *codeLabel() const { return m_code; }
    QLabel *subTitleLabel() const { return m_subTitle; }

private:
    QLabel *m_code;
    QLabel *m_subTitle;
};

} // namespace tessaro
