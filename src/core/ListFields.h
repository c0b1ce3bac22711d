#pragma once
// The one declaration of a list screen's fields. Each field is stated once: its name, type and
// size, its title, whether the grid shows it (and where) or only holds it, the reply key and
// reader that fill it (with a transform of the value read, if any), and its displayed text.
// The table's fields, the grid's columns and the reply reader are derived from it, and the
// declaration is checked as a whole when it is made, so a typo fails at once.
//
//   const ListFields fields{{
//       ListField::Text("SerialNumber", 15).title(T::Serial).column(0).key("SerialNumber"),
//       ListField::Boolean("Activated").title(T::Activated).column(2).key("Activated"),
//       ListField::Text("SolenoidValve", 10).key("SolenoidValve").transform(RemoveBlanks),
//       ListField::Float("WentVolume2").title(T::Went).column(1).display(LitreText),   // derived
//   }};
//   fields.tableFields();   // FieldDef per field, in declaration order
//   fields.columns();       // ColumnDef per shown field, in column order
//   fields.reader();        // the keys in declaration order (or keyOrder), then transforms, then derive
//
// A field without a key is held or derived: `derive` on the declaration computes it from the
// values just read, by field index (declaration order: fields.index("Name")).

#include "ListCursor.h"
#include "ListTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <stdexcept>

// A declaration that contradicts itself (a repeated name or column, a gap in the columns, a
// key order naming an unknown or unkeyed field). Raised when the declaration is made.
class ListDeclarationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class ListField {
public:
    // The field's name and type; the size of a text field is informational.
    static ListField Text(QString name, int size = 0) { return ListField(std::move(name), FieldType::Text, size); }
    static ListField Integer(QString name) { return ListField(std::move(name), FieldType::Integer); }
    static ListField SmallInt(QString name) { return ListField(std::move(name), FieldType::SmallInt); }
    static ListField LargeInt(QString name) { return ListField(std::move(name), FieldType::LargeInt); }
    static ListField Float(QString name) { return ListField(std::move(name), FieldType::Float); }
    static ListField Boolean(QString name) { return ListField(std::move(name), FieldType::Boolean); }
    static ListField DateTime(QString name) { return ListField(std::move(name), FieldType::DateTime); }

    // The field's label, which is also its column title.
    ListField& title(QString text) { m_title = std::move(text); return *this; }
    // Shown in the grid at this position (0 = first column); without it the field is held.
    ListField& column(int position, Qt::Alignment alignment = Qt::AlignCenter, int width = 0)
    {
        m_column = position;
        m_alignment = alignment;
        m_width = width;
        return *this;
    }
    // Filled from this reply key, read with the reader of the field's type unless `as` says
    // otherwise (an integer read into a text field is stored as its decimal text).
    ListField& key(QString replyKey) { m_key = std::move(replyKey); m_readAs = DefaultReader(m_type); return *this; }
    ListField& key(QString replyKey, ReadAs as) { m_key = std::move(replyKey); m_readAs = as; return *this; }
    // A change of the text read before it is stored (blanks removed, say).
    ListField& transform(std::function<QString(const QString&)> change) { m_transform = std::move(change); return *this; }
    // The displayed text; without it, the default text of the field's type.
    ListField& display(std::function<QString(const RowView&)> text) { m_display = std::move(text); return *this; }
    // An SQL expression over other fields, computed on every read and never stored.
    ListField& calculated(QString expression) { m_calculated = std::move(expression); return *this; }

    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    int size() const { return m_size; }
    const QString& titleText() const { return m_title; }
    int columnPosition() const { return m_column; }
    bool isShown() const { return m_column >= 0; }
    const QString& replyKey() const { return m_key; }
    bool isKeyed() const { return !m_key.isEmpty(); }
    ReadAs readAs() const { return m_readAs; }
    const std::function<QString(const QString&)>& transformer() const { return m_transform; }
    const std::function<QString(const RowView&)>& displayText() const { return m_display; }
    const QString& calculation() const { return m_calculated; }
    Qt::Alignment alignment() const { return m_alignment; }
    int width() const { return m_width; }

    static ReadAs DefaultReader(FieldType type);

private:
    ListField(QString name, FieldType type, int size = 0) : m_name(std::move(name)), m_type(type), m_size(size) {}
    QString m_name;
    FieldType m_type = FieldType::Text;
    int m_size = 0;
    QString m_title;
    int m_column = -1;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    int m_width = 0;
    QString m_key;
    ReadAs m_readAs = ReadAs::Text;
    std::function<QString(const QString&)> m_transform;
    std::function<QString(const RowView&)> m_display;
    QString m_calculated;
};

class ListFields {
public:
    ListFields() = default;
    // Checks the declaration; raises ListDeclarationError when it contradicts itself.
    ListFields(std::initializer_list<ListField> fields);
    explicit ListFields(QList<ListField> fields);

    // Keys read in this order instead of the declaration's (field names; every keyed field once).
    ListFields& keyOrder(const QStringList& fieldNames);
    // Conversions and derived fields on the values just read (after the keys and transforms).
    ListFields& derive(std::function<void(RowBuffer& row)> step) { m_derive = std::move(step); return *this; }

    const QList<ListField>& fields() const { return m_fields; }
    int count() const { return int(m_fields.size()); }
    // Position of a field in the table (declaration order); raises ListDeclarationError for an
    // unknown name, so a derive step with a typo fails when the screen is made.
    int index(const QString& name) const;
    bool contains(const QString& name) const;
    const ListField& field(const QString& name) const { return m_fields.at(index(name)); }

    QList<FieldDef> tableFields() const;
    QList<ColumnDef> columns() const;
    RowReader reader() const;

private:
    void check() const;
    QList<ListField> m_fields;
    QStringList m_keyOrder;
    std::function<void(RowBuffer& row)> m_derive;
};

// A transform for text fields: every blank removed.
QString RemoveBlanks(const QString& text);
