// The user accounts against the scripted server: the list, the two refusals before a delete,
// the validation of both dialogs and what they send.
#include "OrganisationsFixture.h"
#include "ListGrid.h"
#include "UserDialog.h"
#include "untAddUser.h"
#include "untAllUsers.h"
#include "untEditUser.h"
#include "untOrganisationSelect.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// One account as the server sends it; every account gets unit id o1 whatever organ name is passed,
// and LoginCount arrives as a string.
QJsonObject User(const char* id, const char* name, const char* password, bool active, const char* organ)
{
    return QJsonObject{{"UserID", id},          {"UserName", name},         {"Password", password},
                       {"OrganisationID", "o1"}, {"Activated", active},      {"CreateDate", "1403/01/05"},
                       {"CreateTime", "10:00"},  {"LastLoginDate", "1403/02/01"}, {"LastLoginTime", "08:30"},
                       {"LoginCount", "12"},     {"OrganName", organ}};
}

// Four accounts: the main administrator, the one the delete test treats as one's own, an inactive
// one and an active one.
QJsonArray Users()
{
    // The server's order, which the list keeps: it does not sort.
    return {User("BC56F01A-D7E2-49B1-BA35-255A56D3E9D9", "admin01", "nemora01", true, "Main"),
            User("me-0001", "myself", "secret99", true, "Main"), User("u-3", "zeta01", "pass1234", false, "North"),
            User("u-2", "alpha01", "pass5678", true, "North")};
}

}  // namespace

// The cases pin the order of checks: the unit first, failing on an empty id or an empty name, then
// the name length, then the password length. The third case also has a one-character password, yet
// gets the name's message. The message and the widget to focus come back together, and both are
// empty when every check passes. Six characters pass and five fail, and blanks count toward the
// length.
TEST(UserValidation, FirstBrokenRuleInTheDialogsOrder)
{
    const struct {
        const char* what;
        QString id, organ, name, password;
        QString message, focus;
    } cases[] = {
        {"no unit id", "", "North", "abcdef", "123456", "بهره بردار انتخاب نشده است", "edtOrganName"},
        {"no unit name", "o1", "", "abcdef", "123456", "بهره بردار انتخاب نشده است", "edtOrganName"},
        {"five characters of name", "o1", "North", "abcde", "1", "طول نام کاربری میبایست بیش از 6 حرف باشد", "edtUserName"},
        {"five characters of password", "o1", "North", "abcdef", "12345", "طول رمز ورود میبایست بیش از 6 حرف باشد", "edtPassword"},
        {"six of each pass, blanks and all", "o1", "North", "ab cd ", "  3456", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UserValidation v = CheckUserInput(c.id, c.organ, c.name, c.password);
        EXPECT_EQ(v.message, c.message);
        EXPECT_EQ(v.focus, c.focus);
    }
}

// Each test opens a fresh list window over the four accounts of Users().
class AllUsersTest : public OrganisationsFixture {
protected:
    void open()
    {
        // The reply is queued before the window is built because its first load, fired by tmrLoad,
        // sends GET /ws/get_all_users.
        m_server.enqueueEnvelope("1", QString(), Json(Users()));
        m_dialog = std::make_unique<TfrmAllUsers>();
        waitForFirstLoad(*m_dialog);
    }
    // Selects through the list by UserName; Edit and Delete act on the row this makes current.
    void select(const char* name) { ASSERT_TRUE(m_dialog->list()->locate(QStringLiteral("UserName"), QString::fromLatin1(name))); }
    ListGrid* grd() { return m_dialog->findChild<ListGrid*>("grd"); }

    std::unique_ptr<TfrmAllUsers> m_dialog;
};

TEST_F(AllUsersTest, ListsTheAccountsInTheServersOrderWithPasswordsMasked)
{
    open();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("کاربران"));
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_EQ(m_server.requests()[0].verb, "GET");
    EXPECT_EQ(m_server.requests()[0].path, "/ws/get_all_users");
    const QStringList titles{"واحد بهره برداری", "نام کاربری", "رمز ورود",        "فعال",           "تاریخ ایجاد",
                             "ساعت ایجاد",       "تعداد ورود", "تاریخ آخرین ورود", "ساعت آخرین ورود"};
    ASSERT_EQ(grd()->model()->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grd()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]) << c;
    QStringList names;
    // Column 1 holds the user name; the server's order is kept, so zeta01 comes before alpha01.
    for (int r = 0; r < grd()->rowCount(); ++r)
        names.append(grd()->cellText(r, 1));
    EXPECT_EQ(names, (QStringList{"admin01", "myself", "zeta01", "alpha01"}));
    // Row 2, column 6 is zeta01's login count, shown as sent.
    EXPECT_EQ(grd()->cellText(2, 6), "12");

    // Masked for anyone passing by; shown while the eye is held.
    EXPECT_EQ(grd()->cellText(0, 2), QStringLiteral("••••••"));
    // pressed and released are emitted directly as signals, so no mouse or window focus is needed.
    auto* eye = control<QToolButton>(m_dialog.get(), "btnShowPasswords");
    eye->pressed();
    EXPECT_EQ(grd()->cellText(0, 2), "nemora01");
    eye->released();
    EXPECT_EQ(grd()->cellText(0, 2), QStringLiteral("••••••"));

    // A title click does not sort.
    grd()->markColumn(1, false);
    // After markColumn on the name column, the first row is unchanged.
    EXPECT_EQ(grd()->cellText(0, 1), "admin01");

    for (const char* name : {"btnRefresh", "btAdd", "btnEdit", "btnDelete"})
        EXPECT_NE(m_dialog->findChild<QAbstractButton*>(name), nullptr) << name;
    EXPECT_EQ(control<QAbstractButton>(m_dialog.get(), "btnRefresh")->text(), QStringLiteral("به روز رسانی"));
    EXPECT_EQ(control<QAbstractButton>(m_dialog.get(), "btAdd")->text(), QStringLiteral("کاربر جدید"));
}

// Both guarded accounts are refused before any confirmation and send nothing; a declined
// confirmation sends nothing either; only a confirmed delete sends the request and then reloads.
TEST_F(AllUsersTest, DeleteRefusesTheMainAndOwnAccountsBeforeAsking)
{
    const struct {
        const char* what;
        const char* user;
        int answer;
        QStringList boxes;
        QStringList paths;
    } cases[] = {
        {"the main account", "admin01", mrYes, {"کاربر اصلی برنامه قابل حذف نمی باشد"}, {}},
        {"one's own account", "myself", mrYes, {"امکان حذف کردن اطلاعات کاربری فعلی وجود ندارد"}, {}},
        {"declined", "zeta01", mrNo, {"آیا برای حذف این کاربر اطمینان دارید؟"}, {}},
        {"deleted and reloaded", "zeta01", mrYes, {"آیا برای حذف این کاربر اطمینان دارید؟"}, {"/ws/delete_user", "/ws/get_all_users"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing before open and again after it leaves paths() and body() with only what the
        // delete sends.
        m_server.clear();
        open();
        select(c.user);
        m_server.clear();
        // Two replies queued: the delete's acknowledgement and the reload; the refused and
        // declined cases leave them unused.
        m_server.enqueueEnvelope("1", QString());
        m_server.enqueueEnvelope("1", QString(), Json(Users()));
        BoxRecorder boxes(c.answer);
        control<QPushButton>(m_dialog.get(), "btnDelete")->click();
        QStringList texts;
        for (const MessageBoxRequest& box : boxes.boxes)
            texts.append(box.text);
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(paths(), c.paths);
        // body(0) is the delete request, which carries zeta01's id u-3 as user_id.
        if (!c.paths.isEmpty())
            EXPECT_EQ(body(0), (QJsonObject{{"user_id", "u-3"}}));
    }
}

// An envelope with "0" refuses the delete: its message is the second box, captioned as an error,
// after the confirmation, and the list still reloads.
TEST_F(AllUsersTest, ARefusedDeleteSaysWhy)
{
    open();
    select("alpha01");
    m_server.clear();
    m_server.enqueueEnvelope("0", QStringLiteral("the account is in use"));
    m_server.enqueueEnvelope("1", QString(), Json(Users()));
    BoxRecorder boxes(mrYes);
    control<QPushButton>(m_dialog.get(), "btnDelete")->click();
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[1].caption, QStringLiteral("خطا"));
    EXPECT_EQ(boxes.boxes[1].text, "the account is in use");
    EXPECT_EQ(paths(), (QStringList{"/ws/delete_user", "/ws/get_all_users"}));
}

TEST_F(AllUsersTest, EditingSendsTheStateAndACancelledUnitChoiceIsRefused)
{
    open();
    select("alpha01");
    m_server.clear();
    m_server.enqueueEnvelope("1", QString());
    m_server.enqueueEnvelope("1", QString(), Json(Users()));
    // mrOk answers the boxes shown; none of this test's boxes is a question.
    BoxRecorder boxes(mrOk);
    ModalAnswerer<TfrmEditUser> answer([&](TfrmEditUser* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("تعریف کاربر جدید"));
        auto* password = dialog->findChild<QLineEdit*>("edtPassword");
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edtUserName")->text(), "alpha01");
        EXPECT_EQ(password->text(), "pass5678");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        auto* eye = dialog->findChild<QToolButton*>("btnShowPassword");
        eye->pressed();
        EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
        eye->released();
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edtOrganName")->text(), "North");
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("rbActive")->isChecked());

        // Cancelling the unit choice empties the unit, so the save is refused.
        {
            // Replaced for this block only: an empty OrganisationChoice is what the picker yields
            // on cancel, and it clears edtOrganName.
            ScopedSeam none(OrganisationSelectorSeam(), [](QWidget*) { return OrganisationChoice{}; });
            dialog->findChild<QToolButton*>("btnReception")->click();
        }
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edtOrganName")->text(), "");
        dialog->findChild<QPushButton*>("btnOK")->click();
        // A refused save keeps the dialog open, sends nothing and puts focus on the unit field.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QLineEdit*>("edtOrganName"));

        // This seam lasts to the end of the callback and supplies unit o9 in place of the
        // account's o1.
        ScopedSeam south(OrganisationSelectorSeam(), [](QWidget*) { return OrganisationChoice{"o9", "0102", "South"}; });
        dialog->findChild<QToolButton*>("btnReception")->click();
        dialog->findChild<QRadioButton*>("rbDeActive")->click();
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    control<QPushButton>(m_dialog.get(), "btnEdit")->click();
    ASSERT_TRUE(answer.done());
    ASSERT_EQ(paths(), (QStringList{"/ws/edit_user", "/ws/get_all_users"}));
    // QJsonObject comparison ignores key order, so the keys of the text as sent are checked
    // separately for their order.
    EXPECT_EQ(JsonBody::fromJsonText(m_server.requests()[0].body)->keys(),
              (QStringList{"user_name", "password", "organisation_id", "activated", "user_id"}));
    // The password goes back unchanged, along with the newly picked unit and the cleared active
    // flag.
    EXPECT_EQ(body(0), (QJsonObject{{"user_name", "alpha01"}, {"password", "pass5678"}, {"organisation_id", "o9"},
                                    {"activated", false}, {"user_id", "u-2"}}));
    QStringList texts;
    for (const MessageBoxRequest& box : boxes.boxes)
        texts.append(box.text);
    EXPECT_EQ(texts, (QStringList{"بهره بردار انتخاب نشده است", "تغییرات با موفقیت ثبت شد"}));
}

// The first send is refused by the server and the second is accepted.
TEST_F(OrganisationsFixture, ANewUserIsSentOnceValidAndTheDialogStaysOpenWhenTheServerRefuses)
{
    m_server.enqueueEnvelope("0", QStringLiteral("the name is taken"));
    m_server.enqueueEnvelope("1", QString());
    BoxRecorder boxes(mrOk);
    // Every click on btnReception gets unit o1 without a picker window.
    ScopedSeam unit(OrganisationSelectorSeam(), [](QWidget*) { return OrganisationChoice{"o1", "01", "Main"}; });
    TfrmAddUser dialog;
    dialog.show();
    // The dialog must be the active window for focusWidget to report where validation put focus.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>("edtUserName");
    auto* password = dialog.findChild<QLineEdit*>("edtPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);   // typed by the administrator, shown as typed
    name->setText("newbie");
    password->setText("12345");
    dialog.findChild<QToolButton*>("btnReception")->click();
    // A five-character password fails the local check: nothing is sent and focus goes to the
    // password.
    dialog.btnOKClick();
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), password);
    password->setText("123456");
    // The server refuses with "0": its message is shown and the dialog stays open with the typed
    // fields kept.
    dialog.btnOKClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(name->text(), "newbie");
    // The identical second send is accepted and the dialog closes as accepted.
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The refused request and the accepted one go to the same path.
    ASSERT_EQ(paths(), (QStringList{"/ws/set_new_user", "/ws/set_new_user"}));
    EXPECT_EQ(JsonBody::fromJsonText(m_server.requests()[1].body)->keys(), (QStringList{"user_name", "password", "organisation_id"}));
    EXPECT_EQ(body(1), (QJsonObject{{"user_name", "newbie"}, {"password", "123456"}, {"organisation_id", "o1"}}));
    QStringList texts;
    for (const MessageBoxRequest& box : boxes.boxes)
        texts.append(box.text);
    // In order: the local length check, the server's refusal text, then the success box.
    EXPECT_EQ(texts, (QStringList{"طول رمز ورود میبایست بیش از 6 حرف باشد", "the name is taken", "کاربر جدید با موفقیت ثبت شد"}));
}
