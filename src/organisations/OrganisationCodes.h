#pragma once
// The hierarchical codes of the operating units: "01" is the main unit, and a sub-unit's code is
// its parent's code followed by a two-digit counter (a three-digit one is also read as a child),
// so every unit's code begins with the codes of all its ancestors.

#include <QString>
#include <QStringList>
#include <optional>

// The code after `code` in its counter: "05" -> "06", "010105" -> "010106", "0109" -> "0110".
// None when the counter is exhausted ("..99") or the code has 1 or 3 characters: no code is
// then both new and ordered after its siblings.
std::optional<QString> IncrementCode(const QString& code);

// The code for a new sub-unit of the unit coded `parentCode`, given every unit's code in code
// order: the parent's code + "01" for its first child, else the increment of the child whose
// counter (its last 8 characters read as a number) is greatest. Children are the codes that
// begin with the parent's code (any letter case) and are 2 or 3 characters longer. None when
// the counter is exhausted, or when the code found would repeat a code or be the beginning of
// another unit's code.
std::optional<QString> NextChildCode(const QStringList& codesInOrder, const QString& parentCode);
