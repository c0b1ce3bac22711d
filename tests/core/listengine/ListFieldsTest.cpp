// The one declaration of a list screen's fields: what is derived from it, and the declarations
// that contradict themselves.
#include "ListFields.h"
#include "untDm.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(ListFields, TableColumnsAndReaderFollowFromOneDeclaration)
{
    ListFields fields{{
        ListField::Text("Serial", 15).title("Serial").column(1).key("SerialNumber"),
        ListField::Text("Valve", 10).key("SolenoidValve").transform(RemoveBlanks),
        ListField::Integer("Went").title("Went").column(0, Qt::AlignLeft, 90).key("WentVolume"),
        ListField::Float("Went2").title("Went m3").column(2),
        ListField::Text("Count", 20).key("DataReceiveCount", ReadAs::Integer),
    }};
    // The derive step captures field indexes looked up once, at declaration. Went2 has no key, so
    // it gets its value only from this step: WentVolume 1500 read into Went becomes 1500 / 1000.0
    // = 1.5 in Went2.
    fields.derive([went = fields.index("Went"), went2 = fields.index("Went2")](RowBuffer& row) {
        row.setReal(went2, row.integer(went) / 1000.0);
    });

    const QList<FieldDef> table = fields.tableFields();
    // Every declared field becomes a table field, in declaration order, whether or not it has a
    // key or a column. Went2 is fourth, so it sits at index 3, typed Float by ListField::Float.
    ASSERT_EQ(table.size(), 5);
    EXPECT_EQ(table[3].name, "Went2");
    EXPECT_EQ(table[3].type, FieldType::Float);

    const QList<ColumnDef> columns = fields.columns();
    // Only the three fields that call column() show up here, sorted by column index rather than by
    // declaration. Went, declared third but at column 0, comes first.
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].field, "Went");
    EXPECT_EQ(columns[0].width, 90);
    EXPECT_EQ(columns[1].field, "Serial");
    EXPECT_EQ(columns[2].title, "Went m3");

    ListTable vt(table);
    const QJsonArray rows{QJsonObject{{"SerialNumber", "000000000000042"}, {"SolenoidValve", " 5 5 "},
                                      {"WentVolume", 1500}, {"DataReceiveCount", 7}}};
    // loadRows returns how many rows it read: one here.
    ASSERT_EQ(vt.loadRows(rows, fields.reader()), 1);
    vt.forEachRow(false, -1, [](const RowView& row) {
        // RemoveBlanks turns " 5 5 " into "55". Count is a Text field read with ReadAs::Integer,
        // so the JSON number 7 lands as the text "7".
        EXPECT_EQ(row.text(QStringLiteral("Valve")), "55");
        EXPECT_DOUBLE_EQ(row.real(QStringLiteral("Went2")), 1.5);
        EXPECT_EQ(row.text(QStringLiteral("Count")), "7");
    });

    // Keys are required and read in the declared order: the first missing one is named.
    try {
        vt.loadRows(QJsonArray{QJsonObject{{"WentVolume", 1}}}, fields.reader());
        FAIL() << "a row without its keys was read";
    } catch (const JsonFieldError& e) {
        // The error names the JSON key, SerialNumber, not the field name Serial.
        EXPECT_NE(std::string(e.what()).find("SerialNumber"), std::string::npos) << e.what();
    }
    // keyOrder changes the order in which keys are read. After it, Went's key WentVolume is
    // checked first, so a row holding only SerialNumber fails on WentVolume.
    fields.keyOrder({"Went", "Serial", "Valve", "Count"});
    try {
        vt.loadRows(QJsonArray{QJsonObject{{"SerialNumber", "x"}}}, fields.reader());
        FAIL() << "a row without its keys was read";
    } catch (const JsonFieldError& e) {
        EXPECT_NE(std::string(e.what()).find("WentVolume"), std::string::npos) << e.what();
    }
}

TEST(ListFields, ADeclarationThatContradictsItselfIsRefused)
{
    // Each declaration must throw ListDeclarationError, either while the ListFields is built or in
    // the keyOrder or index call that follows. The first case shows that names differing only in
    // letter case count as the same name. The other cases show these rules: columns must run
    // without gaps or repeats, a transform needs a key and a text field, and a key order must list
    // every keyed field and only keyed fields.
    const struct {
        const char* what;
        std::function<void()> declare;
    } cases[] = {
        {"a name twice", [] { ListFields{{ListField::Text("A").key("a"), ListField::Integer("a").key("b")}}; }},
        {"a gap in the columns", [] { ListFields{{ListField::Text("A").column(0), ListField::Text("B").column(2)}}; }},
        {"a column twice", [] { ListFields{{ListField::Text("A").column(1), ListField::Text("B").column(1)}}; }},
        {"a transform without a key", [] { ListFields{{ListField::Text("A").transform(RemoveBlanks)}}; }},
        {"a transform of a number", [] { ListFields{{ListField::Integer("A").key("a").transform(RemoveBlanks)}}; }},
        {"a key order naming a field without a key",
         [] { ListFields{{ListField::Text("A").key("a"), ListField::Text("B")}}.keyOrder({"A", "B"}); }},
        {"a key order leaving a key out",
         [] { ListFields{{ListField::Text("A").key("a"), ListField::Text("B").key("b")}}.keyOrder({"B"}); }},
        {"a derive step naming an unknown field", [] { ListFields{{ListField::Text("A")}}.index("Missing"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The trace names the failing case, because every case throws the same exception type.
        EXPECT_THROW(c.declare(), ListDeclarationError);
    }
}
