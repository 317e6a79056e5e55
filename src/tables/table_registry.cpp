/*
 * Links each model type to the tables its project holds, and runs the command line's check, save,
 * CSV export and CSV import on a stored table. Grid tables come from schemaRegistrations():
 * tableSchemas() and tableSchema() build the schema of every line whose model list contains the
 * type, and storedTables() wraps each schema in check and save closures. Tables stored in a file
 * format of their own come from customRegistrations(), each with its own functions. Every grid
 * operation on a stored file starts from loadStoredGrid(), which prepares the schema against the
 * project as a window showing does, and both save and import end in checkAndWrite().
 */
#include "tables/table_registry.h"

#include "mbus/mbus_editor.h"
#include "project/session.h"
#include "tables/can/can_byte_mapping.h"
#include "tables/can/can_frames.h"
#include "tables/canopen/canopen_tables.h"
#include "tables/devicenet/devicenet_files.h"
#include "tables/devicenet/devicenet_network_table.h"
#include "tables/devicenet/devicenet_offsets.h"
#include "tables/dmx/dmx_default_table.h"
#include "tables/j1939/j1939_frame_tables.h"
#include "tables/modbus/modbus_master_table.h"
#include "tables/modbus/modbus_tcp_master_table.h"
#include "tables/nmea/nmea_frame_tables.h"
#include "tables/snmp/snmp_trap_table.h"
#include "tables/table_checks.h"
#include "tables/table_csv.h"
#include "tables/table_file.h"

#include <QDir>

namespace tessaro::tables {

namespace {

// Every grid table: the models that have it and the function building its schema for one of
// them. A new table adds one line here.
struct SchemaRegistration
{
    // A model type may be listed in several lines; tableSchemas() returns their schemas in the
    // order of this list, and storedTables() then re-sorts them.
    QList<ModelType> models;
    // Called on every lookup, so each call builds a fresh schema for the type it is given.
    TableSchema (*schema)(ModelType type);
};

// Fits the network schema to the registration's signature; the schema is the same for every model,
// so the type is dropped.
TableSchema deviceNetNetworkSchema(ModelType)
{
    return devicenet::networkSchema();
}

const QList<SchemaRegistration> &schemaRegistrations()
{
    // Built on the first call and shared afterwards. A type gets one schema per line that lists
    // it: type 32, for example, is in three lines and gets three schemas.
    static const QList<SchemaRegistration> registrations = {
        {{1}, &deviceNetNetworkSchema},
        {{6, 14, 32}, &j1939::receiveSchema},
        {{6, 14, 32}, &j1939::transmitSchema},
        {{7, 28}, &nmea::receiveSchema},
        {{7, 28}, &nmea::transmitSchema},
        {{15, 16, 17, 18, 19, 20, 30, 32, 1018}, &snmp::snmpTrapSchema},
        {{4, 25, 18, 30, 1018}, &modbus::modbusMasterSchema},
        {{11, 19}, &modbus::modbusTcpMasterSchema},
        {{22, 29}, &dmx::dmxDefaultSchema},
        {{0, 15, 27}, &can::receiveFramesSchema},
        {{0, 15, 27}, &can::sendFramesSchema},
        {{8, 24}, &canopen::sdoServerSchema},
        {{8, 24}, &canopen::sdoClientSchema},
        {{8, 24}, &canopen::pdoSchema},
        {{8}, &canopen::restartSchema},
        {{8}, &canopen::nodeGuardSchema},
    };
    return registrations;
}

std::optional<QString> checkStoredDeviceNetOffsets(const Session &session)
{
    devicenet::DeviceNetOffsets offsets;
    // The offsets are loaded together with the project parameters and the network file. A failed
    // load becomes the check's message, and otherwise checkMessage decides.
    const Status status =
        offsets.load(tableFilePath(session, QStringLiteral("ParGen.xml")),
                     tableFilePath(session, devicenet::kNetworkFile), tableFilePath(session, devicenet::kOffsetsFile));
    if (!status)
        return status.error().message;
    return offsets.checkMessage(session.texts());
}

std::optional<QString> checkStoredMBusNetwork(const Session &session)
{
    // Only resolves both files in the open project so that the mbus check fits
    // CustomRegistration::check; the save below does the same.
    return mbus::checkStoredNetwork(session.modelType(), tableFilePath(session, mbus::kNetworkFileName),
                                    tableFilePath(session, QStringLiteral("ParGen.xml")), session.texts());
}

Result<QString> saveStoredMBusNetwork(const Session &session)
{
    return mbus::saveStoredNetwork(session.modelType(), tableFilePath(session, mbus::kNetworkFileName),
                                   tableFilePath(session, QStringLiteral("ParGen.xml")), session.texts());
}

// The offsets window's OK on the stored files: load (an error leaves the file alone), the
// duplicate check, write.
Result<QString> saveStoredDeviceNetOffsets(const Session &session)
{
    devicenet::DeviceNetOffsets offsets;
    const QString path = tableFilePath(session, devicenet::kOffsetsFile);
    // The path that is loaded is the path written later, so the save replaces exactly the file
    // that was read.
    const Status status = offsets.load(tableFilePath(session, QStringLiteral("ParGen.xml")),
                                       tableFilePath(session, devicenet::kNetworkFile), path);
    if (!status)
        return status.error();
    // A duplicate output blocks the write: the stored file stays as it was and the duplicate's
    // message becomes the error.
    if (const std::optional<QString> duplicate = offsets.duplicateOutputMessage(session.texts()))
        return Error(*duplicate);
    const Status saved = offsets.save(path, session.model().swVersion);
    if (!saved)
        return saved.error();
    // On success the value is the written path, as with grid tables.
    return path;
}

// Tables whose file is not a grid table file, with their own check and save.
struct CustomRegistration
{
    QList<ModelType> models;
    QString fileName;
    // Plain function pointers; storedTables() copies them into the std::function members of
    // StoredTable.
    std::optional<QString> (*check)(const Session &session);
    Result<QString> (*save)(const Session &session);
};

const QList<CustomRegistration> &customRegistrations()
{
    static const QList<CustomRegistration> registrations = {
        {{1}, devicenet::kOffsetsFile, &checkStoredDeviceNetOffsets, &saveStoredDeviceNetOffsets},
        {{0, 15, 27}, can::kReceiveInfoFile, &can::checkStoredReceiveMapping, &can::saveStoredReceiveMapping},
        {{0, 15, 27}, can::kSendInfoFile, &can::checkStoredSendMapping, &can::saveStoredSendMapping},
        {{10, 21}, mbus::kNetworkFileName, &checkStoredMBusNetwork, &saveStoredMBusNetwork},
    };
    return registrations;
}

// The table as the window shows it from the stored file: prepared, loaded, with the context
// of its checks.
struct StoredGrid
{
    PreparedTable prepared;
    TableData data;
    TableLoad load;
};

StoredGrid loadStoredGrid(const TableSchema &schema, const Session &session)
{
    // prepareTable runs the schema's prepare hook on a copy. Everything after this must use
    // stored.prepared.schema, because row counts, lists and limits can differ from the argument.
    StoredGrid stored{prepareTable(schema, session.project(), session.texts()), {}, {}};
    // Empty grids sized from the prepared row counts; loadTable fills them.
    stored.data = makeTableData(stored.prepared.schema);
    stored.load = loadTable(stored.prepared.schema, tableFilePath(session, schema.fileName), stored.data);
    return stored;
}

} // namespace

QString tableFilePath(const Session &session, const QString &fileName)
{
    return projectFile(session.project(), fileName);
}

std::optional<QString> checkStoredGridTable(const TableSchema &schema, const Session &session)
{
    StoredGrid stored = loadStoredGrid(schema, session);
    // A load that stopped early fails before any row check runs, so a damaged file is never judged
    // on its partial rows.
    if (!stored.load.complete())
        return stored.load.message();
    // The checks get the context that prepare computed, so the limits are those a window would
    // enforce. Only the first failure's message is returned.
    if (const std::optional<CheckFailure> failure =
            runChecks(stored.prepared.schema, stored.data, stored.prepared.context))
        return failure->message;
    return std::nullopt;
}

namespace {

// What OK does once the rows are in the grids: check, write, keep the other files in step.
Result<QString> checkAndWrite(const TableSchema &schema, PreparedTable &prepared, const TableData &data,
                              const Session &session)
{
    // Checks run before anything is written, so a failing table leaves its file untouched.
    if (const std::optional<CheckFailure> failure = runChecks(prepared.schema, data, prepared.context))
        return Error(failure->message);
    const QString path = tableFilePath(session, schema.fileName);
    const Status saved = saveTableFile(prepared.schema, data, tableSwVersion(schema, session.model().swVersion), path);
    if (!saved)
        return saved.error();
    // afterSave runs only after the table file is written. Its failure is returned, but the table
    // file stays written.
    if (prepared.schema.afterSave) {
        const Status followed = prepared.schema.afterSave(data, session.project());
        if (!followed)
            return followed.error();
    }
    return path;
}

} // namespace

Result<QString> saveStoredGridTable(const TableSchema &schema, const Session &session)
{
    StoredGrid stored = loadStoredGrid(schema, session);
    // An incomplete load is refused outright, where the window asks first, so rows the grids could
    // not hold are never dropped from the file.
    if (!stored.load.complete())
        return Error(stored.load.message());
    return checkAndWrite(schema, stored.prepared, stored.data, session);
}

Result<QByteArray> exportStoredGridTable(const TableSchema &schema, const Session &session)
{
    const StoredGrid stored = loadStoredGrid(schema, session);
    if (!stored.load.complete())
        return Error(stored.load.message());
    // The CSV is built from the prepared schema, so it has the columns of this model.
    return tableCsvBytes(stored.prepared.schema, stored.data);
}

Result<QString> importStoredGridTable(const TableSchema &schema, const Session &session, const QByteArray &csv)
{
    // Import never reads the stored file: the CSV rows alone become the table.
    PreparedTable prepared = prepareTable(schema, session.project(), session.texts());
    TableData data = makeTableData(prepared.schema);
    // A read error stops the import before any check or write.
    const Status read = readTableCsv(prepared.schema, csv, data);
    if (!read)
        return read.error();
    return checkAndWrite(schema, prepared, data, session);
}

QList<TableSchema> tableSchemas(ModelType type)
{
    QList<TableSchema> schemas;
    for (const SchemaRegistration &registration : schemaRegistrations())
        if (registration.models.contains(type))
            schemas.append(registration.schema(type));
    return schemas;
}

std::optional<TableSchema> tableSchema(ModelType type, const QString &fileName)
{
    // Each schema is built in turn until its file name matches, ignoring case, so an unmatched
    // name builds every schema of the type before returning nullopt.
    for (const SchemaRegistration &registration : schemaRegistrations()) {
        if (!registration.models.contains(type))
            continue;
        TableSchema schema = registration.schema(type);
        if (schema.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return schema;
    }
    return std::nullopt;
}

QList<StoredTable> storedTables(ModelType type)
{
    QList<StoredTable> tables;
    for (const TableSchema &built : tableSchemas(type)) {
        // One shared copy per table, held by both closures, lives as long as the StoredTable that
        // owns them.
        const auto schema = std::make_shared<const TableSchema>(built);
        tables.append({schema->fileName, schema,
                       [schema](const Session &session) { return checkStoredGridTable(*schema, session); },
                       [schema](const Session &session) { return saveStoredGridTable(*schema, session); }});
    }
    for (const CustomRegistration &registration : customRegistrations())
        if (registration.models.contains(type))
            tables.append({registration.fileName, nullptr, registration.check, registration.save});

    // Names missing from the catalogue rank after all listed ones (rank = order.size()), and
    // stable_sort keeps registration order among equal ranks. Example: with order [A, B], tables
    // C, B, D rank 2, 1, 2 and sort to B, C, D.
    const QStringList order = catalogue::projectFiles(type);
    std::stable_sort(tables.begin(), tables.end(), [&order](const StoredTable &a, const StoredTable &b) {
        auto rank = [&order](const QString &name) {
            const qsizetype index = order.indexOf(name);
            return index < 0 ? order.size() : index;
        };
        return rank(a.fileName) < rank(b.fileName);
    });
    return tables;
}

} // namespace tessaro::tables
