#include "OrganisationCodes.h"

namespace {

// Two digits, padded on the left with "0".
QString TwoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The last 8 characters as a whole number; 0 when they are not one.
qint64 CounterOf(const QString& code)
{
    bool ok = false;
    const qint64 number = code.right(8).toLongLong(&ok);
    return ok ? number : 0;
}

}  // namespace

std::optional<QString> IncrementCode(const QString& code)
{
    bool ok = false;
    if (code.size() == 2 && code != QLatin1String("99")) {
        const int number = code.toInt(&ok);
        if (ok && number >= 0)
            return TwoDigits(number + 1);
        return std::nullopt;
    }
    if (code.size() >= 4 && !code.endsWith(QLatin1String("99"))) {
        const int number = code.right(2).toInt(&ok);
        if (ok && number >= 0)
            return code.left(code.size() - 2) + TwoDigits(number + 1);
    }
    return std::nullopt;
}

std::optional<QString> NextChildCode(const QStringList& codesInOrder, const QString& parentCode)
{
    QString kept;
    qint64 greatest = 0;
    for (const QString& code : codesInOrder) {
        const int extra = int(code.size()) - int(parentCode.size());
        if ((extra != 2 && extra != 3) || !code.startsWith(parentCode, Qt::CaseInsensitive))
            continue;
        const qint64 number = CounterOf(code);
        if (number > greatest) {
            greatest = number;
            kept = code;
        }
    }
    const std::optional<QString> next = kept.isEmpty() ? parentCode + QStringLiteral("01") : IncrementCode(kept);
    if (!next)
        return std::nullopt;
    // A code that repeats one, or that another unit's code begins with, would make the prefix
    // of one subtree take in another (the delete goes by prefix).
    for (const QString& code : codesInOrder)
        if (code.startsWith(*next, Qt::CaseInsensitive))
            return std::nullopt;
    return next;
}
