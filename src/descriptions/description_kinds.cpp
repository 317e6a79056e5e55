/*
 * Lists the kinds of description file and picks the ones a model has: a kind belongs to a model
 * when one of the model's catalogue steps carries the kind's button. descriptionKinds holds one
 * static list in writing order, and descriptionKindsFor and findDescriptionKind hand out pointers
 * into it that stay valid for the program's life. Only the gsdml and gsd entries have a generator,
 * so available() is false for eds and mib.
 */
#include "descriptions/description_kinds.h"

#include "descriptions/gsd_writer.h"
#include "lang/text_table.h"

#include <QDir>

namespace tessaro::descriptions {

namespace {

Result<GeneratedFile> generateGsdml(const DescriptionRequest &request)
{
    // The GSDML generator gets only the date part of the request instant.
    return makeGsdml(request.type, request.projectFolder, request.now.date(), request.userPart,
                     identityOf(request.type));
}

Result<GeneratedFile> generateGsd(const DescriptionRequest &request)
{
    const auto sizes =
        readGsdSizes(request.type, QDir(request.projectFolder).filePath(QStringLiteral("ParGen.xml")), *request.texts);
    if (!sizes)
        return sizes.error();
    // A gsd name the user chose wins; without one the model's catalogue device code is used, and
    // either is passed through gsdFileName.
    const QString chosen = request.names.value(QStringLiteral("gsd"), catalogue::record(request.type).deviceCode);
    return GeneratedFile{gsdFileName(chosen), renderGsd(request.type, sizes.value(), gsdIdentityOf(request.type))};
}

} // namespace

bool DescriptionKind::serves(ModelType type) const
{
    // An invalid type is refused before catalogue::steps is asked for it.
    if (!catalogue::isValidModelType(type))
        return false;
    for (const StepRow &row : catalogue::steps(type)) {
        if (row.buttons.contains(button))
            return true;
    }
    return false;
}

QString DescriptionKind::overwriteQuestion(const TextTable &texts) const
{
    return overwriteEntry >= 0 ? texts.text(overwriteEntry)
                               : QStringLiteral("File already exists! Do you want to overwrite the file?");
}

const QList<DescriptionKind> &descriptionKinds()
{
    // A generator joins by filling its entry; the command line and the windows find it here.
    static const QList<DescriptionKind> kinds = {
        {QStringLiteral("gsdml"), StepButton::ProfinetXml, 196, generateGsdml},
        {QStringLiteral("gsd"), StepButton::ProfibusGsd, 335, generateGsd},
        {QStringLiteral("eds"), StepButton::CANopenEds, -1, {}},
        {QStringLiteral("mib"), StepButton::SnmpMib, 1103, {}},
    };
    return kinds;
}

QList<const DescriptionKind *> descriptionKindsFor(ModelType type)
{
    QList<const DescriptionKind *> kinds;
    for (const DescriptionKind &kind : descriptionKinds()) {
        if (kind.serves(type))
            kinds.append(&kind);
    }
    return kinds;
}

const DescriptionKind *findDescriptionKind(const QString &name)
{
    for (const DescriptionKind &kind : descriptionKinds()) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

} // namespace tessaro::descriptions
