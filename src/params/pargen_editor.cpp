/*
 * Holds one project's general parameters between open and save. The constructor resolves the three
 * file paths and seeds new-project defaults. open() reloads the values and derived inputs and
 * reports only the first reader error. applyTyped, check and save pass the editor's model type on
 * to the free functions. Until open() runs, the values are the defaults and the derived inputs are
 * 0 polls and 1 output byte.
 */
#include "params/pargen_editor.h"

#include "project/workspace.h"

namespace tessaro {

ParGenEditor::ParGenEditor(ModelType type, const ProjectState &project)
    : m_type(type), m_path(project.filePath(QStringLiteral("ParGen.xml"))),
      m_setAccessPath(project.filePath(QStringLiteral("ModbusM_SetAccess.xml"))),
      m_mbusPath(project.filePath(QStringLiteral("M_Bus.xml"))), m_values(newProjectParGen(type))
{
}

Status ParGenEditor::open()
{
    Status first;
    // Keeps only the first error; later reads still run, so every value is set.
    const auto note = [&first](const Error &error) {
        if (first.ok())
            first = Status(error);
    };

    m_unreadable = false;
    auto loaded = loadParGen(m_type, m_path);
    if (loaded) {
        m_values = std::move(loaded).value();
    } else {
        m_values = newProjectParGen(m_type);
        m_unreadable = true;
        note(loaded.error());
    }

    // Reset so a failed table read leaves 0 or 1, not an earlier open's result.
    m_inputs = {};
    const auto polls = countModbusPolls(m_type, m_setAccessPath);
    if (polls)
        m_inputs.modbusPolls = polls.value();
    else
        note(polls.error());
    if (m_type == 10) {
        const auto size = computeMBusOutputSize(m_mbusPath);
        if (size)
            m_inputs.mbusOutputSize = size.value();
        else
            note(size.error());
    }
    // Runs even when ParGen.xml was unreadable, so the defaults also get the computed M-Bus size
    // when auto calculation is on.
    applyDerivedValues(m_type, m_values, m_inputs);
    return first;
}

Status ParGenEditor::applyTyped(const QString &key, const QString &text, const TextTable &texts)
{
    return applyTypedValue(m_type, m_values, key, text, texts);
}

CheckResult ParGenEditor::check(const TextTable &texts) const
{
    return checkParGen(m_type, m_values, texts, m_inputs);
}

Status ParGenEditor::save() const
{
    if (m_path.isEmpty())
        return makeError(QStringLiteral("No project is open"));
    return saveParGen(m_type, m_path, m_values);
}

} // namespace tessaro
