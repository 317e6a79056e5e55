/*
 * Checks the model catalogue and build settings against kModels. For each model type, that table
 * gives the configurator version, the number of step rows, the number of project files, the update
 * variant and the updater program. Further tests check model 1's identity strings and steps,
 * edition 1018 and its link to type 18, the step rows of models 8 and 24, scan device codes, and
 * the parts of the web addresses. They also check how protection codes are formatted.
 */
#include "project/build_settings.h"
#include "project/model_catalogue.h"

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

using V = UpdateVariant;

// One row of kModels: the expected catalogue facts for a single model type.
struct ModelCase
{
    ModelType type;
    const char *version;
    int stepRows;
    int fileCount;
    UpdateVariant variant;
    const char *updater;
};

// clang-format off
const ModelCase kModels[] = {
    {0, "1.107", 6, 6, V::CommandLineBinFolder, "TCP_K00_Update.exe"},
    {1, "1.102", 5, 4, V::CommandLineBankFile, "TCP_K01_Update.exe"},
    {2, "1.103", 4, 2, V::CommandLineBankFile, "TCP_K02_Update.exe"},
    {3, "1.201", 4, 2, V::CommandLineBankFile, "TCP_K03_Update.exe"},
    {4, "1.807", 5, 3, V::CommandLineBankFile, "TCP_K04_Update.exe"},
    {5, "1.205", 4, 2, V::CommandLineBankFile, "TCP_K05_Update.exe"},
    {6, "1.203", 6, 4, V::StandardJob, "Ethernet_Update.exe"},
    {7, "1.003", 6, 4, V::CommandLineBinFolder, "TCP_K07_Update.exe"},
    {8, "1.503", 9, 7, V::StandardJob, "Ethernet_Update.exe"},
    {9, "1.003", 4, 2, V::StandardJob, "Ethernet_Update.exe"},
    {10, "1.305", 5, 3, V::TwoBoardJob, "Ethernet_Update.exe"},
    {11, "1.107", 5, 3, V::StandardJob, "Ethernet_Update.exe"},
    {12, "1.104", 4, 2, V::StandardJob, "Ethernet_Update.exe"},
    {13, "1.006", 4, 2, V::StandardJob, "Ethernet_Update.exe"},
    {14, "1.100", 6, 4, V::CommandLineBinFolder, "TCP_K14_Update.exe"},
    {15, "1.202", 7, 6, V::StandardJob, "Ethernet_Update.exe"},
    {16, "1.102", 5, 2, V::MapDependentJob, "Ethernet_Update.exe"},
    {17, "1.100", 5, 2, V::MapDependentJob, "Ethernet_Update.exe"},
    {18, "1.606", 6, 3, V::MapDependentJob, "Ethernet_Update.exe"},
    {19, "1.503", 6, 3, V::MapDependentJob, "Ethernet_Update.exe"},
    {20, "1.200", 6, 2, V::StandardJob, "Ethernet_Update.exe"},
    {21, "1.200", 4, 3, V::TwoBoardJob, "Ethernet_Update.exe"},
    {22, "1.002", 5, 3, V::CommandLineBankFile, "TCP_K22_Update.exe"},
    {23, "1.000", 4, 2, V::CommandLineBankFile, "TCP_K23_Update.exe"},
    {24, "1.000", 7, 7, V::CommandLineBinFolder, "TCP_K24_Update.exe"},
    {25, "1.000", 5, 3, V::StandardJob, "Ethernet_Update.exe"},
    {26, "1.000", 4, 2, V::StandardJob, "Ethernet_Update.exe"},
    {27, "1.000", 6, 6, V::StandardJob, "Ethernet_Update.exe"},
    {28, "1.000", 6, 4, V::StandardJob, "Ethernet_Update.exe"},
    {29, "1.000", 5, 3, V::NewBootJob, "Ethernet_Update.exe"},
    {30, "1.001", 6, 3, V::StandardJob, "Ethernet_Update.exe"},
    {31, "1.002", 4, 2, V::NewBootJob, "Ethernet_Update.exe"},
    {32, "1.000", 7, 4, V::StandardJob, "Ethernet_Update.exe"},
    {1018, "1.606", 6, 3, V::OemJob, "Ethernet_Update_BV.exe"},
};
// clang-format on

QStringList buttonNames(const StepRow &row)
{
    // Maps each button to the objectName from stepButtonInfo, so rows can be compared as ordered
    // name lists.
    QStringList names;
    for (const StepButton button : row.buttons)
        names << QString::fromLatin1(stepButtonInfo(button).objectName);
    return names;
}

} // namespace

TEST(ModelCatalogue, EveryModelType)
{
    // kModels must hold exactly one row per catalogue type, so a type added to the catalogue fails
    // here until the table lists it.
    ASSERT_EQ(catalogue::allModelTypes().size(), int(std::size(kModels)));
    for (const ModelCase &c : kModels) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(catalogue::isValidModelType(c.type));
        const ModelRecord &r = catalogue::record(c.type);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.swVersion, QString::fromLatin1(c.version));
        // The window title must end with the record's pair text and a single space, never two.
        const QString title = catalogue::windowTitle(c.type);
        EXPECT_TRUE(title.endsWith(r.pairText + QLatin1Char(' ')));
        EXPECT_FALSE(title.endsWith(QStringLiteral("  ")));

        // Step numbers run from 1 in row order. Every model starts with the New and Open row, then
        // the parameter generator row, and ends with the create-bin row; its file list starts with
        // ParGen.xml and SNMP_Trap.xml.
        const QList<StepRow> rows = catalogue::steps(c.type);
        ASSERT_EQ(rows.size(), c.stepRows);
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].step, i + 1);
        EXPECT_EQ(buttonNames(rows.first()), QStringList({QStringLiteral("Btn_New"), QStringLiteral("Btn_Open")}));
        EXPECT_EQ(buttonNames(rows[1]), QStringList{QStringLiteral("Btn_Prm_Gen")});
        EXPECT_EQ(buttonNames(rows.last()), QStringList{QStringLiteral("Btn_CreateBin")});

        const QStringList files = catalogue::projectFiles(c.type);
        EXPECT_EQ(files.size(), c.fileCount);
        EXPECT_EQ(files.mid(0, 2), QStringList({QStringLiteral("ParGen.xml"), QStringLiteral("SNMP_Trap.xml")}));

        EXPECT_EQ(catalogue::updateVariant(c.type), c.variant);
        EXPECT_EQ(catalogue::updaterProgram(c.type), QString::fromLatin1(c.updater));
        EXPECT_FALSE(build::protectionCodes(c.type).standard.isEmpty());
    }
    // 33 is refused even though 32 and 1018 are valid, so the valid types are not one continuous
    // range; -1 and 1019 fall outside as well.
    EXPECT_FALSE(catalogue::isValidModelType(33));
    EXPECT_FALSE(catalogue::isValidModelType(-1));
    EXPECT_FALSE(catalogue::isValidModelType(1019));
}

TEST(ModelCatalogue, IdentityOfTheDefaultModel)
{
    const ModelRecord &r = catalogue::record(1);
    EXPECT_EQ(r.modelNumber, QStringLiteral("K01"));
    EXPECT_EQ(r.configuratorCode, QStringLiteral("CF-K01"));
    EXPECT_EQ(r.deviceCode, QStringLiteral("GW-K01"));
    EXPECT_EQ(r.manualCode, QStringLiteral("UM-K01"));
    EXPECT_EQ(r.description, QStringLiteral("PROFINET / DeviceNet Master - Converter"));
    // The title uses the short pair text, not the full description, followed by one trailing
    // space.
    EXPECT_EQ(catalogue::windowTitle(1), QStringLiteral("Varnel - Tessaro CF-K01 - PROFINET / DeviceNet m "));

    const QList<StepRow> rows = catalogue::steps(1);
    EXPECT_EQ(buttonNames(rows[2]), QStringList({QStringLiteral("Btn_DNet_Net"), QStringLiteral("Btn_DNet_Offset")}));
    EXPECT_EQ(buttonNames(rows[3]), QStringList{QStringLiteral("Btn_PROFINET_XML")});
    EXPECT_EQ(rows[4].step, 5);
    EXPECT_EQ(catalogue::projectFiles(1),
              QStringList({QStringLiteral("ParGen.xml"), QStringLiteral("SNMP_Trap.xml"),
                           QStringLiteral("DNETM_Net.xml"), QStringLiteral("DNETM_DefOff.xml")}));
}

TEST(ModelCatalogue, OemEditionAndSiblings)
{
    // Edition 1018 uses the same text for its configurator and device codes, has no manual code
    // and no maker link or page, and shares type 18's standard protection codes.
    const ModelRecord &oem = catalogue::record(1018);
    EXPECT_EQ(oem.configuratorCode, QStringLiteral("GW-K1018 Desktop"));
    EXPECT_EQ(oem.deviceCode, QStringLiteral("GW-K1018 Desktop"));
    EXPECT_TRUE(oem.manualCode.isEmpty());
    EXPECT_EQ(catalogue::windowTitle(1018),
              QStringLiteral("Brakvel - Tessaro GW-K1018 Desktop - Modbus Master / SNMP "));
    EXPECT_FALSE(catalogue::hasMakerLink(1018));
    EXPECT_TRUE(catalogue::makerWebPage(1018).isEmpty());
    EXPECT_EQ(build::protectionCodes(1018).standard, build::protectionCodes(18).standard);

    // Model 8 is the only one with nine steps; its sibling 24 has no guarding or restart step.
    for (const ModelType type : catalogue::allModelTypes())
        EXPECT_EQ(catalogue::steps(type).size() == 9, type == 8) << type;
    for (const StepRow &row : catalogue::steps(24)) {
        EXPECT_FALSE(row.buttons.contains(StepButton::NodeGuardCANopen));
        EXPECT_FALSE(row.buttons.contains(StepButton::ReStartDevicesCANopen));
    }
    // Type 24 still lists NodeGuard.xml among its project files, even though none of its steps has
    // a node-guard button.
    EXPECT_TRUE(catalogue::projectFiles(24).contains(QStringLiteral("NodeGuard.xml")));
    // Scan device codes are looked up per type and are not derived from the type number: 10 gives
    // 11, 21 gives 20 and 1 gives 0.
    EXPECT_EQ(catalogue::scanDeviceCode(10), 11);
    EXPECT_EQ(catalogue::scanDeviceCode(21), 20);
    EXPECT_EQ(catalogue::scanDeviceCode(1), 0);
    EXPECT_TRUE(catalogue::hasScanDecode(10));
    EXPECT_FALSE(catalogue::hasScanDecode(18));
}

TEST(ModelCatalogue, WebAddresses)
{
    // Only the path, query and fragment are checked, not the whole address.
    const QUrl page = catalogue::makerWebPage(1);
    EXPECT_EQ(page.path(), QStringLiteral("/HOME/default.asp"));
    EXPECT_EQ(page.query(), QStringLiteral("frompg=CF-K01"));
    const QUrl download = catalogue::downloadPage(8);
    EXPECT_EQ(download.path(), QStringLiteral("/Home/download/download.asp"));
    EXPECT_EQ(download.fragment(), QStringLiteral("GW-K08"));
    // Protection codes are formatted as upper-case hexadecimal without leading zeros, so 0x07A
    // becomes "0x7A". Type 10 has two standard codes and type 21 has one; each has one Q17 code.
    EXPECT_EQ(build::formatProtectionCode(0x07A), QStringLiteral("0x7A"));
    EXPECT_EQ(build::protectionCodes(10).standard.size(), 2);
    EXPECT_EQ(build::protectionCodes(10).q17.size(), 1);
    EXPECT_EQ(build::protectionCodes(21).standard.size(), 1);
    EXPECT_EQ(build::protectionCodes(21).q17.size(), 1);
}
