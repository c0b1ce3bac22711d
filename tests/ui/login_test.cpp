// The login dialog against the scripted server: the request, the user taken from the reply, a
// refused login, and the remembered login across two shows.
#include "UiTestSupport.h"
#include "ScriptedHttpServer.h"
#include "untDm.h"
#include "NemoraApplication.h"
#include "untLogin.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace txt {
// texts:TESTLOGIN begin
const QString ErrorCaption = QStringLiteral("خطا");
// These non-Latin texts serve as a user name and a password, to show that the remembered login
// survives the store and comes back letter for letter.
const QString PersianUser = QStringLiteral("کاربر");
const QString PersianPassword = QStringLiteral("رمز ورود");
// A failed store write must produce a box whose text opens with this sentence, then "\r\n", then a
// reason that names the store's path.
const QString NotRemembered = QStringLiteral("ورود انجام شد ولی نام کاربری و رمز ورود در سیستم ذخیره نشد");
// texts:TESTLOGIN end
}  // namespace txt

namespace {
// Builds the reply body of a login as a compact JSON array with one row; loginCount is always "5",
// and the organ fields come from the id, so id "3" gives OrganName "Unit 3" and OrganID "organ-3".
QByteArray userRow(const QString& id, const QString& name, const QString& code)
{
    const QJsonObject row{{"UserID", id},           {"UserName", name},      {"loginCount", "5"},
                          {"Code", code},           {"OrganName", "Unit " + id}, {"OrganID", "organ-" + id}};
    return QJsonDocument(QJsonArray{row}).toJson(QJsonDocument::Compact);
}

// A recognisable earlier user with IsAdmin set to true, so a test can tell a login that wrote
// nothing from one that replaced CurrentUser.
TCurrentUser sentinelUser()
{
    TCurrentUser user;
    user.UserID = QStringLiteral("previous");
    user.UserName = QStringLiteral("previous user");
    user.Code = QStringLiteral("01");
    user.IsAdmin = true;
    return user;
}

// Each test gets its own scripted server, parameter store and recorder of message boxes, built in
// declaration order before SetUp runs.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data module must point at the scripted server before a dialog exists, so that each
        // login request gets the reply the test enqueued.
        CreateDm().setBaseAddress(server.baseUrl());
        // Every test starts from the same known user, because several tests assert that this user
        // is left unchanged.
        CurrentUser = sentinelUser();
    }

    // A shown dialog, as the program shows it (the show restores the remembered login).
    std::unique_ptr<TfrmLogin> showDialog()
    {
        auto dialog = std::make_unique<TfrmLogin>();
        dialog->show();
        return dialog;
    }

    // Fills the three controls by object name; remember defaults to false, so a test that passes
    // nothing leaves the box unticked.
    static void type(TfrmLogin& dialog, const QString& user, const QString& password, bool remember = false)
    {
        control<QLineEdit>(&dialog, "edtUserName")->setText(user);
        control<QLineEdit>(&dialog, "edtPass")->setText(password);
        control<QCheckBox>(&dialog, "chkSaved")->setChecked(remember);
    }

    // A real mouse click sends the button's clicked signal, and the checks that follow read the
    // outcome right after the click returns.
    static void pressOk(TfrmLogin& dialog) { QTest::mouseClick(control<QPushButton>(&dialog, "btnOk"), Qt::LeftButton); }

    ScriptedHttpServer server;
    TempParamStore store;
    // Collects each message box as a request with caption, icon, text and buttons, and tests read
    // them from boxes.boxes.
    BoxRecorder boxes;
};
}  // namespace

TEST_F(LoginTest, TheFirstRowOfTheReplyIsTheUser)
{
    // loginCount as a JSON number: a server may send it so; it is still read as its text.
    server.enqueueEnvelope("1", "", R"([
        {"UserID":"7","UserName":"first","loginCount":12,"Code":"01","OrganName":"Head","OrganID":"g-7"},
        {"UserID":"8","UserName":"second","loginCount":"3","Code":"0102","OrganName":"Sub","OrganID":"g-8"}])");
    auto dialog = showDialog();
    QSignalSpy announced(dialog.get(), &TfrmLogin::currentUserChanged);
    type(*dialog, "first", "pw1");
    pressOk(*dialog);

    // A successful login closes the dialog as Accepted, sends currentUserChanged once and shows no
    // box.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(CurrentUser.UserID, "7");
    EXPECT_EQ(CurrentUser.UserName, "first");
    // The JSON number 12 comes back as the text "12".
    EXPECT_EQ(CurrentUser.loginCount, "12");
    EXPECT_EQ(CurrentUser.Code, "01");
    EXPECT_EQ(CurrentUser.OrganName, "Head");
    EXPECT_EQ(CurrentUser.OrganID, "g-7");
    EXPECT_TRUE(CurrentUser.IsAdmin);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

// Only the text "01" exactly gives an administrator: "1" and "001" fail although they have the
// same numeric value, "01 " fails because nothing is trimmed, and "0101" fails because no prefix
// match is made.
TEST_F(LoginTest, OnlyTheExactCode01IsAnAdministrator)
{
    const struct {
        const char* code;
        bool admin;
    } cases[] = {{"01", true}, {"1", false}, {"001", false}, {"01 ", false}, {"0101", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // One reply is enqueued for the one request sent by each new dialog.
        server.enqueueEnvelope("1", "", userRow("9", "u", c.code));
        auto dialog = showDialog();
        type(*dialog, "user", "pw");
        pressOk(*dialog);
        // The code is kept exactly as received, trailing space included.
        EXPECT_EQ(CurrentUser.Code, QString::fromLatin1(c.code));
        EXPECT_EQ(CurrentUser.IsAdmin, c.admin);
    }
}

// Covers both ways a login fails: a success flag of "0", and a flag of "1" with an empty row
// array; in both cases the server's message becomes the text of the error box.
TEST_F(LoginTest, ARefusedLoginKeepsTheDialogOpenAndWritesNothing)
{
    const struct {
        const char* name;
        const char* success;
        const char* message;
    } cases[] = {{"refused by the server", "0", "wrong password"}, {"accepted without a row", "1", "no such user"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box list is cleared so that the expected count of one applies to this case alone.
        boxes.boxes.clear();
        server.enqueueEnvelope(c.success, c.message, "[]");
        auto dialog = showDialog();
        QSignalSpy announced(dialog.get(), &TfrmLogin::currentUserChanged);
        // The box is ticked here, so the empty store shows that a failed login saves nothing even
        // when asked to.
        type(*dialog, "operator", "bad", true);
        pressOk(*dialog);

        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes.first().caption, txt::ErrorCaption);
        EXPECT_EQ(boxes.boxes.first().icon, miError);
        EXPECT_EQ(boxes.boxes.first().text, QString::fromLatin1(c.message));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // After a refusal the password box has focus, ready for a new try.
        EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QLineEdit*>("edtPass"));
        EXPECT_EQ(announced.count(), 0);
        EXPECT_EQ(CurrentUser.UserID, "previous");
        EXPECT_TRUE(CurrentUser.IsAdmin);
        EXPECT_TRUE(TempParamStore::load("Saved").isEmpty());
        EXPECT_TRUE(TempParamStore::load("UserName").isEmpty());
        EXPECT_TRUE(TempParamStore::load("Password").isEmpty());
    }
}

TEST_F(LoginTest, AMalformedRowLeavesThePreviousUserWhole)
{
    // The second row lacks "Code": reading it raises, and the error handler drops it.
    server.enqueueEnvelope("1", "", R"([
        {"UserID":"7","UserName":"first","loginCount":"1","Code":"02","OrganName":"A","OrganID":"g"},
        {"UserID":"8","UserName":"second","loginCount":"1","OrganName":"B","OrganID":"h"}])");
    auto dialog = showDialog();
    type(*dialog, "first", "pw1", true);
    pressOk(*dialog);

    // The first row is complete, yet none of it reaches CurrentUser, and the dialog stays open.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(CurrentUser.UserID, "previous");
    EXPECT_EQ(CurrentUser.UserName, "previous user");
    EXPECT_TRUE(CurrentUser.IsAdmin);
    // The box was ticked, but nothing is remembered after the failure.
    EXPECT_TRUE(TempParamStore::load("UserName").isEmpty());
}

// The store keeps the values in full; only when they are shown again are the two-letter ones
// ("ab", "pw") left out. In these cases the focus goes to edtPass exactly when the box is ticked
// and no password is shown.
TEST_F(LoginTest, TheRememberedLoginComesBackOnlyWhenAskedFor)
{
    const struct {
        const char* name;
        QString user, password;
        bool remember;
        QString shownUser, shownPassword;
        const char* focus;
    } cases[] = {
        {"remembered", "operator", "secret", true, "operator", "secret", "edtUserName"},
        {"Persian texts", txt::PersianUser, txt::PersianPassword, true, txt::PersianUser, txt::PersianPassword,
         "edtUserName"},
        {"user name too short", "ab", "secret", true, "", "secret", "edtUserName"},
        {"password too short", "operator", "pw", true, "operator", "", "edtPass"},
        {"both too short", "ab", "pw", true, "", "", "edtPass"},
        {"not asked for", "operator", "secret", false, "", "", "edtUserName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply's UserName is the typed user, so the stored and shown names can be compared
        // with it.
        server.enqueueEnvelope("1", "", userRow("3", c.user, "02"));
        {
            // The inner scope destroys the first dialog before the store is read and the next
            // dialog is shown.
            auto first = showDialog();
            type(*first, c.user, c.password, c.remember);
            pressOk(*first);
            ASSERT_EQ(first->result(), QDialog::Accepted);
        }
        // The flag is saved as the text "True" or "False" in both cases, so an unticked login
        // still writes "Saved".
        EXPECT_EQ(TempParamStore::load("Saved"), c.remember ? "True" : "False");
        EXPECT_EQ(TempParamStore::load("UserName"), c.remember ? c.user : QString());
        EXPECT_EQ(TempParamStore::load("Password"), c.remember ? c.password : QString());

        // Showing the dialog again reads the store back into the controls.
        auto next = showDialog();
        EXPECT_EQ(control<QCheckBox>(next.get(), "chkSaved")->isChecked(), c.remember);
        EXPECT_EQ(control<QLineEdit>(next.get(), "edtUserName")->text(), c.shownUser);
        EXPECT_EQ(control<QLineEdit>(next.get(), "edtPass")->text(), c.shownPassword);
        ASSERT_TRUE(next->focusWidget());
        EXPECT_EQ(next->focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }
}

// Unticking the box forgets what an earlier login remembered: nothing but "Saved" stays.
TEST_F(LoginTest, AnUntickedLoginLeavesNoUserNameOrPasswordInTheStore)
{
    // Ticked first and then unticked, so the second login has to remove the name and password that
    // the first one saved.
    for (bool remember : {true, false}) {
        server.enqueueEnvelope("1", "", userRow("3", "operator", "02"));
        auto dialog = showDialog();
        type(*dialog, "operator", "secret", remember);
        pressOk(*dialog);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_EQ(TempParamStore::load("Saved"), "False");
    EXPECT_TRUE(TempParamStore::load("UserName").isEmpty());
    EXPECT_TRUE(TempParamStore::load("Password").isEmpty());
    // Reads the raw file to show that no other entry remains.
    QFile file(ParamStoreLocation());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // trimmed drops the final newline, so split counts only the real lines.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2) << "the section and the one entry \"Saved\"";
    EXPECT_TRUE(boxes.boxes.isEmpty());

    auto next = showDialog();
    EXPECT_FALSE(control<QCheckBox>(next.get(), "chkSaved")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(next.get(), "edtUserName")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(next.get(), "edtPass")->text().isEmpty());
}

// A store that cannot be written costs only the remembering: the user is logged in and told why
// the login was not remembered.
TEST_F(LoginTest, AnUnwritableStoreStillLogsInAndSaysWhy)
{
    // Builds three store paths that cannot be written: a path whose parent is an ordinary file, a
    // path that is itself a folder, and a file inside a folder without write permission.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plainFile(dir.filePath("not-a-folder"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("store-is-a-folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("read-only"));
    // Read and execute only: the owner can enter the folder but cannot create params.ini in it.
    QFile::setPermissions(dir.filePath("read-only"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The read-only case is skipped when running as root.
    const bool rootIgnoresPermissions = ::geteuid() == 0;

    const struct {
        const char* name;
        QString store;
        bool remember;
    } cases[] = {
        {"folder is a file, ticked", dir.filePath("not-a-folder/params.ini"), true},
        {"folder is a file, unticked", dir.filePath("not-a-folder/params.ini"), false},
        {"the store is a folder", dir.filePath("store-is-a-folder"), true},
        {"read-only folder", dir.filePath("read-only/params.ini"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QString::fromLatin1(c.name) == "read-only folder" && rootIgnoresPermissions)
            continue;   // permissions do not stop the super-user
        boxes.boxes.clear();
        // Each case resets the user, because the previous case logged in as "5".
        CurrentUser = sentinelUser();
        // Redirects the parameter store to this case's broken path.
        SetParamStoreFile(c.store);
        server.enqueueEnvelope("1", "", userRow("5", "operator", "02"));
        auto dialog = showDialog();
        QSignalSpy announced(dialog.get(), &TfrmLogin::currentUserChanged);
        // The unticked case fails too, because "Saved" is written even then.
        type(*dialog, "operator", "secret", c.remember);
        pressOk(*dialog);

        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(CurrentUser.UserID, "5");
        ASSERT_EQ(boxes.boxes.size(), 1);
        const MessageBoxRequest& box = boxes.boxes.first();
        EXPECT_EQ(box.caption, txt::ErrorCaption);
        EXPECT_EQ(box.icon, miError);
        EXPECT_TRUE(box.text.startsWith(txt::NotRemembered + "\r\n")) << box.text.toStdString();
        // Both forms of the path are accepted, because the reason may use native or forward
        // separators.
        EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(dir.path())) || box.text.contains(dir.path()))
            << "the reason names the store: " << box.text.toStdString();
    }
    // Write permission is given back so that QTemporaryDir can remove its folder.
    QFile::setPermissions(dir.filePath("read-only"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(LoginTest, ADamagedRememberedValueLeavesItsBoxEmpty)
{
    // The store file as the program writes it, with a password whose stored form is not base64.
    QFile file(ParamStoreLocation());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Keys and values go through MaskParam, the form the program stores, so only the password
    // entry is damaged; the other two entries must still be restored.
    file.write(("[Params]\n" + MaskParam("Saved") + "=" + MaskParam("True") + "\n" + MaskParam("UserName") + "="
                + MaskParam("operator") + "\n" + MaskParam("Password") + "=%%%\n")
                   .toUtf8());
    file.close();
    auto dialog = showDialog();
    EXPECT_TRUE(control<QCheckBox>(dialog.get(), "chkSaved")->isChecked());
    EXPECT_EQ(control<QLineEdit>(dialog.get(), "edtUserName")->text(), "operator");
    EXPECT_TRUE(control<QLineEdit>(dialog.get(), "edtPass")->text().isEmpty());
    // The damaged value is dropped without any message.
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(LoginTest, NothingStoredStartsEmptyInTheUserNameBox)
{
    auto dialog = showDialog();
    EXPECT_FALSE(control<QCheckBox>(dialog.get(), "chkSaved")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(dialog.get(), "edtUserName")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(dialog.get(), "edtPass")->text().isEmpty());
    // With no store file, focus starts in the user name box.
    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QLineEdit*>("edtUserName"));
}

TEST_F(LoginTest, EnterInEitherBoxSendsTheLoginAtOnceAsTyped)
{
    for (const char* box : {"edtUserName", "edtPass"}) {
        SCOPED_TRACE(box);
        // Resets the server so that the request count below covers this iteration only.
        server.clear();
        server.enqueueEnvelope("1", "", userRow("4", " op ", "02"));
        auto dialog = showDialog();
        // Leading, trailing and inner spaces are typed on purpose: the body must carry them
        // untrimmed.
        type(*dialog, " op ", "p w ");
        QTest::keyClick(control<QLineEdit>(dialog.get(), box), Qt::Key_Return);

        ASSERT_EQ(server.requests().size(), 1) << "one request, not one per Enter handler";
        const RecordedRequest& request = server.requests().first();
        EXPECT_EQ(request.verb, "POST");
        EXPECT_EQ(request.path, "/ws/user_login");
        // The exact body also fixes the key order and the compact JSON form.
        EXPECT_EQ(request.body, R"({"user_name":" op ","password":"p w "})");
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
}

TEST_F(LoginTest, TheRevealButtonShowsThePasswordOnlyWhileHeld)
{
    auto dialog = showDialog();
    auto* pass = control<QLineEdit>(dialog.get(), "edtPass");
    // The object name is used as it stands in the form.
    auto* reveal = control<QPushButton>(dialog.get(), "AdvSmoothButton4");
    ASSERT_TRUE(pass && reveal);
    // Pressing switches the box to Normal echo, and releasing switches it back to Password.
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    QTest::mousePress(reveal, Qt::LeftButton);
    EXPECT_EQ(pass->echoMode(), QLineEdit::Normal);
    QTest::mouseRelease(reveal, Qt::LeftButton);
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
}

TEST_F(LoginTest, CancelClosesWithoutAskingTheServer)
{
    auto dialog = showDialog();
    type(*dialog, "operator", "secret");
    // The button's object name is spelled btnCancle in the form, so it is looked up under that
    // name.
    QTest::mouseClick(control<QPushButton>(dialog.get(), "btnCancle"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(server.requests().isEmpty());
    // Cancel leaves the earlier user in place.
    EXPECT_EQ(CurrentUser.UserID, "previous");
}
