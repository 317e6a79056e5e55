#pragma once

#include "project/build_settings.h"

#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>
#include <QString>

namespace tessaro::test {

// Fills the placeholders of an expected job file: @MASTER@ and @PROJECT@ for the folders,
// @S<type>_<n>@ and @Q<type>_<n>@ for the n-th standard-board and Q17-board protection code
// of a model as the build settings give them.
inline QString fillJobPlaceholders(QString text, const QString &master, const QString &project)
{
    text.replace(QStringLiteral("@MASTER@"), master);
    text.replace(QStringLiteral("@PROJECT@"), project);
    static const QRegularExpression code(QStringLiteral("@([SQ])(\\d+)_(\\d+)@"));
    QRegularExpressionMatch match;
    while ((match = code.match(text)).hasMatch()) {
        const build::ProtectionCodes codes = build::protectionCodes(match.captured(2).toInt());
        const QList<int> &list = match.captured(1) == u"S" ? codes.standard : codes.q17;
        const int index = match.captured(3).toInt();
        const QString value = index < list.size() ? build::formatProtectionCode(list[index]) : QStringLiteral("?");
        text.replace(match.capturedStart(), match.capturedLength(), value);
    }
    return text;
}

// Walks both trees in order; returns where they first differ (element name, child count or
// the text of an element without child elements), or an empty text when they agree.
inline QString firstDifference(const QDomElement &expected, const QDomElement &actual, const QString &path = {},
                               int index = 0)
{
    const QString here = path + u'/' + expected.tagName() + QStringLiteral("[%1]").arg(index);
    if (expected.tagName() != actual.tagName())
        return here + QStringLiteral(": element %1 found instead").arg(actual.tagName());
    QDomElement e = expected.firstChildElement();
    QDomElement a = actual.firstChildElement();
    if (e.isNull() && a.isNull()) {
        if (expected.text() != actual.text())
            return here + QStringLiteral(": expected \"%1\", got \"%2\"").arg(expected.text(), actual.text());
        return {};
    }
    for (int i = 0; !e.isNull() && !a.isNull(); e = e.nextSiblingElement(), a = a.nextSiblingElement(), ++i) {
        const QString difference = firstDifference(e, a, here, i);
        if (!difference.isEmpty())
            return difference;
    }
    if (!e.isNull())
        return here + QStringLiteral(": element %1 missing").arg(e.tagName());
    if (!a.isNull())
        return here + QStringLiteral(": unexpected element %1").arg(a.tagName());
    return {};
}

} // namespace tessaro::test
