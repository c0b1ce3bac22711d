/*
 * Turns a list of ListField declarations into three derived views: the table's field definitions,
 * the grid's columns and the reply reader. The constructor checks the whole declaration once and
 * throws ListDeclarationError on the first contradiction it finds. keyOrder and derive then adjust
 * how reader() binds and post-processes keys. Field indexes are positions in declaration order,
 * and tableFields, index() and the transforms in reader() all share them.
 */
#include "ListFields.h"

#include <QSet>

#include <algorithm>

// Maps each field type to the reader of the same name. A value outside the listed cases falls
// through to the text reader.
ReadAs ListField::DefaultReader(FieldType type)
{
    switch (type) {
    case FieldType::Text: return ReadAs::Text;
    case FieldType::Integer: return ReadAs::Integer;
    case FieldType::SmallInt: return ReadAs::SmallInt;
    case FieldType::LargeInt: return ReadAs::LargeInt;
    case FieldType::Float: return ReadAs::Float;
    case FieldType::Boolean: return ReadAs::Boolean;
    case FieldType::DateTime: return ReadAs::DateTime;
    }
    return ReadAs::Text;
}

// Delegates to the QList constructor, so check() runs exactly once for both forms.
ListFields::ListFields(std::initializer_list<ListField> fields) : ListFields(QList<ListField>(fields)) {}

ListFields::ListFields(QList<ListField> fields) : m_fields(std::move(fields))
{
    check();
}

void ListFields::check() const
{
    QSet<QString> names;
    QList<int> positions;
    for (const ListField& f : m_fields) {
        if (f.name().isEmpty())
            throw ListDeclarationError("list field without a name");
        // Names are compared lowercased, so "Serial" and "serial" count as a repeat here, while
        // index() and contains() match exact case.
        if (names.contains(f.name().toLower()))
            throw ListDeclarationError("list field declared twice: " + f.name().toStdString());
        names.insert(f.name().toLower());
        if (f.isShown())
            positions.append(f.columnPosition());
        if (f.transformer() && (!f.isKeyed() || f.type() != FieldType::Text))
            throw ListDeclarationError("a transform needs a keyed text field: " + f.name().toStdString());
        if (f.isKeyed() && !f.calculation().isEmpty())
            throw ListDeclarationError("a calculated field is not read from the reply: " + f.name().toStdString());
    }
    // Sorted shown positions must equal their own indexes: {2,0,1} sorts to 0,1,2 and passes;
    // {0,2} fails at i=1 (a gap), and {0,0} fails at i=1 (a repeat).
    std::sort(positions.begin(), positions.end());
    for (int i = 0; i < positions.size(); ++i)
        if (positions.at(i) != i)
            throw ListDeclarationError("grid columns must be numbered 0.." + std::to_string(positions.size() - 1) +
                                       " without gaps or repeats");
}

ListFields& ListFields::keyOrder(const QStringList& fieldNames)
{
    QSet<QString> seen;
    int keyed = 0;
    // Counts keyed fields so the final size check can prove that every one was named.
    for (const ListField& f : m_fields)
        keyed += f.isKeyed() ? 1 : 0;
    for (const QString& name : fieldNames) {
        // field() throws for an unknown name before isKeyed() is asked, so unknown and unkeyed
        // names both end here.
        if (!field(name).isKeyed())
            throw ListDeclarationError("key order names a field without a key: " + name.toStdString());
        if (seen.contains(name))
            throw ListDeclarationError("key order names a field twice: " + name.toStdString());
        seen.insert(name);
    }
    // Every name in seen is keyed and distinct, so an equal count means the list names each keyed
    // field once.
    if (seen.size() != keyed)
        throw ListDeclarationError("key order must name every keyed field");
    m_keyOrder = fieldNames;
    return *this;
}

int ListFields::index(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name() == name)
            return i;
    throw ListDeclarationError("no such list field: " + name.toStdString());
}

bool ListFields::contains(const QString& name) const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [&](const ListField& f) { return f.name() == name; });
}

QList<FieldDef> ListFields::tableFields() const
{
    QList<FieldDef> defs;
    defs.reserve(m_fields.size());
    // Declaration order is kept, so a FieldDef's position equals index(name) and the indexes used
    // by transforms and derive steps.
    for (const ListField& f : m_fields)
        defs.append(FieldDef(f.name(), f.type(), f.size(), f.titleText(), f.calculation()));
    return defs;
}

QList<ColumnDef> ListFields::columns() const
{
    // Pointers into m_fields stay valid for this call only; check() made the positions unique, so
    // the sort gives one order.
    QList<const ListField*> shown;
    for (const ListField& f : m_fields)
        if (f.isShown())
            shown.append(&f);
    std::sort(shown.begin(), shown.end(),
              [](const ListField* a, const ListField* b) { return a->columnPosition() < b->columnPosition(); });
    QList<ColumnDef> columns;
    columns.reserve(shown.size());
    for (const ListField* f : shown)
        columns.append(ColumnDef(f->name(), f->titleText(), f->displayText(), f->alignment(), f->width()));
    return columns;
}

RowReader ListFields::reader() const
{
    RowReader reader;
    auto bind = [&reader](const ListField& f) { reader.keys.append(KeyBinding(f.replyKey(), f.readAs(), f.name())); };
    // Without keyOrder, keys bind in declaration order; otherwise in the order given, which
    // keyOrder() checked covers every keyed field.
    if (m_keyOrder.isEmpty()) {
        for (const ListField& f : m_fields)
            if (f.isKeyed())
                bind(f);
    } else {
        for (const QString& name : m_keyOrder)
            bind(field(name));
    }

    // Each transform is copied with its field index, so the lambda does not depend on this object
    // living on.
    std::vector<std::pair<int, std::function<QString(const QString&)>>> transforms;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).transformer())
            transforms.emplace_back(i, m_fields.at(i).transformer());
    // No derive step is installed when there is nothing to run, leaving reader.derive empty.
    if (transforms.empty() && !m_derive)
        return reader;
    reader.derive = [transforms, derive = m_derive](RowBuffer& row) {
        for (const auto& [field, change] : transforms)
            if (!row.isNull(field))
                row.setText(field, change(row.text(field)));
        if (derive)
            derive(row);
    };
    return reader;
}

QString RemoveBlanks(const QString& text)
{
    QString result = text;
    // Only the space character is removed; tabs and other whitespace stay.
    result.remove(QLatin1Char(' '));
    return result;
}
