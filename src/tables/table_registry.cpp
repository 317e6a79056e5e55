#include "tables/table_registry.h"

#include "project/session.h"
#include "tables/devicenet/devicenet_files.h"
#include "tables/devicenet/devicenet_network_table.h"
#include "tables/devicenet/devicenet_offsets.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"

#include <QDir>

namespace tessaro::tables {

namespace {

// Every grid table: the models that have it and its schema. A new table adds one line here.
struct SchemaRegistration
{
    QList<ModelType> models;
    const TableSchema &(*schema)();
};

const QList<SchemaRegistration> &schemaRegistrations()
{
    static const QList<SchemaRegistration> registrations = {
        {{1}, &devicenet::networkSchema},
    };
    return registrations;
}

std::optional<QString> checkStoredDeviceNetOffsets(const Session &session)
{
    devicenet::DeviceNetOffsets offsets;
    const Status status =
        offsets.load(tableFilePath(session, QStringLiteral("ParGen.xml")),
                     tableFilePath(session, devicenet::kNetworkFile), tableFilePath(session, devicenet::kOffsetsFile));
    if (!status)
        return status.error().message;
    return offsets.checkMessage(session.texts());
}

// Tables whose file is not a grid table file, with their own check.
struct CustomRegistration
{
    QList<ModelType> models;
    QString fileName;
    std::optional<QString> (*check)(const Session &session);
};

const QList<CustomRegistration> &customRegistrations()
{
    static const QList<CustomRegistration> registrations = {
        {{1}, devicenet::kOffsetsFile, &checkStoredDeviceNetOffsets},
    };
    return registrations;
}

} // namespace

QString tableFilePath(const Session &session, const QString &fileName)
{
    const QString path = session.project().filePath(fileName);
    if (!path.isEmpty())
        return path;
    return QDir(session.project().folder()).filePath(fileName);
}

std::optional<QString> checkStoredGridTable(const TableSchema &schema, const Session &session)
{
    TableData data = makeTableData(schema);
    const Status loaded = loadTableFile(schema, tableFilePath(session, schema.fileName), data);
    if (!loaded)
        return loaded.error().message;
    CheckContext context = makeCheckContext(schema, session.project(), session.texts());
    if (const std::optional<CheckFailure> failure = runChecks(schema, data, context))
        return failure->message;
    return std::nullopt;
}

QList<const TableSchema *> tableSchemas(ModelType type)
{
    QList<const TableSchema *> schemas;
    for (const SchemaRegistration &registration : schemaRegistrations())
        if (registration.models.contains(type))
            schemas.append(&registration.schema());
    return schemas;
}

QList<StoredTable> storedTables(ModelType type)
{
    QList<StoredTable> tables;
    for (const TableSchema *schema : tableSchemas(type))
        tables.append({schema->fileName, schema,
                       [schema](const Session &session) { return checkStoredGridTable(*schema, session); }});
    for (const CustomRegistration &registration : customRegistrations())
        if (registration.models.contains(type))
            tables.append({registration.fileName, nullptr, registration.check});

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
