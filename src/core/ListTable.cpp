/*
 * Keeps a list's rows in a private in-memory SQLite table whose columns come from the field
 * definitions given at construction, with calculated fields as virtual generated columns. Reply
 * rows are read key by key (or by a custom reader) into a reusable RowBuffer, which an Inserter
 * binds to one prepared INSERT inside a single transaction. RowView reads rows back, either from a
 * statement that is still stepping or from a cached copy of its values, and converts between
 * SQLite storage types and the grid's text forms. The generation counter changes on every clear
 * and commit. loadRows ties the reading and inserting together and decides which rows survive a
 * failing row.
 */
#include "ListTable.h"

#include "ScopeGuard.h"

#include "untDm.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include <charconv>
#include <exception>
#include <stdexcept>

namespace {
// Text and DateTime share TEXT so dates are stored as their ISO strings; the final return covers a
// value outside the listed enumerators.
const char* sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::DateTime: return "TEXT";
    case FieldType::Float: return "REAL";
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::LargeInt:
    case FieldType::Boolean: return "INTEGER";
    }
    return "TEXT";
}

// Field names are spliced into CREATE TABLE, INSERT and SELECT text inside double quotes, so only
// letters, digits and underscores are accepted, with no leading digit; "user id" or "a\"b" fail.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Reals as the grid shows them: up to 15 significant digits, no trailing zeros.
QString realText(double value)
{
    // For example 0.5 gives "0.5", 2.0 gives "2" and 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

QString boolText(bool value)
{
    // The text form RowView::text gives a Boolean field's stored 0 or 1.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool isNumericType(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::LargeInt ||
           type == FieldType::Float || type == FieldType::Boolean;
}
}  // namespace

// --- RowBuffer ------------------------------------------------------------------------------

void RowBuffer::reset(int fieldCount)
{
    // Resizing only when the count differs keeps each cell's string capacity from row to row;
    // every cell is then marked Null, so a field the reader never sets is inserted as NULL.
    if (int(m_cells.size()) != fieldCount)
        m_cells.resize(size_t(fieldCount));
    for (Cell& cell : m_cells)
        cell.kind = Cell::Null;
}

RowBuffer::Cell& RowBuffer::at(int field)
{
    // The exception derives from std::exception, so loadRows treats a bad field index like any
    // other unreadable row.
    if (field < 0 || field >= int(m_cells.size()))
        throw std::out_of_range("row buffer: no field " + std::to_string(field));
    return m_cells[size_t(field)];
}

void RowBuffer::setNull(int field)
{
    at(field).kind = Cell::Null;
}

void RowBuffer::setText(int field, const QString& text)
{
    Cell& cell = at(field);
    // Converted to UTF-8 once here so the Inserter can bind the bytes without converting again.
    const QByteArray utf8 = text.toUtf8();
    cell.s.assign(utf8.constData(), size_t(utf8.size()));
    cell.kind = Cell::Utf8;
}

void RowBuffer::setUtf8(int field, std::string_view utf8)
{
    Cell& cell = at(field);
    // The bytes are copied into the cell, so the caller's view need not outlive the call.
    cell.s.assign(utf8.data(), utf8.size());
    cell.kind = Cell::Utf8;
}

void RowBuffer::setInteger(int field, qint64 value)
{
    Cell& cell = at(field);
    cell.i = value;
    cell.kind = Cell::Int;
}

void RowBuffer::setReal(int field, double value)
{
    Cell& cell = at(field);
    cell.d = value;
    cell.kind = Cell::Real;
}

void RowBuffer::setBoolean(int field, bool value)
{
    // Booleans are held as the integers 0 and 1.
    setInteger(field, value ? 1 : 0);
}

void RowBuffer::setDateTime(int field, const QDateTime& value)
{
    // An invalid date becomes NULL rather than an empty string; a valid one is stored as ISO text
    // with milliseconds.
    if (!value.isValid())
        setNull(field);
    else
        setText(field, value.toString(Qt::ISODateWithMs));
}

bool RowBuffer::isNull(int field) const
{
    return cell(field).kind == Cell::Null;
}

QString RowBuffer::text(int field) const
{
    const Cell& c = cell(field);
    switch (c.kind) {
    case Cell::Null: return QString();
    case Cell::Int: return QString::number(c.i);
    case Cell::Real: return realText(c.d);
    case Cell::Utf8: return QString::fromUtf8(c.s.data(), qsizetype(c.s.size()));
    }
    return QString();
}

qint64 RowBuffer::integer(int field) const
{
    const Cell& c = cell(field);
    switch (c.kind) {
    case Cell::Null: return 0;
    case Cell::Int: return c.i;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    case Cell::Real: return qint64(c.d);
    // Text that is not a whole number, such as "12a", reads as 0.
    case Cell::Utf8: return QByteArray::fromRawData(c.s.data(), qsizetype(c.s.size())).toLongLong();
    }
    return 0;
}

double RowBuffer::real(int field) const
{
    const Cell& c = cell(field);
    switch (c.kind) {
    case Cell::Null: return 0;
    case Cell::Int: return double(c.i);
    case Cell::Real: return c.d;
    case Cell::Utf8: return QByteArray::fromRawData(c.s.data(), qsizetype(c.s.size())).toDouble();
    }
    return 0;
}

bool RowBuffer::boolean(int field) const
{
    const Cell& c = cell(field);
    switch (c.kind) {
    case Cell::Null: return false;
    case Cell::Int: return c.i != 0;
    case Cell::Real: return c.d != 0;
    // Only these three spellings count as true; "TRUE" or "yes" read as false.
    case Cell::Utf8: return c.s == "true" || c.s == "True" || c.s == "1";
    }
    return false;
}

// --- RowView --------------------------------------------------------------------------------

RowView::RowView(const ListTable* table, sqlite3_stmt* statement, int first, qint64 rowid)
    : m_table(table), m_statement(statement), m_first(first), m_rowid(rowid)
{
}

// A cached view takes its rowid from the copy and has no statement, so every accessor goes through
// the cached values.
RowView::RowView(const ListTable* table, std::shared_ptr<const Cached> cached)
    : m_table(table), m_cached(std::move(cached))
{
    if (m_cached)
        m_rowid = m_cached->rowid;
}

int RowView::indexOf(const QString& field) const
{
    // A view made without a table, as scalar makes, knows no names, so every lookup by name
    // throws.
    const int index = m_table ? m_table->fieldIndex(field) : -1;
    if (index < 0)
        throw std::out_of_range("row: no field " + field.toStdString());
    return index;
}

bool RowView::isNull(int field) const
{
    // The field index is not checked here; callers must pass one inside the table's field count.
    if (m_cached)
        return m_cached->values[size_t(field)].isNull();
    if (m_statement)
        return sqlite3_column_type(m_statement, m_first + field) == SQLITE_NULL;
    // A view with neither a statement nor cached values reports every field as null.
    return true;
}

QVariant RowView::value(int field) const
{
    if (m_cached)
        return m_cached->values[size_t(field)];
    if (!m_statement)
        return QVariant();
    // m_first skips leading columns that are not fields: forEachRow puts rowid in column 0 and
    // passes 1, scalar passes 0.
    const int column = m_first + field;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL: return QVariant();
    // SQLITE_TEXT and SQLITE_BLOB both land here and are read as UTF-8 text.
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)));
    }
    }
}

QString RowView::text(int field) const
{
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        // Boolean fields are stored as INTEGER, so 1 is shown as "True" and 0 as "False".
        if (m_table && m_table->field(field).type == FieldType::Boolean)
            return boolText(v.toLongLong() != 0);
        return QString::number(v.toLongLong());
    case QMetaType::Double: return realText(v.toDouble());
    case QMetaType::QString: return v.toString();
    default: return QString();
    }
}

qint64 RowView::integer(int field) const
{
    // A live statement lets SQLite convert the stored value itself, so the text "42" in a numeric
    // read gives 42.
    if (m_statement && !m_cached)
        return sqlite3_column_int64(m_statement, m_first + field);
    const QVariant v = value(field);
    // A cached double is truncated explicitly, so 2.7 gives 2.
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    return v.toLongLong();
}

double RowView::real(int field) const
{
    if (m_statement && !m_cached)
        return sqlite3_column_double(m_statement, m_first + field);
    return value(field).toDouble();
}

bool RowView::boolean(int field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        return s == QLatin1String("true") || s == QLatin1String("True") || s == QLatin1String("1");
    }
    // Any non-zero number is true; a null value reads as false.
    return v.toLongLong() != 0 || v.toDouble() != 0;
}

std::string_view RowView::utf8(int field) const
{
    // Only a live statement can lend its bytes; the view stays valid until the statement steps,
    // resets or is finalized.
    if (!m_statement || m_cached)
        return {};
    const int column = m_first + field;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!text)
        return {};
    return std::string_view(text, size_t(sqlite3_column_bytes(m_statement, column)));
}

// Cached values are mapped back to SQLite's type codes so callers see the same codes either way.
int RowView::columnType(int field) const
{
    if (m_statement && !m_cached)
        return sqlite3_column_type(m_statement, m_first + field);
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::LongLong: return SQLITE_INTEGER;
    case QMetaType::Double: return SQLITE_FLOAT;
    case QMetaType::QString: return SQLITE_TEXT;
    default: return SQLITE_NULL;
    }
}

// These name-based overloads throw std::out_of_range for a name the table does not have.
QString RowView::text(const QString& field) const { return text(indexOf(field)); }
qint64 RowView::integer(const QString& field) const { return integer(indexOf(field)); }
double RowView::real(const QString& field) const { return real(indexOf(field)); }
bool RowView::boolean(const QString& field) const { return boolean(indexOf(field)); }
QVariant RowView::value(const QString& field) const { return value(indexOf(field)); }

// --- ListTable ------------------------------------------------------------------------------

ListTable::ListTable(QList<FieldDef> fields) : m_fields(std::move(fields))
{
    // For fields a (Integer) and b (Text, calculated "a*2") this builds CREATE TABLE vt ("a"
    // INTEGER, "b" TEXT GENERATED ALWAYS AS (a*2) VIRTUAL), with only a listed in m_stored.
    QString create = QStringLiteral("CREATE TABLE vt (");
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef& f = m_fields.at(i);
        // A bad or repeated name throws before any database is opened, so no handle needs closing.
        if (!isIdentifier(f.name) || m_index.contains(f.name))
            throw std::invalid_argument("list table: bad or repeated field name \"" + f.name.toStdString() + "\"");
        m_index.insert(f.name, i);
        if (i > 0)
            create += QStringLiteral(", ");
        create += QLatin1Char('"') + f.name + QStringLiteral("\" ") + QLatin1String(sqlType(f.type));
        if (!f.calculated.isEmpty())
            create += QStringLiteral(" GENERATED ALWAYS AS (") + f.calculated + QStringLiteral(") VIRTUAL");
        else
            m_stored.push_back(i);
    }
    create += QLatin1Char(')');

    // NOMUTEX leaves the connection unserialized by SQLite, so it must be used from one thread at
    // a time.
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can leave m_db null when memory runs out; otherwise the handle must be
        // closed even though the open failed.
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("list table: cannot open the in-memory database: " + why);
    }
    // A private table in memory: nothing to recover after a crash, and a failed load removes
    // its rows itself (Inserter::discardAppended), so neither a journal nor syncs are wanted.
    exec("PRAGMA page_size = 16384");
    exec("PRAGMA journal_mode = OFF");
    exec("PRAGMA synchronous = OFF");
    exec("PRAGMA temp_store = MEMORY");
    exec(create.toUtf8().constData());
}

ListTable::~ListTable()
{
    // close_v2 defers the close while any statement is still unfinalized, instead of failing.
    sqlite3_close_v2(m_db);
}

void ListTable::exec(const char* sql)
{
    char* error = nullptr;
    // The error text is copied before sqlite3_free, and the SQL is added to the thrown message.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("list table: " + why + " in: " + sql);
    }
}

int ListTable::fieldIndex(const QString& name) const
{
    // -1 marks an unknown name; RowView::indexOf and ResolveReaderFields turn it into exceptions.
    return m_index.value(name, -1);
}

QString ListTable::quotedField(int index) const
{
    return QLatin1Char('"') + m_fields.at(index).name + QLatin1Char('"');
}

void ListTable::clear()
{
    exec("DELETE FROM vt");
    // Bumped here and on every commit, so a changed generation shows the rows may have changed.
    ++m_generation;
}

int ListTable::rowCount() const
{
    // Counts every row, ignoring any row filter.
    return scalar(QStringLiteral("SELECT count(*) FROM vt")).toInt();
}

void ListTable::setRowFilter(const SqlCondition& condition)
{
    m_rowFilter = condition;
}

int ListTable::filteredRowCount() const
{
    // With no filter this is the same as rowCount.
    if (m_rowFilter.isEmpty())
        return rowCount();
    const QVariant count =
        scalar(QStringLiteral("SELECT count(*) FROM vt WHERE (") + m_rowFilter.text + QLatin1Char(')'), m_rowFilter.values);
    return count.toInt();
}

void ListTable::bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // A null QVariant binds NULL whatever its type, so a null string is not bound as empty text.
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong: sqlite3_bind_int64(statement, index, value.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(statement, index, value.toDouble()); return;
    // Every other type is bound as its string form; SQLITE_TRANSIENT copies it because utf8 is
    // destroyed on return.
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

bool ListTable::forEachRow(bool filtered, int limit, const std::function<void(const RowView& row)>& visit) const
{
    // rowid comes first so each RowView can be built with fields starting at column 1.
    QStringList columns{QStringLiteral("rowid")};
    for (int i = 0; i < fieldCount(); ++i)
        columns.append(quotedField(i));
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM vt ");
    QVariantList values;
    if (filtered && !m_rowFilter.isEmpty()) {
        sql += QStringLiteral("WHERE (") + m_rowFilter.text + QStringLiteral(") ");
        values = m_rowFilter.values;
    }
    // rowid order is insertion order, so rows come back in the order the reply listed them.
    sql += QStringLiteral("ORDER BY rowid");
    // A negative limit means no limit; a limit of 0 visits no rows.
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        values.append(limit);
    }
    // Returns false on an SQL error, with the reason in m_lastError.
    return select(sql, values, [this, &visit](sqlite3_stmt* statement) {
        visit(RowView(this, statement, 1, sqlite3_column_int64(statement, 0)));
    });
}

bool ListTable::select(const QString& sql, const QVariantList& values,
                       const std::function<void(sqlite3_stmt*)>& row) const
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        return false;
    }
    // The guard finalizes the statement on every return and also when the row callback throws.
    ScopeGuard finalize([statement] { sqlite3_finalize(statement); });
    // A filter whose '?' count differs from its values, for example two marks with one value,
    // fails here before anything is bound.
    if (sqlite3_bind_parameter_count(statement) != values.size()) {
        m_lastError = QStringLiteral("%1 values for %2 parameters").arg(values.size()).arg(sqlite3_bind_parameter_count(statement));
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        bindValue(statement, i + 1, values.at(i));
    int rc;
    // An empty callback still steps through every row.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (row)
            row(statement);
    // Rows already visited stay visited; the false return only reports that stepping ended in an
    // error.
    if (rc != SQLITE_DONE) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

QVariant ListTable::scalar(const QString& sql, const QVariantList& values) const
{
    QVariant result;
    bool first = true;
    // Only the first row is kept; no rows or a failed query leave an empty QVariant.
    select(sql, values, [&](sqlite3_stmt* s) {
        if (!first)
            return;
        first = false;
        RowView view(nullptr, s, 0, 0);
        result = view.value(0);
    });
    return result;
}

// --- bulk insert ----------------------------------------------------------------------------

ListTable::Inserter::Inserter(ListTable& table) : m_table(table)
{
    // Generated columns cannot be inserted, so only stored fields get a placeholder; stored fields
    // a and c give INSERT INTO vt ("a","c") VALUES (?,?).
    QString sql = QStringLiteral("INSERT INTO vt (");
    QString marks;
    for (size_t i = 0; i < table.m_stored.size(); ++i) {
        if (i > 0) {
            sql += QLatin1Char(',');
            marks += QLatin1Char(',');
        }
        sql += table.quotedField(table.m_stored[i]);
        marks += QLatin1Char('?');
    }
    sql += QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    const QByteArray text = sql.toUtf8();
    // Preparing fails before BEGIN, so a throw here leaves no transaction open.
    if (sqlite3_prepare_v2(table.m_db, text.constData(), int(text.size()), &m_insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("list table: ") + sqlite3_errmsg(table.m_db));
    // Every append stays in this one transaction until commit, which is what lets discardAppended
    // remove them cheaply.
    table.exec("BEGIN");
    m_open = true;
    m_row.reset(table.fieldCount());
}

ListTable::Inserter::~Inserter()
{
    // The destructor commits whatever was appended; any COMMIT error is dropped because a
    // destructor must not throw.
    try {
        commit();
    } catch (...) {
    }
    sqlite3_finalize(m_insert);
}

void ListTable::Inserter::append()
{
    // Resetting after the insert makes the next row start with every field null.
    append(m_row);
    m_row.reset(m_table.fieldCount());
}

void ListTable::Inserter::append(const RowBuffer& row)
{
    sqlite3_stmt* s = m_insert;
    int parameter = 1;
    char number[32];
    for (int field : m_table.m_stored) {
        const RowBuffer::Cell& c = row.cell(field);
        const FieldType type = m_table.m_fields.at(field).type;
        switch (c.kind) {
        case RowBuffer::Cell::Null: sqlite3_bind_null(s, parameter); break;
        case RowBuffer::Cell::Int:
            // An integer in a text field becomes decimal text, so 42 is stored as "42"; 32 bytes
            // hold any 64-bit value.
            if (type == FieldType::Text || type == FieldType::DateTime) {
                const auto end = std::to_chars(number, number + sizeof number, c.i).ptr;
                sqlite3_bind_text(s, parameter, number, int(end - number), SQLITE_TRANSIENT);
            } else if (type == FieldType::Float) {
                sqlite3_bind_double(s, parameter, double(c.i));
            } else if (type == FieldType::Boolean) {
                sqlite3_bind_int(s, parameter, c.i != 0 ? 1 : 0);
            } else {
                sqlite3_bind_int64(s, parameter, c.i);
            }
            break;
        case RowBuffer::Cell::Real:
            if (type == FieldType::Text || type == FieldType::DateTime) {
                // A real in a text field takes the grid's form, so 0.5 is stored as "0.5".
                const QByteArray text = realText(c.d).toLatin1();
                sqlite3_bind_text(s, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else if (type == FieldType::Float || !isNumericType(type)) {
                sqlite3_bind_double(s, parameter, c.d);
            } else if (type == FieldType::Boolean) {
                sqlite3_bind_int(s, parameter, c.d != 0 ? 1 : 0);
            } else {
                // Integer-type fields truncate, so 3.9 is stored as 3.
                sqlite3_bind_int64(s, parameter, qint64(c.d));
            }
            break;
        // SQLITE_STATIC suffices for the text bound below because the step runs before the buffer
        // can change, and every parameter is bound again on the next append.
        case RowBuffer::Cell::Utf8:
            if (type == FieldType::Boolean) {
                // Text in a Boolean field goes through RowBuffer::boolean, so "True" stores 1 and
                // "yes" stores 0.
                sqlite3_bind_int(s, parameter, row.boolean(field) ? 1 : 0);
            } else {
                // Numeric fields convert a numeric text by the column's affinity.
                sqlite3_bind_text(s, parameter, c.s.data(), int(c.s.size()), SQLITE_STATIC);
            }
            break;
        }
        ++parameter;
    }
    const int rc = sqlite3_step(s);
    // Reset right after the step so the statement can be reused even when this insert failed.
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("list table: ") + sqlite3_errmsg(m_table.m_db));
    // Only the first insert's rowid is kept; discardAppended deletes from it upward.
    if (m_firstRowid < 0)
        m_firstRowid = sqlite3_last_insert_rowid(m_table.m_db);
    ++m_count;
}

void ListTable::Inserter::discardAppended()
{
    // With nothing appended there is nothing to remove.
    if (m_firstRowid < 0)
        return;
    sqlite3_stmt* s = nullptr;
    // Deletes every row from the first appended one up, so rows present before this inserter began
    // stay.
    sqlite3_prepare_v2(m_table.m_db, "DELETE FROM vt WHERE rowid >= ?", -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, m_firstRowid);
    sqlite3_step(s);
    sqlite3_finalize(s);
    // After a discard the next append records a fresh first rowid, and appended() counts from zero
    // again.
    m_firstRowid = -1;
    m_count = 0;
}

void ListTable::Inserter::commit()
{
    if (!m_open)
        return;
    // m_open is cleared before COMMIT, so a COMMIT that throws is not tried again by the
    // destructor.
    m_open = false;
    ++m_table.m_generation;
    m_table.exec("COMMIT");
}

// --- reading a reply ------------------------------------------------------------------------

void ReadKeyInto(const QJsonValue& object, const KeyBinding& binding, int field, RowBuffer& row)
{
    // Each ReadAs picks one ReadJsonField reader, whose JsonFieldError passes straight to the
    // caller; SmallInt and LargeInt are both held as integers.
    switch (binding.readAs) {
    case ReadAs::Text: row.setText(field, ReadJsonField::AsString(object, binding.key)); break;
    case ReadAs::Integer: row.setInteger(field, ReadJsonField::AsInteger(object, binding.key)); break;
    case ReadAs::SmallInt: row.setInteger(field, ReadJsonField::AsSmallInt(object, binding.key)); break;
    case ReadAs::LargeInt: row.setInteger(field, ReadJsonField::AsInt64(object, binding.key)); break;
    case ReadAs::Float: row.setReal(field, ReadJsonField::AsFloat(object, binding.key)); break;
    case ReadAs::Boolean: row.setBoolean(field, ReadJsonField::AsBoolean(object, binding.key)); break;
    case ReadAs::DateTime: row.setDateTime(field, ReadJsonField::AsDateTime(object, binding.key)); break;
    }
}

std::vector<int> ResolveReaderFields(const ListTable& table, const RowReader& reader)
{
    std::vector<int> fields;
    fields.reserve(size_t(reader.keys.size()));
    for (const KeyBinding& binding : reader.keys) {
        // An empty field name means the JSON key names the field too, so a binding for key
        // "user_id" fills field "user_id".
        const QString name = binding.field.isEmpty() ? binding.key : binding.field;
        const int index = table.fieldIndex(name);
        // An unknown field throws before any row is read, so a mistyped reader loads nothing.
        if (index < 0)
            throw std::invalid_argument("row reader: the table has no field \"" + name.toStdString() + "\"");
        fields.push_back(index);
    }
    return fields;
}

void ReadRowObject(const QJsonValue& object, const RowReader& reader, const std::vector<int>& fields, RowBuffer& row)
{
    // A custom reader replaces the key bindings entirely; a value that is not an object reaches it
    // as an empty object.
    if (reader.custom) {
        reader.custom(object.toObject(), row);
    } else {
        for (int k = 0; k < reader.keys.size(); ++k)
            ReadKeyInto(object, reader.keys.at(k), fields[size_t(k)], row);
    }
    // derive runs after either path, so it sees the fully read row.
    if (reader.derive)
        reader.derive(row);
}

// With five rows where row 3 fails, rows 1 and 2 are discarded, rows 4 and 5 are inserted and
// committed, 2 is counted, and row 3's error is then rethrown.
int ListTable::loadRows(const QJsonArray& rows, const RowReader& reader)
{
    const std::vector<int> fields = ResolveReaderFields(*this, reader);
    std::exception_ptr lastError;
    int added = 0;
    {
        Inserter insert(*this);
        for (const QJsonValue& value : rows) {
            try {
                ReadRowObject(value, reader, fields, insert.row());
                insert.append();
            } catch (const std::exception&) {
                // Taken from the last row to the first, the walk would stop here with only the
                // rows after this one inserted.
                insert.discardAppended();
                // The buffer is reset because the failed row may have set some fields before
                // throwing.
                insert.row().reset(fieldCount());
                // Only the last failure is kept; earlier ones are replaced.
                lastError = std::current_exception();
            }
        }
        added = insert.appended();
        // Committed before the rethrow, so the rows that survived stay in the table.
        insert.commit();
    }
    if (lastError)
        std::rethrow_exception(lastError);
    return added;
}

// Zero gives an empty string; 1234567 gives "1,234,567" and -1234 gives "-1,234".
QString FormatCount(qint64 count)
{
    if (count == 0)
        return QString();
    const bool negative = count < 0;
    QString digits = QString::number(negative ? -count : count);
    // Commas are inserted from the right: for "1234567" (7 digits) at 4, giving "1234,567", then
    // at 1, giving "1,234,567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}
