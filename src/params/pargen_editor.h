#pragma once

#include "common/result.h"
#include "params/pargen_check.h"
#include "params/pargen_derived.h"
#include "params/pargen_values.h"

#include <QString>

namespace tessaro {

class ProjectState;
class TextTable;

// The working copy of the general parameters of one project, as the parameter window and the
// command line use it: open (file, defaults, derived inputs), edit, check, save.
class ParGenEditor
{
public:
    ParGenEditor(ModelType type, const ProjectState &project);

    ModelType modelType() const { return m_type; }
    QString path() const { return m_path; }

    // Reads ParGen.xml and the files the derived values come from, then applies the derived
    // values as the window does when it fills its controls. Every value is set even when a
    // file cannot be read: ParGen.xml's error leaves the new-project defaults (the file is
    // then not touched until a save); a table's error leaves its derived input at 0 or 1.
    // Returns the first reader error.
    Status open();
    // True after open() when ParGen.xml existed but could not be read.
    bool parGenUnreadable() const { return m_unreadable; }

    ParGenValues &values() { return m_values; }
    const ParGenValues &values() const { return m_values; }
    const ParGenDerivedInputs &derivedInputs() const { return m_inputs; }

    // One entry as typed in the window (see applyTypedValue).
    Status applyTyped(const QString &key, const QString &text, const TextTable &texts);
    CheckResult check(const TextTable &texts) const;
    // Rebuilds ParGen.xml from the values (callers check first).
    Status save() const;

private:
    ModelType m_type;
    QString m_path;
    QString m_setAccessPath;
    QString m_mbusPath;
    ParGenValues m_values;
    ParGenDerivedInputs m_inputs;
    bool m_unreadable = false;
};

} // namespace tessaro
