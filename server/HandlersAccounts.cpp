// User accounts, login and the tree of operating units.

#include "Dates.h"
#include "Handlers.h"
#include "ServerTexts.h"

namespace nemora::handlers {

namespace {

// Returns the text without leading and trailing spaces, tabs, carriage returns and line feeds. An
// empty or all-whitespace input gives an empty string, which the callers then refuse as an empty
// name.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // When a first non-blank character exists, a last one exists too and is at or after it, so the
    // length is at least 1; for "  ab " first is 2 and last is 3, giving "ab".
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// "0102%" as the tree screen sends it, or a plain code: the code without the wildcard.
std::string unitCode(const Request& req)
{
    std::string code = req.text("organ_code");
    // Only one trailing wildcard is stripped: "0102%" becomes "0102", while a lone "%" becomes
    // empty and is refused below.
    if (!code.empty() && code.back() == '%')
        code.pop_back();
    if (code.empty())
        throw Refusal(ServerTexts::kOrganCodeEmpty);
    return code;
}

// One row of the organisations table. parentId is empty only for the unit without a parent, which
// the handlers below treat as the main unit.
struct Unit {
    std::string id;
    std::string parentId;
    std::string name;
    std::string code;
};

// An unknown id gives nullopt rather than a refusal, so each caller chooses its own message.
std::optional<Unit> unitById(Connection& db, const std::string& id)
{
    auto q = db.prepare("SELECT id, parent_id, name, code FROM organisations WHERE id = ?");
    q.bindAll(id);
    if (!q.step())
        return std::nullopt;
    return Unit{q.text(0), q.text(1), q.text(2), q.text(3)};
}

// The same lookup by code. set_new_organisation also uses it to spot a code that is already in
// use.
std::optional<Unit> unitByCode(Connection& db, const std::string& code)
{
    auto q = db.prepare("SELECT id, parent_id, name, code FROM organisations WHERE code = ?");
    q.bindAll(code);
    if (!q.step())
        return std::nullopt;
    return Unit{q.text(0), q.text(1), q.text(2), q.text(3)};
}

// Drains the statement into rows with the keys the tree screen reads, keeping the statement's
// order. The query must select id, parent_id, name and code in that order, because the columns are
// read by index.
RowList unitRows(Statement& q)
{
    RowList rows;
    while (q.step())
        rows.push_back(Row{{"ID", q.text(0)}, {"ParentID", q.text(1)}, {"OrganName", q.text(2)}, {"Code", q.text(3)}});
    return rows;
}

// True when an account other than exceptId already has the name. An edit passes its own id so
// keeping its current name is not a clash; set_new_user passes an empty string.
bool nameTaken(Connection& db, const std::string& name, const std::string& exceptId)
{
    auto q = db.prepare("SELECT 1 FROM users WHERE user_name = ? AND id <> ?");
    q.bindAll(name, exceptId);
    return q.step();
}

// The rules of the account dialogs, in their order, repeated here because the server is the
// last line: a unit that exists, a name and a password of at least 6 characters, a unique name.
Unit validateAccount(Connection& db, const std::string& name, const std::string& password,
                     const std::string& organisationId, const std::string& exceptId)
{
    // The checks run in a fixed order and the first failure is the reply. For example, a request
    // with no unit and a short name gets only the unit message.
    if (organisationId.empty())
        throw Refusal(ServerTexts::kOrganNotChosen);
    const auto unit = unitById(db, organisationId);
    if (!unit)
        throw Refusal(ServerTexts::kOrganNotFound);
    if (characters(name) < 6)
        throw Refusal(ServerTexts::kUserNameShort);
    if (characters(password) < 6)
        throw Refusal(ServerTexts::kPasswordShort);
    // The uniqueness query runs last, so the database is asked only once the field checks have
    // passed.
    if (nameTaken(db, name, exceptId))
        throw Refusal(ServerTexts::kUserExists);
    // The unit is returned so edit_user can look at its parentId without a second lookup.
    return *unit;
}

}  // namespace

// Checks the name and password, refuses an inactive account, then counts the login and stamps its
// date and time. The reply is one row that also carries the user's unit.
Envelope user_login(const Request& req, Connection& db)
{
    const std::string name = req.text("user_name");
    const std::string password = req.text("password");
    if (name.empty())
        throw Refusal(ServerTexts::kLoginEmpty);

    // The read, the counter update and the reread all share one transaction, so the loginCount
    // sent back is the value this login wrote.
    Transaction tx(db);
    // The LEFT JOIN keeps an account whose unit row is gone, and COALESCE then gives an empty Code
    // and OrganName instead of nulls. COLLATE BINARY makes the name match byte for byte, case
    // included.
    auto q = db.prepare("SELECT u.id, u.user_name, u.password, u.activated, u.organisation_id,"
                        " COALESCE(o.code, ''), COALESCE(o.name, '')"
                        " FROM users u LEFT JOIN organisations o ON o.id = u.organisation_id"
                        " WHERE u.user_name = ? COLLATE BINARY");
    q.bindAll(name);
    // An unknown name and a wrong password get the same refusal, so the reply does not show which
    // of the two failed.
    if (!q.step() || q.text(2) != password)
        throw Refusal(ServerTexts::kLoginWrong);
    // The activation check comes after the password check, so only a caller with the right
    // password learns that the account is inactive.
    if (q.integer(3) == 0)
        throw Refusal(ServerTexts::kLoginInactive);
    const std::string id = q.text(0);
    // loginCount starts empty and is filled in after the counter update below.
    Row row{{"UserID", id}, {"UserName", q.text(1)}, {"loginCount", ""}, {"Code", q.text(5)},
            {"OrganName", q.text(6)}, {"OrganID", q.text(4)}};

    const QDateTime now = dates::now();
    // The increment is done in SQL on the stored value, not on a number read earlier in this
    // handler.
    db.prepare("UPDATE users SET login_count = login_count + 1, last_login_date = ?, last_login_time = ? WHERE id = ?")
        .bindAll(dates::solarText(now.date()), dates::timeText(now.time()), id)
        .run();
    // The counter is read back after the update, so an account that had 4 logins replies "5". The
    // value goes out as text.
    auto count = db.prepare("SELECT login_count FROM users WHERE id = ?");
    count.bindAll(id);
    count.step();
    row["loginCount"] = std::to_string(count.integer(0));
    tx.commit();
    return Envelope::ok(ServerTexts::kDone, Row::array({row}));
}

// Lists every account with its unit's name, ordered by unit code and then by name, so the accounts
// of one subtree sit together. An account without a unit sorts first, under an empty code.
Envelope get_all_users(const Request&, Connection& db)
{
    auto q = db.prepare("SELECT u.id, u.user_name, u.password, u.organisation_id, u.activated, u.create_date,"
                        " u.create_time, u.last_login_date, u.last_login_time, u.login_count, COALESCE(o.name, '')"
                        " FROM users u LEFT JOIN organisations o ON o.id = u.organisation_id"
                        " ORDER BY COALESCE(o.code, ''), u.user_name");
    RowList rows;
    while (q.step()) {
        rows.push_back(Row{{"UserID", q.text(0)}, {"UserName", q.text(1)}, {"Password", q.text(2)},
                           {"OrganisationID", q.text(3)}, {"Activated", q.integer(4) != 0},
                           {"CreateDate", q.text(5)}, {"CreateTime", q.text(6)}, {"LastLoginDate", q.text(7)},
                           {"LastLoginTime", q.text(8)}, {"LoginCount", std::to_string(q.integer(9))},
                           {"OrganName", q.text(10)}});
    }
    return listReply(std::move(rows), ServerTexts::kNoUsers);
}

Envelope delete_user(const Request& req, Connection& db)
{
    const std::string id = req.text("user_id");
    // The main account is refused by its id before any query runs.
    if (id == Server::kMainUserId)
        throw Refusal(ServerTexts::kMainUserDelete);
    Transaction tx(db);
    db.prepare("DELETE FROM users WHERE id = ?").bindAll(id).run();
    // The row count of the delete shows whether the id existed, so no separate lookup is needed.
    // An unknown id is refused before the commit.
    if (db.changes() == 0)
        throw Refusal(ServerTexts::kUserNotFound);
    tx.commit();
    return Envelope::ok(ServerTexts::kDone);
}

Envelope set_new_user(const Request& req, Connection& db)
{
    const std::string name = req.text("user_name");
    const std::string password = req.text("password");
    const std::string organisationId = req.text("organisation_id");
    Transaction tx(db);
    // Validation runs inside the transaction, so the name check and the insert see the same data.
    validateAccount(db, name, password, organisationId, "");
    const QDateTime now = dates::now();
    const std::string id = Store::newId();
    // A new account starts activated (the literal 1). Its creation date is stored as solar text
    // and its time as time text.
    db.prepare("INSERT INTO users (id, user_name, password, organisation_id, activated, create_date, create_time)"
               " VALUES (?, ?, ?, ?, 1, ?, ?)")
        .bindAll(id, name, password, organisationId, dates::solarText(now.date()), dates::timeText(now.time()))
        .run();
    tx.commit();
    return Envelope::ok(ServerTexts::kDone, Row::array({Row{{"UserID", id}, {"UserName", name}}}));
}

Envelope edit_user(const Request& req, Connection& db)
{
    const std::string name = req.text("user_name");
    const std::string password = req.text("password");
    const std::string organisationId = req.text("organisation_id");
    const bool activated = req.boolean("activated");
    const std::string id = req.text("user_id");
    Transaction tx(db);
    // The existence check runs first, so an unknown id gets kUserNotFound rather than a message
    // about its fields.
    auto exists = db.prepare("SELECT 1 FROM users WHERE id = ?");
    exists.bindAll(id);
    if (!exists.step())
        throw Refusal(ServerTexts::kUserNotFound);
    const Unit unit = validateAccount(db, name, password, organisationId, id);
    // The main account must stay activated and must stay in a unit that has no parent.
    // Deactivating it, or moving it into any child unit, is refused.
    if (id == Server::kMainUserId && (!activated || !unit.parentId.empty()))
        throw Refusal(ServerTexts::kMainUserKeep);
    // All four fields are overwritten, so the client must send the current values of the fields it
    // leaves unchanged.
    db.prepare("UPDATE users SET user_name = ?, password = ?, organisation_id = ?, activated = ? WHERE id = ?")
        .bindAll(name, password, organisationId, activated, id)
        .run();
    tx.commit();
    return Envelope::ok(ServerTexts::kDone);
}

Envelope get_all_organisation(const Request&, Connection& db)
{
    // A child's code starts with its parent's code, so ordering by code puts each subtree right
    // after its root, for example 01, 0101, 010101, 0102.
    auto q = db.prepare("SELECT id, parent_id, name, code FROM organisations ORDER BY code");
    return listReply(unitRows(q), ServerTexts::kNoUnits);
}

Envelope delete_organisation(const Request& req, Connection& db)
{
    // The code works as a prefix. Deleting "0102" covers every unit whose code starts with 0102,
    // that is, the whole subtree.
    const std::string code = unitCode(req);
    Transaction tx(db);
    const auto unit = unitByCode(db, code);
    if (!unit)
        throw Refusal(ServerTexts::kOrganNotFound);
    // The unit without a parent can never be deleted.
    if (unit->parentId.empty())
        throw Refusal(ServerTexts::kMainUnitDelete);
    // Meters and accounts of a deleted unit would belong to nobody, so they block the delete
    // here as well as in the tree screen's own checks.
    auto devices = db.prepare("SELECT 1 FROM devices d JOIN organisations o ON o.id = d.organisation_id"
                              " WHERE substr(o.code, 1, length(?1)) = ?1 LIMIT 1");
    // ?1 appears twice but is bound once. A meter in any unit of the subtree blocks the delete,
    // not only a meter in the chosen unit.
    devices.bindAll(code);
    if (devices.step())
        throw Refusal(ServerTexts::kOrganUsedByDevice);
    auto users = db.prepare("SELECT 1 FROM users u JOIN organisations o ON o.id = u.organisation_id"
                            " WHERE substr(o.code, 1, length(?1)) = ?1 LIMIT 1");
    users.bindAll(code);
    if (users.step())
        throw Refusal(ServerTexts::kOrganUsedByUser);
    // This runs only after both checks found nothing, and it removes the unit and all its
    // descendants in one statement.
    db.prepare("DELETE FROM organisations WHERE substr(code, 1, length(?1)) = ?1").bindAll(code).run();
    tx.commit();
    return Envelope::ok(ServerTexts::kDone);
}

Envelope used_in_device_from_organ(const Request& req, Connection& db)
{
    // This uses the same prefix test as delete_organisation, so it lists exactly the meters that
    // would block that delete, ordered by unit code and then serial.
    const std::string code = unitCode(req);
    auto q = db.prepare("SELECT d.serial, o.code FROM devices d JOIN organisations o ON o.id = d.organisation_id"
                        " WHERE substr(o.code, 1, length(?1)) = ?1 ORDER BY o.code, d.serial");
    q.bindAll(code);
    RowList rows;
    while (q.step())
        rows.push_back(Row{{"SerialNumber", q.text(0)}, {"OrganCode", q.text(1)}});
    return listReply(std::move(rows), ServerTexts::kNotUsed);
}

Envelope used_in_user_from_organ(const Request& req, Connection& db)
{
    // This is the account counterpart of the meter list above. Its rows are exactly the accounts
    // that block a delete of this code.
    const std::string code = unitCode(req);
    auto q = db.prepare("SELECT u.user_name, u.id, o.code FROM users u JOIN organisations o ON o.id = u.organisation_id"
                        " WHERE substr(o.code, 1, length(?1)) = ?1 ORDER BY o.code, u.user_name");
    q.bindAll(code);
    RowList rows;
    while (q.step())
        rows.push_back(Row{{"UserName", q.text(0)}, {"UserID", q.text(1)}, {"OrganCode", q.text(2)}});
    return listReply(std::move(rows), ServerTexts::kNotUsed);
}

Envelope set_new_organisation(const Request& req, Connection& db)
{
    const std::string parentId = req.text("parent_id");
    const std::string code = req.text("code");
    // The name is trimmed before the emptiness check, so a name of only spaces counts as empty.
    // The code is not trimmed.
    const std::string name = trimmed(req.text("organ_name"));
    if (code.empty())
        throw Refusal(ServerTexts::kOrganCodeEmpty);
    if (name.empty())
        throw Refusal(ServerTexts::kOrganNameEmpty);

    Transaction tx(db);
    // With no parent, a unit is accepted only while the table is empty, and it must carry the code
    // "01".
    if (parentId.empty()) {
        // Only the main unit stands without a parent, and the administrator is recognised by its code.
        auto any = db.prepare("SELECT 1 FROM organisations LIMIT 1");
        if (any.step())
            throw Refusal(ServerTexts::kRootExists);
        if (code != "01")
            throw Refusal(ServerTexts::kCodeInvalid);
    } else {
        const auto parent = unitById(db, parentId);
        if (!parent)
            throw Refusal(ServerTexts::kParentNotFound);
        // extra is the number of digits the child adds to its parent's code. Under parent "0102",
        // "010203" (extra 2) and "0102034" (extra 3) pass, "01021" (extra 1) is refused, and
        // "0103" fails the prefix test. When the code is shorter than the parent's, the unsigned
        // difference wraps, but the size comparison refuses that case.
        const size_t extra = code.size() - parent->code.size();
        if (!dates::allDigits(code) || code.size() <= parent->code.size() || code.compare(0, parent->code.size(), parent->code) != 0
            || (extra != 2 && extra != 3))
            throw Refusal(ServerTexts::kCodeInvalid);
        // An exact duplicate gets its own message before the wider overlap test.
        if (unitByCode(db, code))
            throw Refusal(ServerTexts::kCodeExists);
        // Every filter reads a code as the prefix of its unit's subtree; a code that begins
        // with a non-ancestor's code, or that another code begins with, would mix two subtrees.
        auto overlap = db.prepare("SELECT 1 FROM organisations WHERE (length(code) > ?2 AND substr(?1, 1, length(code)) = code)"
                                  " OR substr(code, 1, length(?1)) = ?1 LIMIT 1");
        // ?2 is the parent's code length, bound as an integer so the SQL compares it with
        // length(code) as a number.
        overlap.bindAll(code, static_cast<int64_t>(parent->code.size()));
        if (overlap.step())
            throw Refusal(ServerTexts::kCodeOverlaps);
    }
    const std::string id = Store::newId();
    // parentId is stored as sent, which is empty for the main unit.
    db.prepare("INSERT INTO organisations (id, parent_id, name, code) VALUES (?, ?, ?, ?)")
        .bindAll(id, parentId, name, code)
        .run();
    tx.commit();
    return Envelope::ok(ServerTexts::kDone,
                        Row::array({Row{{"ID", id}, {"ParentID", parentId}, {"OrganName", name}, {"Code", code}}}));
}

Envelope edit_organisation(const Request& req, Connection& db)
{
    const std::string id = req.text("organ_id");
    const std::string parentId = req.text("parent_id");
    const std::string code = req.text("code");
    const std::string name = trimmed(req.text("organ_name"));
    Transaction tx(db);
    const auto unit = unitById(db, id);
    if (!unit)
        throw Refusal(ServerTexts::kOrganNotFound);
    // Only the name may change. The parent and the code must be sent exactly as stored, because
    // every subtree filter relies on the code.
    if (unit->parentId != parentId || unit->code != code)
        throw Refusal(ServerTexts::kCodeChange);
    if (name.empty())
        throw Refusal(ServerTexts::kOrganNameEmpty);
    // The name is the only column written. The existence check and the code check above have both
    // passed by this point.
    db.prepare("UPDATE organisations SET name = ? WHERE id = ?").bindAll(name, id).run();
    tx.commit();
    return Envelope::ok(ServerTexts::kDone);
}

Envelope get_organisation_by_user(const Request& req, Connection& db)
{
    // The user's unit code is used as a prefix, so the list holds that unit and every unit below
    // it.
    const UserScope scope = requireUserScope(db, req.text("user_id"));
    auto q = db.prepare("SELECT id, parent_id, name, code FROM organisations"
                        " WHERE substr(code, 1, length(?1)) = ?1 ORDER BY code");
    q.bindAll(scope.code);
    return listReply(unitRows(q), ServerTexts::kNoUnits);
}

}  // namespace nemora::handlers
