// The codes of new sub-units: the next counter under a parent, and the refusal once no code is
// left that is new, ordered after its siblings and not the beginning of another unit's code.
#include "OrganisationCodes.h"

#include <gtest/gtest.h>

namespace {

QStringList Range(const QString& parent, int from, int to)
{
    QStringList codes;
    for (int i = from; i <= to; ++i)
        codes.append(parent + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return codes;
}

}  // namespace

TEST(IncrementCode, NextCounterOrNoneWhenExhausted)
{
    const struct {
        const char* code;
        const char* next;   // nullptr: none
    } cases[] = {
        {"05", "06"},         {"01", "02"},       {"98", "99"},   {"99", nullptr},
        {"010105", "010106"}, {"0109", "0110"},   {"0199", nullptr},
        {"01005", "01006"},   {"1", nullptr},     {"001", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<QString> next = IncrementCode(QString::fromLatin1(c.code));
        if (c.next)
            EXPECT_EQ(next.value_or("<none>"), QString::fromLatin1(c.next));
        else
            EXPECT_FALSE(next.has_value()) << next->toStdString();
    }
}

TEST(NextChildCode, ProposesTheCodeAfterTheGreatestChild)
{
    const struct {
        const char* what;
        QStringList codes;   // in code order
        const char* parent;
        const char* expected;   // nullptr: refused
    } cases[] = {
        {"children 0101 to 0104", QStringList{"01"} + Range("01", 1, 4), "01", "0105"},
        {"a leaf gets its first child", {"01", "0101", "0102", "0103"}, "0103", "010301"},
        {"gaps are not filled", {"01", "0101", "0109"}, "01", "0110"},
        {"grandchildren and other units are not children", {"01", "0101", "010101", "010199", "02", "0299"}, "01", "0102"},
        {"a three-digit counter counts as a child", {"01", "0101", "01005"}, "01", "01006"},
        {"an empty tree gets the main unit", {}, "", "01"},
        {"prefixes match in any letter case", {"X0102030", "x010203001"}, "X0102030", "x010203002"},
        {"the counter is exhausted", QStringList{"01"} + Range("01", 1, 99), "01", nullptr},
        {"the last child ends in 99 after a gap", {"01", "0101", "0199"}, "01", nullptr},
        {"a one-character parent's three-character child", {"0", "001"}, "0", nullptr},
        // 010201 hangs under no 0102: giving 0102 to a new unit would take it into its subtree.
        {"a code another unit's code begins with", {"01", "0101", "010201"}, "01", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> code = NextChildCode(c.codes, QString::fromLatin1(c.parent));
        if (c.expected)
            EXPECT_EQ(code.value_or("<none>"), QString::fromLatin1(c.expected));
        else
            EXPECT_FALSE(code.has_value()) << code->toStdString();
    }
}
