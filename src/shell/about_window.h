#pragma once

#include "project/model_catalogue.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

namespace tessaro {

// The About window: logo, model description, codes and version. Its texts are fixed English.
class TFAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFAbout(ModelType type, QWidget *parent = nullptr);
};

} // namespace tessaro
