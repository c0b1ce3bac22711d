/*
 * Builds the SQL text of a filtered query over vt as a list of lines, with a parallel list of
 * bound values. The Cond helpers each produce one line plus its values. rebuild() resets the lines
 * and writes the two fixed opening lines, then appends the conditions. statement() later swaps the
 * select list into the first line and appends an ordering. Lines and values must stay in step, so
 * that the n-th "?" in the text binds the n-th value.
 */
#include "ListQuery.h"

namespace {
// statement() finds this line by exact equality to replace "*", so its text must not change.
const QString FirstLine = QStringLiteral("SELECT * FROM vt ");
const QString SecondLine = QStringLiteral("WHERE 1 = 1 ");

// A LIKE pattern that matches the text literally, then anything.
QString likePrefix(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 1);
    for (const QChar c : text) {
        // Backslash, % and _ gain a backslash, matching the ESCAPE clause in prefix(): "A_1"
        // becomes "A\_1%".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}
}  // namespace

namespace Cond {
SqlCondition equals(const QString& field, const QVariant& value)
{
    return {QStringLiteral(" AND ") + field + QStringLiteral(" = ? "), {value}};
}

SqlCondition prefix(const QString& field, const QString& text)
{
    return {QStringLiteral(" AND ") + field + QStringLiteral(" LIKE ? ESCAPE '\\' "), {likePrefix(text)}};
}

SqlCondition compare(const QString& field, const QString& op, const QVariant& value)
{
    static const QStringList operators = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                          QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
    // An operator outside the list becomes "=", so caller text never enters the SQL as an
    // operator.
    const QString checked = operators.contains(op) ? op : QStringLiteral("=");
    return {QStringLiteral("AND ") + field + QLatin1Char(' ') + checked + QStringLiteral(" ? "), {value}};
}

SqlCondition line(const QString& constantText)
{
    return {constantText, {}};
}
}  // namespace Cond

ListQuery::ListQuery(ListTable& table) : m_table(table) {}

void ListQuery::clear()
{
    // Lines and values are cleared together to keep placeholders and bound values aligned.
    m_lines.clear();
    m_values.clear();
}

void ListQuery::add(const SqlCondition& line)
{
    m_lines.append(line.text);
    m_values.append(line.values);
}

void ListQuery::rebuild(const QList<SqlCondition>& conditions)
{
    clear();
    // rebuild() always starts with the two fixed lines; clear() and add() alone leave them out.
    m_lines << FirstLine << SecondLine;
    for (const SqlCondition& condition : conditions)
        if (!condition.isEmpty())
            add(condition);
}

QString ListQuery::text() const
{
    return m_lines.join(QLatin1Char('\n'));
}

QString ListQuery::statement(const QString& selectList, const QString& orderBy) const
{
    QStringList lines = m_lines;
    // Only a first line equal to FirstLine is rewritten; otherwise the lines are used as they
    // stand.
    if (!lines.isEmpty() && lines.first() == FirstLine)
        lines.first() = QStringLiteral("SELECT ") + selectList + QStringLiteral(" FROM vt ");
    QString sql = lines.join(QLatin1Char('\n'));
    if (!orderBy.isEmpty())
        sql += QLatin1Char('\n') + orderBy;
    return sql;
}
