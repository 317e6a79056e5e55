/*
 * Turns an update request into either an argument list for a command-line updater or an XML job
 * file for a job-file updater, chosen by the model's update variant in the catalogue. build picks
 * the path: command-line variants get the parameter text and arguments and return at once, while
 * job-file variants read the SNMP map type from ParGen.xml only when the model's job depends on
 * it, then lay out operations with one of three layout builders and serialise them through
 * jobDocument. Each layout builder starts from Operation's defaults and overrides only what
 * differs for its boards or boot loader. Nothing reaches disk until writeJobFile is called on the
 * built job.
 */
#include "devcomm/update_job.h"

#include "common/xml_file.h"
#include "params/pargen_reader.h"
#include "project/build_settings.h"
#include "project/session.h"

#include <QDir>

#include <algorithm>

namespace tessaro {

namespace {

// The name is fixed, so every job-file build targets the same path in the program folder and
// writeJobFile replaces the earlier job.
const QString kJobFileName = QStringLiteral("Ethernet_Update.xml");

// The updaters take paths in the platform's own form.
QString joinPath(const QString &folder, const QString &relative)
{
    // QDir::filePath joins the relative name onto the folder, and toNativeSeparators then turns
    // every slash, including the one inside "bin/bank.bin", into the platform's separator.
    return QDir::toNativeSeparators(QDir(folder).filePath(relative));
}

// Linear search of the literal model list; true only when type appears in it.
bool inList(ModelType type, std::initializer_list<ModelType> list)
{
    return std::find(list.begin(), list.end(), type) != list.end();
}

// Formats each code with build::formatProtectionCode and joins them with ", "; an empty list gives
// an empty text.
QString codeList(const QList<int> &codes)
{
    QStringList texts;
    for (int code : codes)
        texts.append(build::formatProtectionCode(code));
    return texts.join(QStringLiteral(", "));
}

// One operation of the job file. The defaults are those of a firmware operation on a
// standard-boot device; the builders below change what differs.
struct Operation
{
    // Empty by default; only the two-board layout fills it with the codes of the boards an
    // operation is meant for.
    QString protectionEnabled;
    QString fileName;
    QString startAddress = QStringLiteral("0x8000");
    QString bankType = QStringLiteral("1");
    // readBack and goToAppAfter are written as "1" or "0" by flagText; every other field goes into
    // the document verbatim.
    bool readBack = false;
    QString writeCss = QStringLiteral("1");
    QString addressCss = QStringLiteral("0x78100");
    QString commandCss = QStringLiteral("0x0B");
    QString widAddress = QStringLiteral("0x78300");
    QString widCommand = QStringLiteral("0x0B");
    // Empty except in the new-boot layout, which sets a four-byte list.
    QString widData;
    bool goToAppAfter = true;
};

// The model-specific part of the job file: the protection address and codes written once in the
// header, then the operations in the order they appear in the document.
struct JobLayout
{
    QString addressProtection = QStringLiteral("0x78000");
    QList<int> protections;
    QList<Operation> operations;
};

// The image is taken from the master folder, and the read-back flag follows the read-firmware
// option.
Operation firmwareOperation(const UpdateJobInput &input, const QString &image)
{
    Operation op;
    op.fileName = joinPath(input.masterFolder, image);
    op.readBack = input.options.readFirmware;
    // The device returns to its application only when no configuration follows.
    op.goToAppAfter = !input.options.writeConfiguration;
    return op;
}

// Differs from a firmware operation in its source folder, bank type and CSS settings. last should
// be true only for the final configuration operation, so the device goes back to its application
// after all banks are written.
Operation configurationOperation(const UpdateJobInput &input, const QString &bank, const QString &start, bool last)
{
    Operation op;
    op.fileName = joinPath(input.projectFolder, QStringLiteral("bin/") + bank);
    op.startAddress = start;
    op.bankType = QStringLiteral("2");
    op.readBack = input.options.readConfiguration;
    op.writeCss = QStringLiteral("0");
    op.addressCss = QStringLiteral("0x50100");
    op.goToAppAfter = last;
    return op;
}

// A configuration image name and the start address it is written at.
struct BankPlacement
{
    QString bank;
    QString start;
};

// Banks come back in writing order, and the last entry is the one that gets goToAppAfter. Models
// 6, 11, 28, 32, 8, 15 and 27 split the configuration into bank1.bin at 0x68000 and bank2.bin at a
// lower, model-specific address; 18, 19, 30 and 1018 write one bank.bin at 0x62000; every other
// model writes bank.bin at 0x68000.
QList<BankPlacement> standardBanks(ModelType type)
{
    const QString bank = QStringLiteral("bank.bin");
    const QString bank1 = QStringLiteral("bank1.bin");
    const QString bank2 = QStringLiteral("bank2.bin");
    const QString high = QStringLiteral("0x68000");
    if (inList(type, {6, 11, 28, 32}))
        return {{bank1, high}, {bank2, QStringLiteral("0x58000")}};
    if (type == 8)
        return {{bank1, high}, {bank2, QStringLiteral("0x56000")}};
    if (inList(type, {15, 27}))
        return {{bank1, high}, {bank2, QStringLiteral("0x50000")}};
    if (inList(type, {18, 19, 30, 1018}))
        return {{bank, QStringLiteral("0x62000")}};
    return {{bank, high}};
}

// Firmware comes first, then the banks, each only when its option is set. Example: model 6 with
// both write options gives three operations: the firmware with goToAppAfter false, bank1.bin at
// 0x68000 with false, and bank2.bin at 0x58000 with true.
JobLayout standardLayout(const UpdateJobInput &input, int mapType)
{
    JobLayout layout;
    layout.protections = build::protectionCodes(input.type).standard;
    // Model 1018 reuses model 18's firmware image name but keeps its own protection codes and
    // banks.
    const ModelType imageType = input.type == 1018 ? 18 : input.type;
    QString image = QStringLiteral("Sim") + catalogue::record(imageType).modelNumber;
    // Map-dependent models take the _FixMap image for any map type other than 1. A ParGen.xml
    // without SNMP_MapType reads as 0 and so selects _FixMap, while a missing ParGen.xml gives 1
    // and keeps the plain image.
    if (catalogue::updateVariant(input.type) == UpdateVariant::MapDependentJob && mapType != 1)
        image += QStringLiteral("_FixMap");
    image += QStringLiteral(".sim");
    if (input.options.writeFirmware)
        layout.operations.append(firmwareOperation(input, image));
    if (input.options.writeConfiguration) {
        const QList<BankPlacement> banks = standardBanks(input.type);
        // i == banks.size() - 1 marks only the final bank as the one that returns to the
        // application.
        for (qsizetype i = 0; i < banks.size(); ++i)
            layout.operations.append(
                configurationOperation(input, banks[i].bank, banks[i].start, i == banks.size() - 1));
    }
    return layout;
}

// Models 10 and 21 carry a standard board and a Q17 board. Every operation names the
// protection codes of the boards it is meant for; the lists span both models so that one
// firmware release serves either device.
JobLayout twoBoardLayout(const UpdateJobInput &input)
{
    // own supplies the header protections; the per-operation lists below combine both models'
    // codes whichever of the two is being updated.
    const build::ProtectionCodes own = build::protectionCodes(input.type);
    const build::ProtectionCodes codes10 = build::protectionCodes(10);
    const build::ProtectionCodes codes21 = build::protectionCodes(21);
    const QString standardList = codeList(codes10.standard + codes21.standard);
    const QString q17List = codeList(codes10.q17 + codes21.q17);
    // bank3.bin is written for model 21 only, so its operation names model 21's Q17 codes alone.
    const QString model21List = codeList(codes21.q17);

    JobLayout layout;
    layout.protections = own.standard + own.q17;
    const QString stem = QStringLiteral("Sim") + catalogue::record(input.type).modelNumber;
    if (input.options.writeFirmware) {
        Operation standardBoard = firmwareOperation(input, stem + QStringLiteral(".sim"));
        standardBoard.protectionEnabled = standardList;
        // Only the standard board's firmware moves its WID address; the Q17 firmware keeps the
        // default.
        standardBoard.widAddress = QStringLiteral("0x78200");
        layout.operations.append(standardBoard);
        Operation q17Board = firmwareOperation(input, stem + QStringLiteral("_Q17.sim"));
        q17Board.protectionEnabled = q17List;
        layout.operations.append(q17Board);
    }
    if (input.options.writeConfiguration) {
        const bool isModel10 = input.type == 10;
        // Builds a configuration operation and stamps the board's protection list on it; goToApp
        // is passed straight through as configurationOperation's last flag.
        auto add = [&](const QString &list, const char *bank, const char *start, bool goToApp) {
            Operation op =
                configurationOperation(input, QString::fromLatin1(bank), QString::fromLatin1(start), goToApp);
            op.protectionEnabled = list;
            layout.operations.append(op);
        };
        // The standard board's bank.bin returns to the application on its own. On the Q17 board
        // the final bank does so too: bank2.bin for model 10, bank3.bin for model 21. The calls'
        // order is the order in the job file.
        add(standardList, "bank.bin", "0x50000", true);
        add(q17List, "bank1.bin", "0x68000", false);
        add(q17List, "bank2.bin", "0x50800", isModel10);
        if (!isModel10)
            add(model21List, "bank3.bin", "0x80000", true);
    }
    return layout;
}

// Models 29 and 31 have the newer boot loader with its own memory map and commands.
JobLayout newBootLayout(const UpdateJobInput &input)
{
    JobLayout layout;
    layout.addressProtection = QStringLiteral("0x07800");
    layout.protections = build::protectionCodes(input.type).standard;
    if (input.options.writeFirmware)
        layout.operations.append(firmwareOperation(
            input, QStringLiteral("Sim") + catalogue::record(input.type).modelNumber + QStringLiteral(".sim")));
    if (input.options.writeConfiguration) {
        const QString start = QStringLiteral("0x07000");
        // Model 29 splits the configuration into two banks with the second one last; any other
        // model in this layout writes a single bank.bin.
        if (input.type == 29) {
            layout.operations.append(configurationOperation(input, QStringLiteral("bank1.bin"), start, false));
            layout.operations.append(
                configurationOperation(input, QStringLiteral("bank2.bin"), QStringLiteral("0x68800"), true));
        } else {
            layout.operations.append(configurationOperation(input, QStringLiteral("bank.bin"), start, true));
        }
    }
    // Runs after all operations exist, so firmware and configuration operations alike get the new
    // boot loader's CSS and WID settings, overriding both builders' defaults.
    for (Operation &op : layout.operations) {
        op.addressCss = QStringLiteral("0x07A00");
        op.commandCss = QStringLiteral("0x02");
        op.widAddress = QStringLiteral("0x07810");
        op.widCommand = QStringLiteral("0x02");
        op.widData = QStringLiteral("0x00, 0x00, 0x00, 0x01");
    }
    return layout;
}

// Example: maker name M and configurator code C give "M - C Ethernet Update".
QString jobTitle(ModelType type)
{
    return catalogue::makerName(type) + QStringLiteral(" - ") + catalogue::record(type).configuratorCode +
           QStringLiteral(" Ethernet Update");
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Folders come from the session's workspace and project. Only the ParGen.xml path is taken here;
// whether the file exists is checked later by snmpMapType.
UpdateJobInput UpdateJobInput::fromSession(const Session &session, const QString &address, const UpdateOptions &options)
{
    UpdateJobInput input;
    input.type = session.modelType();
    input.address = address;
    input.options = options;
    input.programFolder = session.workspace().programFolder();
    input.masterFolder = session.workspace().masterFolder();
    input.projectFolder = session.project().folder();
    input.parGenPath = session.project().filePath(QStringLiteral("ParGen.xml"));
    return input;
}

namespace update_job {

bool usesCommandLine(UpdateVariant variant)
{
    return variant == UpdateVariant::CommandLineBinFolder || variant == UpdateVariant::CommandLineBankFile;
}

// The listed models get 5000 and all others 10000; the value goes into the Application_Port
// element.
int applicationPort(ModelType type)
{
    return inList(type, {6, 11, 12, 13, 20, 25, 26, 27, 29, 31}) ? 5000 : 10000;
}

// The reader's error is returned as it is. fileExists is asked only of a reader that loaded, so
// that check is what turns a missing file into map type 1.
Result<int> snmpMapType(const QString &parGenPath)
{
    auto reader = ParGenReader::load(parGenPath);
    if (!reader)
        return reader.error();
    if (!reader->fileExists())
        return 1;
    return reader->integer(QStringLiteral("SNMP_MapType"), 0);
}

namespace {

// Both command-line outputs call this, so the parameter text and the argument list name the same
// firmware file.
QString firmwareSimPath(const UpdateJobInput &input)
{
    return joinPath(input.masterFolder,
                    QStringLiteral("sim") + catalogue::record(input.type).modelNumber + QStringLiteral(".sim"));
}

// The bank-file variant gets the single bin/bank.bin, the bin-folder variant the whole bin folder.
QString configurationPath(const UpdateJobInput &input)
{
    const bool bankFile = catalogue::updateVariant(input.type) == UpdateVariant::CommandLineBankFile;
    return joinPath(input.projectFolder, bankFile ? QStringLiteral("bin/bank.bin") : QStringLiteral("bin"));
}

// Always four words in a fixed order: write firmware, read firmware, write configuration, read
// configuration. An unset option becomes "NO", so positions never shift; with only firmware
// writing on, the words are FW NO NO NO.
QStringList optionWords(const UpdateOptions &options)
{
    const QString no = QStringLiteral("NO");
    return {options.writeFirmware ? QStringLiteral("FW") : no, options.readFirmware ? QStringLiteral("FR") : no,
            options.writeConfiguration ? QStringLiteral("PW") : no,
            options.readConfiguration ? QStringLiteral("PR") : no};
}

} // namespace

QString parameterText(const UpdateJobInput &input)
{
    QString text = input.address + u' ' + QString::number(kSecondaryBootPort) + u' ';
    for (const QString &word : optionWords(input.options))
        text += word + u' ';
    text += u'"' + firmwareSimPath(input) + QStringLiteral("\" ");
    text += u'"' + configurationPath(input) + u'"';
    return text;
}

QStringList commandLineArguments(const UpdateJobInput &input)
{
    // The same words as the parameter text, each one argument, the paths without their quotes:
    // nothing the user typed is ever read by a shell.
    QStringList arguments{input.address, QString::number(kSecondaryBootPort)};
    arguments += optionWords(input.options);
    arguments << firmwareSimPath(input) << configurationPath(input);
    return arguments;
}

// Any variant other than the two-board and new-boot jobs, command-line variants included if called
// directly, gets the standard layout.
QDomDocument jobDocument(const UpdateJobInput &input, int mapType)
{
    JobLayout layout;
    switch (catalogue::updateVariant(input.type)) {
    case UpdateVariant::TwoBoardJob:
        layout = twoBoardLayout(input);
        break;
    case UpdateVariant::NewBootJob:
        layout = newBootLayout(input);
        break;
    default:
        layout = standardLayout(input, mapType);
        break;
    }

    // Header elements come first, then one Protections list, then one Operation element per layout
    // operation in layout order. Fields that no builder varies are written as a constant "0" or
    // left empty.
    QDomDocument document;
    QDomElement root = startDocument(document, QStringLiteral("Ethernet_Update"));
    appendTextElement(root, QStringLiteral("Version"), QStringLiteral("1000"));
    appendTextElement(root, QStringLiteral("Title"), jobTitle(input.type));
    appendTextElement(root, QStringLiteral("IP_Address_Dev"), input.address);
    appendTextElement(root, QStringLiteral("Application_Port"), QString::number(applicationPort(input.type)));
    appendTextElement(root, QStringLiteral("Boot_Port"), QString::number(kBootPort));
    appendTextElement(root, QStringLiteral("Boot_Port_Sec"), QString::number(kSecondaryBootPort));
    appendTextElement(root, QStringLiteral("Address_Protection"), layout.addressProtection);
    QDomElement protections = appendTextElement(root, QStringLiteral("Protections"), {});
    for (int code : layout.protections)
        appendTextElement(protections, QStringLiteral("Protection"), build::formatProtectionCode(code));
    QDomElement operations = appendTextElement(root, QStringLiteral("Operations"), {});
    const QString bootPort = QString::number(kBootPort);
    const QString secondaryPort = QString::number(kSecondaryBootPort);
    const QString zero = QStringLiteral("0");
    for (const Operation &op : layout.operations) {
        // Every operation gets every field, empty ones included, in the same order.
        QDomElement e = appendTextElement(operations, QStringLiteral("Operation"), {});
        appendTextElement(e, QStringLiteral("Ope_Protection_Enabled"), op.protectionEnabled);
        appendTextElement(e, QStringLiteral("Ope_GoToBoot_Before"), zero);
        appendTextElement(e, QStringLiteral("Ope_GoToApp_Before"), zero);
        appendTextElement(e, QStringLiteral("Ope_IP_Address"), {});
        appendTextElement(e, QStringLiteral("Ope_Port"), bootPort);
        appendTextElement(e, QStringLiteral("Ope_Port_Sec"), secondaryPort);
        appendTextElement(e, QStringLiteral("Ope_Erase_Memory"), zero);
        appendTextElement(e, QStringLiteral("Ope_FileName"), op.fileName);
        appendTextElement(e, QStringLiteral("Ope_Start_Address"), op.startAddress);
        appendTextElement(e, QStringLiteral("Ope_Memory_Type"), zero);
        appendTextElement(e, QStringLiteral("Ope_Bank_Type"), op.bankType);
        appendTextElement(e, QStringLiteral("Ope_Read_Back"), flagText(op.readBack));
        appendTextElement(e, QStringLiteral("Ope_Write_CSS"), op.writeCss);
        appendTextElement(e, QStringLiteral("Ope_Address_CSS"), op.addressCss);
        appendTextElement(e, QStringLiteral("Ope_Command_CSS"), op.commandCss);
        appendTextElement(e, QStringLiteral("Ope_Write_Internal_Data"), zero);
        appendTextElement(e, QStringLiteral("Ope_WID_Address"), op.widAddress);
        appendTextElement(e, QStringLiteral("Ope_WID_Command"), op.widCommand);
        appendTextElement(e, QStringLiteral("Ope_WID_Data"), op.widData);
        appendTextElement(e, QStringLiteral("Ope_GoToApp_After"), flagText(op.goToAppAfter));
    }
    return document;
}

// The program path is set for every variant. Command-line variants return with parameterText and
// arguments but no jobFilePath, which is what makes usesJobFile false for them.
Result<UpdateJob> build(const UpdateJobInput &input)
{
    UpdateJob job;
    job.variant = catalogue::updateVariant(input.type);
    job.program = joinPath(input.programFolder, catalogue::updaterProgram(input.type));
    if (usesCommandLine(job.variant)) {
        job.parameterText = parameterText(input);
        job.arguments = commandLineArguments(input);
        return job;
    }
    // 1 keeps the plain firmware image, so a variant that does not read ParGen.xml never picks
    // _FixMap.
    int mapType = 1;
    if (job.variant == UpdateVariant::MapDependentJob) {
        // A broken ParGen.xml stops the job here, before any job file is written.
        const Result<int> read = snmpMapType(input.parGenPath);
        if (!read)
            return read.error();
        mapType = read.value();
    }
    // Setting jobFilePath is what later makes writeJobFile write; a failed ParGen.xml read has
    // already returned before this point.
    job.jobFilePath = joinPath(input.programFolder, kJobFileName);
    job.jobDocument = jobDocument(input, mapType);
    return job;
}

// Gives success for command-line jobs, so callers can pass every built job here.
Status writeJobFile(const UpdateJob &job)
{
    if (!job.usesJobFile())
        return Status::success();
    return writeXmlFile(job.jobFilePath, job.jobDocument);
}

} // namespace update_job
} // namespace tessaro
