#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

namespace tessaro {

class Session;

// What the user chose on the options page of the update window.
struct UpdateOptions
{
    bool writeFirmware = true;
    bool readFirmware = true;
    bool writeConfiguration = true;
    bool readConfiguration = true;
};

// Everything an update job is built from. The folders are absolute paths.
struct UpdateJobInput
{
    ModelType type = 1;
    QString address; // the four address fields joined with "."
    UpdateOptions options;
    QString programFolder; // where the updaters live and the job file goes
    QString masterFolder;  // firmware images
    QString projectFolder; // the open project
    QString parGenPath;    // the project's ParGen.xml (read for the SNMP map type)

    static UpdateJobInput fromSession(const Session &session, const QString &address, const UpdateOptions &options);
};

// A prepared job: the program to start and what it gets.
struct UpdateJob
{
    UpdateVariant variant = UpdateVariant::StandardJob;
    QString program; // full path of the updater
    // Command-line variants: the parameter text as the updater documents it (one string with
    // quoted paths), and the same content as the argument list actually passed to the program.
    QString parameterText;
    QStringList arguments;
    // Job-file variants: the document and where it is written.
    QString jobFilePath;
    QDomDocument jobDocument;

    bool usesJobFile() const { return !jobFilePath.isEmpty(); }
};

namespace update_job {

constexpr int kBootPort = 2008;
constexpr int kSecondaryBootPort = 2007;

bool usesCommandLine(UpdateVariant variant);
// 10000, or 5000 for the models whose application listens there.
int applicationPort(ModelType type);

// SNMP map type of the project: 1 without ParGen.xml, 0 when the key is missing or not a
// number, the reader's error when the file is not well-formed.
Result<int> snmpMapType(const QString &parGenPath);

// Command-line variants.
QString parameterText(const UpdateJobInput &input);
QStringList commandLineArguments(const UpdateJobInput &input);

// Job-file variants; mapType is only looked at by the map-dependent models.
QDomDocument jobDocument(const UpdateJobInput &input, int mapType);

// Builds the whole job (reading ParGen.xml where the model needs it). Nothing is written.
Result<UpdateJob> build(const UpdateJobInput &input);

// Writes the job file of a job-file variant over any earlier one; a no-op otherwise.
Status writeJobFile(const UpdateJob &job);

} // namespace update_job
} // namespace tessaro
