/*
 * Builds the PROFIBUS GSD text for the model types listed in kModels. readGsdSizes checks the
 * model, loads ParGen.xml and validates the input and output byte counts; renderGsd writes a fixed
 * header box with the maker address and fixed sections for parameters, keywords and baud rates,
 * then derives the module list and slot definitions from the sizes by cutting each direction into
 * 64-byte modules. renderGsd returns an empty array for a type with no kModels entry, which hasGsd
 * tells apart. gsdFileName gives the name the text is saved under.
 */
#include "descriptions/gsd_writer.h"

#include "lang/text_table.h"
#include "params/pargen_reader.h"

#include <QFileInfo>
#include <QStringList>

namespace tessaro::descriptions {

namespace {

// Upper bound for each direction in readGsdSizes.
constexpr int kMaxDataBytes = 244;
// Bytes per module: a direction of 130 bytes gives three modules of 64, 64 and 2 bytes.
constexpr int kModuleBytes = 64;
// boxLine pads to one less than this and closes with "*", so a box line is this wide when its text
// fits.
constexpr int kBoxWidth = 85;

// Constant text of one model; the pointers refer to string literals, so entries live as long as
// the program.
struct GsdModel
{
    ModelType type;
    const char *titleLine;
    const char *functionText;
    const char *modelCode;
    const char *orderNumber;
};

const GsdModel kModels[] = {
    {3, ";********************* PROFINET / PROFIBUS Slave - Converter ************************",
     "PROFINET / PROFIBUS Slave - Converter", "GW-K03", "GW-K03-A1"},
    {23, ";******************** PROFIBUS Slave / SNMP Agent - Converter ***********************",
     "PROFIBUS Slave / SNMP Agent - Converter", "GW-K23", "GW-K23-A1"},
};

// Linear search; null for a type not in kModels, which hasGsd and renderGsd use to refuse it.
const GsdModel *modelEntry(ModelType type)
{
    for (const GsdModel &model : kModels) {
        if (model.type == type)
            return &model;
    }
    return nullptr;
}

// ";*", the text, blanks up to column 84 and "*" as the 85th character.
QString boxLine(const QString &text = {})
{
    QString line = QStringLiteral(";*") + text;
    // leftJustified only pads: a longer text is kept whole and the closing "*" moves right.
    return line.leftJustified(kBoxWidth - 1, u' ') + QLatin1Char('*');
}

QString hex2(int value)
{
    // Two upper-case hex digits, zero-padded: 10 gives "0A"; values above 255 give more digits.
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

int moduleCount(int bytes)
{
    // Ceiling division: 64 bytes give 1 module, 65 give 2, zero or negative give none.
    return bytes <= 0 ? 0 : (bytes + kModuleBytes - 1) / kModuleBytes;
}

// Modules of one direction, numbered from first: "DI" 0x42 for inputs, "DO" 0x82 for outputs.
void appendModules(QStringList &lines, const char *kind, const char *code, int bytes, int first)
{
    // Each module but the last is full, so it carries "0x3F" (64 minus one); the last carries its
    // remaining bytes minus one. For 130 bytes, module 3 has left = 130 - 128 = 2 and gets "0x01";
    // for exactly 64 bytes the single module gets hex2(63), also "3F".
    const int count = moduleCount(bytes);
    for (int i = 0; i < count; ++i) {
        const int number = first + i;
        const int left = bytes - kModuleBytes * i;
        const QString length = i + 1 < count ? QStringLiteral("0x3F") : QStringLiteral("0x") + hex2(left - 1);
        // Each module writes its Module line, its number alone on a line, then EndModule; the
        // number also ends the Module line as a hex byte, e.g. module 3 gives "0x03".
        lines << QStringLiteral("Module=\"%1  (PORT%2)    \" %3,%4,0x00,0x%5")
                     .arg(QLatin1StringView(kind))
                     .arg(number)
                     .arg(QLatin1StringView(code), length, hex2(number))
              << QString::number(number) << QStringLiteral("EndModule");
    }
}

} // namespace

bool hasGsd(ModelType type)
{
    return modelEntry(type) != nullptr;
}

GsdIdentity gsdIdentityOf(ModelType type)
{
    // Both parts come from build settings; the ident number is chosen per model type.
    return {build::gsdMakerAddress(), build::profibusIdentNumber(type)};
}

Result<GsdSizes> readGsdSizes(ModelType type, const QString &parGenPath, const TextTable &texts)
{
    // Checks run in order: model, file present, file loads, each size in range, then at least one
    // byte.
    if (!hasGsd(type))
        return makeError(QStringLiteral("Model type %1 has no PROFIBUS GSD file.").arg(type));
    if (!QFileInfo::exists(parGenPath))
        return makeError(texts.text(336));
    const auto reader = ParGenReader::load(parGenPath);
    if (!reader)
        return reader.error();
    const int in = reader->integer(QStringLiteral("PROFIBUS_SLAVE_NB_IN"), 0);
    const int out = reader->integer(QStringLiteral("PROFIBUS_SLAVE_NB_OUT"), 0);
    // The same limits as the parameter window, with its own messages.
    if (in < 0 || in > kMaxDataBytes)
        return makeError(texts.text(173));
    if (out < 0 || out > kMaxDataBytes)
        return makeError(texts.text(174));
    // Both sizes zero would give Max_Module=0 and an empty module list.
    if (in == 0 && out == 0) {
        return makeError(QStringLiteral("The PROFIBUS station needs at least one input or output byte: set Number "
                                        "Byte IN or Number Byte OUT of the PROFIBUS slave above 0."));
    }
    // Model 23 swaps directions: with PROFIBUS_SLAVE_NB_IN 10 and NB_OUT 20 it yields input 20 and
    // output 10.
    return type == 23 ? GsdSizes{out, in} : GsdSizes{in, out};
}

QByteArray renderGsd(ModelType type, const GsdSizes &sizes, const GsdIdentity &identity)
{
    const GsdModel *model = modelEntry(type);
    if (!model)
        return {};
    const QString maker = catalogue::makerName(type);
    const QString modelCode = QString::fromLatin1(model->modelCode);
    const QString functionText = QString::fromLatin1(model->functionText);
    const build::GsdMakerAddress &address = identity.address;
    const QString rule =
        QStringLiteral(";* ================================================================================ *");
    // Counted before any line is written because output modules are numbered after the input ones
    // and Max_Module needs the total.
    const int inputModules = moduleCount(sizes.input);
    const int outputModules = moduleCount(sizes.output);
    const int modules = inputModules + outputModules;

    QStringList lines;
    lines.reserve(256);
    lines << QStringLiteral(";") << QString::fromLatin1(model->titleLine) << rule << boxLine();
    lines << boxLine(QStringLiteral(" Vendor:   ") + address.company)
          << boxLine(QStringLiteral("           ") + address.street)
          << boxLine(QStringLiteral("           ") + address.town)
          << boxLine(QStringLiteral("           ") + address.region)
          << boxLine(QStringLiteral("           Tel. : ") + address.phone)
          << boxLine(QStringLiteral("           FAX. : ") + address.fax)
          << boxLine(QStringLiteral("           eMail: ") + address.email);
    lines << boxLine() << rule << boxLine() << boxLine(QStringLiteral(" Function:       ") + functionText) << boxLine()
          << boxLine() << boxLine(QStringLiteral(" Order Number : ") + QString::fromLatin1(model->orderNumber))
          << boxLine() << boxLine();
    lines << QStringLiteral(";************************************************************************************")
          << QString() << QString();
    lines << QStringLiteral("#Profibus_DP") << QString() << QString();

    lines << QStringLiteral(";====================================================================================")
          << QStringLiteral(";==== Prm-Text-Def-List =============================================================")
          << QStringLiteral(";====================================================================================")
          << QString();
    lines << QStringLiteral("PrmText=1") << QStringLiteral("Text(0)=\"disable\"")
          << QStringLiteral("Text(1)=\"enable\"") << QStringLiteral("EndPrmText") << QString();
    lines << QStringLiteral("PrmText  = 2") << QStringLiteral("Text(0)  = \"clock up\"")
          << QStringLiteral("Text(1)  = \"clock down\"") << QStringLiteral("EndPrmText") << QString();
    lines << QStringLiteral("PrmText  = 3");
    // Texts 1 to 5 read "10" to "50", the values ExtUserPrmData 5 offers through Prm_Text_Ref=3
    // with its range 1-5.
    for (int i = 1; i <= 5; ++i)
        lines << QStringLiteral("Text(%1)  = \"%2\"").arg(i).arg(10 * i);
    lines << QStringLiteral("EndPrmText") << QString() << QString();

    lines << QStringLiteral(";=====================================================================================")
          << QStringLiteral(";==== Ext-User-Prm-Data-Def-List =====================================================")
          << QStringLiteral(";=====================================================================================")
          << QString();
    // Each list holds one parameter's lines; the loop below closes each with EndExtUserPrmData and
    // a blank line.
    const std::initializer_list<QStringList> parameters = {
        {QStringLiteral("ExtUserPrmData=1 \"[SlotNumber]\""), QStringLiteral("Unsigned8 0 0-32")},
        {QStringLiteral("ExtUserPrmData=2 \"Diagnostic Alarm\""), QStringLiteral("Bit(0) 0 0-1"),
         QStringLiteral("Prm_Text_Ref=1")},
        {QStringLiteral("ExtUserPrmData=3 \"Process Alarm\""), QStringLiteral("Bit(1) 0 0-1"),
         QStringLiteral("Prm_Text_Ref=1")},
        {QStringLiteral("ExtUserPrmData=4 \"Counter mode\""), QStringLiteral("Unsigned8 0 0-1"),
         QStringLiteral("Prm_Text_Ref=2")},
        {QStringLiteral("ExtUserPrmData=5 \"Counter timebase (ms)\""), QStringLiteral("Unsigned8 1 1-5"),
         QStringLiteral("Prm_Text_Ref=3")},
        {QStringLiteral("ExtUserPrmData=6 \"Counter high-limit\""), QStringLiteral("Unsigned16 65535 0-65535")},
        {QStringLiteral("ExtUserPrmData=7 \"Counter low-limit\""), QStringLiteral("Unsigned16 0 0-65535")},
    };
    for (const QStringList &parameter : parameters)
        lines << parameter << QStringLiteral("EndExtUserPrmData") << QString();
    lines << QString();

    lines << QStringLiteral(";=====================================================================================")
          << QStringLiteral(";==== General DP Keywords ============================================================")
          << QStringLiteral(";=====================================================================================")
          << QString();
    // The ident number is written as four upper-case hex digits, zero-padded: 0xA1 gives "0x00A1".
    lines << QStringLiteral("GSD_Revision = 5") << QStringLiteral("Vendor_Name = \"%1\"").arg(maker)
          << QStringLiteral("Model_Name = \"%1\"").arg(modelCode) << QStringLiteral("Revision = \"1.00\"")
          << QStringLiteral("Ident_Number = 0x%1")
                 .arg(QStringLiteral("%1").arg(identity.identNumber, 4, 16, QLatin1Char('0')).toUpper())
          << QStringLiteral("Protocol_Ident = 0") << QStringLiteral("Station_Type = 0")
          << QStringLiteral("FMS_supp = 0") << QStringLiteral("Hardware_Release = \"V1.00\"")
          << QStringLiteral("Software_Release = \"V1.00\"") << QStringLiteral("Redundancy = 0")
          << QStringLiteral("Repeater_Ctrl_Sig = 2") << QStringLiteral("24V_Pins = 0") << QString() << QString();

    lines << QStringLiteral(";==============================================================================")
          << QStringLiteral(";==== Supported baudrates =====================================================")
          << QStringLiteral(";==============================================================================")
          << QString();
    // rates and tsdr are parallel arrays; the MaxTsdr loop uses the literal 10, so both must keep
    // ten entries in the same order.
    const char *const rates[] = {"9.6", "19.2", "45.45", "93.75", "187.5", "500", "1.5M", "3M", "6M", "12M"};
    for (const char *rate : rates)
        lines << QStringLiteral("%1_supp = 1").arg(QLatin1StringView(rate));
    lines << QString();
    const int tsdr[] = {15, 15, 15, 15, 15, 15, 20, 35, 50, 95};
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("MaxTsdr_%1=%2").arg(QLatin1StringView(rates[i])).arg(tsdr[i]);
    lines << QString() << QString();

    lines << QStringLiteral(";==============================================================================")
          << QStringLiteral(";==== Slave specific values ===================================================")
          << QStringLiteral(";==============================================================================")
          << QString();
    lines << QStringLiteral("OrderNumber=\"%1\"").arg(modelCode)
          << QStringLiteral("Slave_Family = 9@%1@%2").arg(maker, modelCode)
          << QStringLiteral("Implementation_Type = \"VPC3+\"")
          << QStringLiteral("Info_Text=\"%1: %2\"").arg(maker, functionText)
          << QStringLiteral("Bitmap_Device = \"DPV0_1N\"") << QStringLiteral("Bitmap_SF=\"DPV0_1S\"") << QString();
    lines << QStringLiteral("Freeze_Mode_supp=1") << QStringLiteral("Sync_Mode_supp=1") << QStringLiteral("Fail_Safe=1")
          << QStringLiteral("Auto_Baud_supp=1") << QStringLiteral("Set_Slave_Add_supp=0") << QString()
          << QStringLiteral("Min_Slave_Intervall=6") << QString();
    // Max_Data_Len is the sum of both directions, e.g. 130 in and 10 out give 140.
    lines << QStringLiteral("Modular_Station=1") << QStringLiteral("Max_Module=%1").arg(modules)
          << QStringLiteral("Modul_Offset=1") << QStringLiteral("Max_Input_Len=%1").arg(sizes.input)
          << QStringLiteral("Max_Output_Len=%1").arg(sizes.output)
          << QStringLiteral("Max_Data_Len=%1").arg(sizes.input + sizes.output) << QStringLiteral("Max_Diag_Data_Len=15")
          << QString();
    lines << QStringLiteral("WD_Base_1ms_supp = 1") << QStringLiteral("Publisher_supp = 1") << QString();

    lines << QStringLiteral(";==============================================================================")
          << QStringLiteral(";==== User-Prm-Data ===========================================================")
          << QStringLiteral(";==============================================================================")
          << QString();
    lines << QStringLiteral("Max_User_Prm_Data_Len = 12")
          << QStringLiteral("Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00") << QString();

    lines << QStringLiteral(";==============================================================================")
          << QStringLiteral(";==== Modulstatus =============================================================")
          << QStringLiteral(";==============================================================================")
          << QString();
    // Two slots, with diagnostic areas 24 - 25 for slot 1 and 26 - 27 for slot 2.
    for (int slot = 1; slot <= 2; ++slot) {
        lines << QStringLiteral("Unit_Diag_Area = %1 - %2").arg(22 + 2 * slot).arg(23 + 2 * slot)
              << QStringLiteral("Value(1)= \"Slot %1: Module error\"").arg(slot)
              << QStringLiteral("Value(2)= \"Slot %1: Wrong module\"").arg(slot)
              << QStringLiteral("Value(3)= \"Slot %1: No module\"").arg(slot) << QStringLiteral("Unit_Diag_Area_End");
    }
    lines << QString() << QString();

    lines << QStringLiteral(";==============================================================================")
          << QStringLiteral(";==== Module-Definition-List ==================================================")
          << QStringLiteral(";==============================================================================")
          << QString();
    // Output modules continue the numbering after the inputs: 130 input and 10 output bytes give
    // DI modules 1 to 3 and DO module 4.
    appendModules(lines, "DI", "0x42", sizes.input, 1);
    appendModules(lines, "DO", "0x82", sizes.output, inputModules + 1);
    lines << QString() << QString() << QString();

    lines << QStringLiteral("SlotDefinition");
    // One slot per module, the slot number repeated in each field, so slots match the module
    // numbers written above.
    for (int slot = 1; slot <= modules; ++slot)
        lines << QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(slot);
    lines << QStringLiteral("EndSlotDefinition") << QString() << QString() << QString() << QString();

    // Every character is printable ASCII (the configure step checks the maker settings).
    return lines.join(QStringLiteral("\r\n")).toLatin1();
}

QString gsdFileName(const QString &chosen)
{
    // The check ignores case, so "A.GSD" stays as it is, "a" becomes "a.gsd", and "a.gsd.txt"
    // becomes "a.gsd.txt.gsd".
    return chosen.toLower().endsWith(QStringLiteral(".gsd")) ? chosen : chosen + QStringLiteral(".gsd");
}

} // namespace tessaro::descriptions
