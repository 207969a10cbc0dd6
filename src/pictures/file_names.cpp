/*
 * Tidies names typed or picked in file dialogs, and derives both the drop test and the dialog
 * patterns from the one table kPictureEndings.
 */
#include "pictures/file_names.h"

#include <QFile>
#include <QStringList>

namespace kp {

std::filesystem::path toDocumentPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString trimmedSpaces(const QString& name) {
    qsizetype first = 0;
    qsizetype last = name.size();
    // A name of spaces alone ends with first == last, so the second loop stops at once and the
    // result is empty.
    while (first < last && name[first] == u' ')
        ++first;
    while (last > first && name[last - 1] == u' ')
        --last;
    return name.mid(first, last - first);
}

QString withoutQuotes(QString name) {
    if (name.startsWith(u'"'))
        name.remove(0, 1);
    // Tested after the removal above, so a lone quote mark is taken off once and leaves an empty
    // name.
    if (name.endsWith(u'"'))
        name.chop(1);
    return name;
}

bool isPictureFileName(const QString& path) {
    for (const PictureEnding& e : kPictureEndings)
        if (e.dropped && path.endsWith(u'.' + QLatin1String(e.ending), Qt::CaseInsensitive))
            return true;
    return false;
}

QString pictureFilePatterns() {
    QStringList lower;
    QStringList upper;
    for (const PictureEnding& e : kPictureEndings) {
        lower << QStringLiteral("*.") + QLatin1String(e.ending);
        upper << QStringLiteral("*.") + QString::fromLatin1(e.ending).toUpper();
    }
    return (lower + upper).join(u' ');
}

} // namespace kp
