#pragma once

#include "common/result.h"
#include "descriptions/gsdml_writer.h"
#include "project/model_catalogue.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace tessaro {
class TextTable;
}

namespace tessaro::descriptions {

// What a generator gets: the model, the project folder it reads, the texts of its messages,
// the instant it stands for (the clock, or a fixed instant for reproducible output) and the
// names the user chose.
struct DescriptionRequest
{
    ModelType type = -1;
    QString projectFolder;
    const TextTable *texts = nullptr;
    QDateTime now;
    QString userPart;              // the user part of the GSDML file name
    QHash<QString, QString> names; // file name chosen per kind ("gsd", "eds", "mib"); the default when absent
};

// One kind of description file. A generator produces the file's name and bytes, or the error
// that stops it; it writes nothing itself. Kinds without a generator are not built yet.
struct DescriptionKind
{
    QString name;       // "gsdml", "gsd", "eds", "mib"
    StepButton button;  // the main window step that writes it; a model has the kind when it has the step
    int overwriteEntry; // text entry asking before an existing file is replaced; -1 for the English fallback
    std::function<Result<GeneratedFile>(const DescriptionRequest &)> generate;

    bool serves(ModelType type) const;
    bool available() const { return bool(generate); }
    // The question asked before an existing file of this kind is replaced.
    QString overwriteQuestion(const TextTable &texts) const;
};

// Every kind in the order the files are written.
const QList<DescriptionKind> &descriptionKinds();
// The kinds a model has, in the same order (none for a model without description files).
QList<const DescriptionKind *> descriptionKindsFor(ModelType type);
const DescriptionKind *findDescriptionKind(const QString &name);

} // namespace tessaro::descriptions
