// The unit tree, its dialogs and the unit picker against the scripted server: what is asked of
// the server, in which order, and what the administrator sees.
#include "OrganisationsFixture.h"
#include "ListGrid.h"
#include "OrganisationTree.h"
#include "untOrganisation.h"
#include "untOrganisationEdit.h"
#include "untOrganisationSelect.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

QJsonObject Unit(const char* id, const char* parent, const char* name, const char* code)
{
    // One unit in the field names of the server's unit list.
    return QJsonObject{{"ID", id}, {"ParentID", parent}, {"OrganName", name}, {"Code", code}};
}

// The demo-like tree, in a shuffled order: the screen sorts by code itself. "ghost" names a
// parent that is not among the units.
QJsonArray Units()
{
    // Codes nest by prefix: 0101 and 0102 sit under 01, and 010101 sits under 0101.
    return {Unit("u3", "u1", "South", "0102"), Unit("u1", "", "Main", "01"), Unit("u5", "ghost", "Orphan", "0301"),
            Unit("u4", "u2", "North-East", "010101"), Unit("u2", "u1", "North", "0101")};
}

// The codes of the grid's rows, top to bottom, as shown.
QStringList ShownCodes(const OrganisationTree& tree)
{
    QStringList codes;
    // Only rows the grid shows are read, so units inside closed branches are left out. Column 1 is
    // the code column.
    for (int r = 0; r < tree.grd()->rowCount(); ++r)
        codes.append(tree.grd()->cellText(r, 1));
    return codes;
}

}  // namespace

class OrganisationTreeTest : public OrganisationsFixture {
protected:
    void open()
    {
        // The load reply is queued before the dialog exists, so its first load finds a reply
        // waiting.
        m_server.enqueueEnvelope("1", QString(), Json(Units()));
        m_dialog = std::make_unique<TfrmOrganisation>();
        waitForFirstLoad(*m_dialog);
    }
    OrganisationTree& tree() { return *m_dialog->tree(); }
    // ASSERT_TRUE inside this void helper ends the test when no row has that OrganCode.
    void select(const char* code) { ASSERT_TRUE(tree().list()->locate(QStringLiteral("OrganCode"), QString::fromLatin1(code))); }

    std::unique_ptr<TfrmOrganisation> m_dialog;
};

TEST_F(OrganisationTreeTest, ShowsTheUnitsByParentInCodeOrderAndKeepsItsStateAcrossReloads)
{
    open();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("واحد بهره بردار"));
    // Opening sends exactly one request, a GET for the whole list.
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_EQ(m_server.requests()[0].verb, "GET");
    EXPECT_EQ(m_server.requests()[0].path, "/ws/get_all_organisation");
    const QAbstractItemModel* model = tree().grd()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("نام بخش"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("کد بخش"));

    // Collapsed at first: the main unit, and the unit whose parent is not loaded, at the top.
    EXPECT_EQ(ShownCodes(tree()), (QStringList{"01", "0301"}));
    QCheckBox* chkShowSub = control<QCheckBox>(m_dialog.get(), "chkShowSub");
    EXPECT_EQ(chkShowSub->text(), QStringLiteral("نمایش همه زیر بخش ها"));
    chkShowSub->click();
    // Fully open, the rows go depth first in code order: 0101 and then its child 010101, then
    // 0102, then 0301.
    EXPECT_EQ(ShownCodes(tree()), (QStringList{"01", "0101", "010101", "0102", "0301"}));
    EXPECT_EQ(chkShowSub->text(), QStringLiteral("عدم نمایش زیر بخش ها"));
    // Row 2 is 010101, and column 0 holds its name.
    EXPECT_EQ(tree().grd()->cellText(2, 0), QStringLiteral("North-East"));

    // A reload keeps the whole tree open, as the box says.
    m_server.enqueueEnvelope("1", QString(), Json(Units()));
    // With the box ticked, a reload keeps every branch open and the box keeps its closing caption.
    control<QAbstractButton>(m_dialog.get(), "btnRefresh")->click();
    EXPECT_EQ(ShownCodes(tree()), (QStringList{"01", "0101", "010101", "0102", "0301"}));
    EXPECT_EQ(chkShowSub->text(), QStringLiteral("عدم نمایش زیر بخش ها"));
    chkShowSub->click();
    EXPECT_EQ(ShownCodes(tree()), (QStringList{"01", "0301"}));
    EXPECT_EQ(chkShowSub->text(), QStringLiteral("نمایش همه زیر بخش ها"));

    // Unticked, the box closes every branch again after a load, also one opened by hand.
    tree().grd()->setExpanded(0, true);
    EXPECT_EQ(ShownCodes(tree()), (QStringList{"01", "0101", "0102", "0301"}));
    m_server.enqueueEnvelope("1", QString(), Json(Units()));
    // The reload is started directly, and with the box unticked it closes the branch opened by
    // hand.
    m_dialog->LoadOrganisations();
    EXPECT_EQ(ShownCodes(tree()), (QStringList{"01", "0301"}));

    QCheckBox* chkViewCode = control<QCheckBox>(m_dialog.get(), "chkViewCode");
    // The code column starts out shown, and unticking the box hides column 1.
    EXPECT_TRUE(chkViewCode->isChecked());
    EXPECT_EQ(chkViewCode->text(), QStringLiteral("نمايش کد بخش"));
    EXPECT_FALSE(tree().grd()->isColumnHidden(1));
    chkViewCode->click();
    EXPECT_TRUE(tree().grd()->isColumnHidden(1));

    EXPECT_FALSE(control<QPushButton>(m_dialog.get(), "btnMove")->isVisibleTo(m_dialog.get()));
}

TEST_F(OrganisationTreeTest, ABranchMarkOpensAndClosesItsUnit)
{
    open();
    // The window has to be exposed so that branchRect and visualRect report real geometry.
    m_dialog->resize(640, 600);
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    ListGrid* grd = tree().grd();
    EXPECT_EQ(grd->layoutDirection(), Qt::RightToLeft);
    const QRect mark = grd->branchRect(0);
    ASSERT_TRUE(mark.isValid());
    // Right to left, the mark stands at the cell's right edge.
    EXPECT_GT(mark.center().x(), grd->visualRect(grd->model()->index(0, 0)).center().x());
    // The first click on row 0's mark opens it, and a second click at the mark's fresh position
    // closes it.
    QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, mark.center());
    EXPECT_EQ(ShownCodes(tree()), (QStringList{"01", "0101", "0102", "0301"}));
    QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, grd->branchRect(0).center());
    EXPECT_EQ(ShownCodes(tree()), (QStringList{"01", "0301"}));
}

TEST_F(OrganisationTreeTest, DeleteChecksInOrderThenDeletesTheSubtreeByPrefix)
{
    // Both replies list a record under 0101, so either check alone can refuse the delete.
    const QByteArray meters = Json({QJsonObject{{"SerialNumber", "100000000000001"}, {"OrganCode", "0101"}}});
    const QByteArray users = Json({QJsonObject{{"UserName", "someone"}, {"UserID", "x"}, {"OrganCode", "0101"}}});
    // replies are queued in order, answer goes to every question box, and paths and boxes are
    // recorded from the delete click on. The main unit is refused before any request. A meter
    // check that finds use stops before the user check. Checks that fail with status "0" count as
    // unused. Declining sends no delete. An accepted delete sends the code plus "%", then reloads
    // whether or not the server refused it.
    const struct {
        const char* what;
        const char* unit;
        QList<ScriptedReply> replies;
        int answer;
        QStringList paths;           // after the first load
        QStringList boxes;           // texts of the boxes shown
        QString deleted;             // organ_code of the delete, if sent
    } cases[] = {
        {"the main unit is refused before any request", "01", {}, mrYes, {}, {"حذف بخش اصلی امکان پذیر نیست"}, {}},
        {"meters are named before users",
         "0101",
         {{200, "OK", ScriptedHttpServer::envelope("1", "", meters)}, {200, "OK", ScriptedHttpServer::envelope("1", "", users)}},
         mrYes,
         {"/ws/used_in_device_from_organ"},
         {"حذف این بخش امکان پذیر نیست\r\nعلت: در ثبت دستگاه از این بخش یا زیر بخش های آن استفاده شده است"},
         {}},
        {"users refuse it",
         "0101",
         {{200, "OK", ScriptedHttpServer::envelope("1", "", "[]")}, {200, "OK", ScriptedHttpServer::envelope("1", "", users)}},
         mrYes,
         {"/ws/used_in_device_from_organ", "/ws/used_in_user_from_organ"},
         {"حذف این بخش امکان پذیر نیست\r\nعلت: در ثبت کاربران از این بخش یا زیر بخش های آن استفاده شده است"},
         {}},
        {"a failed check counts as unused; declining sends nothing",
         "0101",
         {{200, "OK", ScriptedHttpServer::envelope("0", "check failed", meters)},
          {200, "OK", ScriptedHttpServer::envelope("0", "check failed", users)}},
         mrNo,
         {"/ws/used_in_device_from_organ", "/ws/used_in_user_from_organ"},
         {"آیا از حذف این بخش به همراه کلیه زیر بخش های آن اطمینان خاطر دارید؟"},
         {}},
        {"deleted with its sub-units, then reloaded",
         "0101",
         {{200, "OK", ScriptedHttpServer::envelope("1", "", "[]")},
          {200, "OK", ScriptedHttpServer::envelope("1", "", "[]")},
          {200, "OK", ScriptedHttpServer::envelope("1", "", "[]")},
          {200, "OK", ScriptedHttpServer::envelope("1", "", Json(Units()))}},
         mrYes,
         {"/ws/used_in_device_from_organ", "/ws/used_in_user_from_organ", "/ws/delete_organisation", "/ws/get_all_organisation"},
         {"آیا از حذف این بخش به همراه کلیه زیر بخش های آن اطمینان خاطر دارید؟", "بخش مورد نظر با موفقیت حذف شد"},
         "0101%"},
        {"a refused delete shows the server's reason and reloads",
         "0102",
         {{200, "OK", ScriptedHttpServer::envelope("1", "", "[]")},
          {200, "OK", ScriptedHttpServer::envelope("1", "", "[]")},
          {200, "OK", ScriptedHttpServer::envelope("0", "not now", "[]")},
          {200, "OK", ScriptedHttpServer::envelope("1", "", Json(Units()))}},
         mrYes,
         {"/ws/used_in_device_from_organ", "/ws/used_in_user_from_organ", "/ws/delete_organisation", "/ws/get_all_organisation"},
         {"آیا از حذف این بخش به همراه کلیه زیر بخش های آن اطمینان خاطر دارید؟", "not now"},
         "0102%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first clear leaves only the load that open queues. The clear after select makes
        // paths() and body() count from the delete click.
        m_server.clear();
        open();
        select(c.unit);
        m_server.clear();
        for (const ScriptedReply& reply : c.replies)
            m_server.enqueue(reply);
        // Every box is answered with c.answer and its text is recorded.
        BoxRecorder boxes(c.answer);
        control<QPushButton>(m_dialog.get(), "btnDelete")->click();
        EXPECT_EQ(paths(), c.paths);
        QStringList texts;
        for (const MessageBoxRequest& box : boxes.boxes)
            texts.append(box.text);
        EXPECT_EQ(texts, c.boxes);
        // The first two requests, the checks, carry the selected unit's own code without the "%".
        for (int i = 0; i < 2 && i < m_server.requests().size(); ++i)
            EXPECT_EQ(body(i).value("organ_code").toString(), QString::fromLatin1(c.unit));
        // indexOf gives -1 when no delete was sent, and the expected code is then empty.
        const int deleteAt = paths().indexOf("/ws/delete_organisation");
        EXPECT_EQ(deleteAt >= 0 ? body(deleteAt).value("organ_code").toString() : QString(), c.deleted);
    }
}

TEST_F(OrganisationTreeTest, ANewSubUnitGetsTheNextCodeAndTheTreeIsReloaded)
{
    open();
    select("01");
    m_server.clear();
    // The create reply carries no data, only a status "1" envelope.
    m_server.enqueueEnvelope("1", QString());                       // set_new_organisation
    m_server.enqueueEnvelope("1", QString(), Json(Units()));        // the reload
    BoxRecorder boxes(mrOk);
    QString caption, shownCode;
    bool codeReadOnly = false;
    // The answerer drives the modal editor while it is open, and done() confirms that it ran.
    ModalAnswerer<TfrmOrganisationEdit> answer([&](TfrmOrganisationEdit* dialog) {
        caption = dialog->windowTitle();
        auto* code = dialog->findChild<QLineEdit*>("edtCode");
        shownCode = code->text();
        codeReadOnly = code->isReadOnly();
        dialog->findChild<QLineEdit*>("edtName")->setText(QStringLiteral("West"));
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    m_dialog->btnAddSubClick();
    ASSERT_TRUE(answer.done());
    EXPECT_EQ(caption, QStringLiteral("تعریف زیر بخش جدید"));
    // 01's children are 0101 and 0102. 010101 is a grandchild and 0301 belongs to another unit, so
    // the next code is 0103, and it cannot be edited.
    EXPECT_EQ(shownCode, "0103");
    EXPECT_TRUE(codeReadOnly);
    ASSERT_EQ(paths(), (QStringList{"/ws/set_new_organisation", "/ws/get_all_organisation"}));
    // The request body's keys are checked in the order they appear in the sent text.
    EXPECT_EQ(JsonBody::fromJsonText(m_server.requests()[0].body)->keys(), (QStringList{"parent_id", "code", "organ_name"}));
    // parent_id is the selected unit's ID, u1, not its code.
    EXPECT_EQ(body(0), (QJsonObject{{"parent_id", "u1"}, {"code", "0103"}, {"organ_name", "West"}}));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("بخش جدید با موفقیت ایجاد شد"));
}

TEST_F(OrganisationTreeTest, AnExhaustedCounterRefusesTheNewSubUnit)
{
    QJsonArray units{Unit("u1", "", "Main", "01")};
    for (int i = 1; i <= 99; ++i)
        units.append(Unit(qPrintable(QStringLiteral("c%1").arg(i)), "u1", "Sub",
                          qPrintable(QStringLiteral("01%1").arg(i, 2, 10, QLatin1Char('0')))));
    m_server.enqueueEnvelope("1", QString(), Json(units));
    m_dialog = std::make_unique<TfrmOrganisation>();
    waitForFirstLoad(*m_dialog);
    select("01");
    m_server.clear();
    BoxRecorder boxes;
    m_dialog->btnAddSubClick();
    // With children 0101 to 0199 there is no next counter, so the refusal comes before any request
    // is sent.
    EXPECT_TRUE(paths().isEmpty());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("خطا"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("برای این بخش زیر بخش جدیدی قابل تعریف نیست\r\nعلت: همه کدهای زیر بخش این بخش استفاده شده است"));
}

TEST_F(OrganisationTreeTest, EditingSendsTheUnitWithItsParentAndCodeAndStaysOpenWhenRefused)
{
    open();
    select("0102");
    m_server.clear();
    // The first save is refused with a server message, and the second is accepted.
    m_server.enqueueEnvelope("0", QStringLiteral("name taken"));   // first try refused
    m_server.enqueueEnvelope("1", QString());                        // second accepted
    m_server.enqueueEnvelope("1", QString(), Json(Units()));
    BoxRecorder boxes(mrOk);
    QString caption;
    ModalAnswerer<TfrmOrganisationEdit> answer([&](TfrmOrganisationEdit* dialog) {
        caption = dialog->windowTitle();
        auto* name = dialog->findChild<QLineEdit*>("edtName");
        EXPECT_EQ(name->text(), "South");
        name->setText(QStringLiteral("South Side"));
        dialog->findChild<QPushButton*>("btnOK")->click();
        // A refused save leaves the editor open with the typed name still in it, so OK can be
        // pressed again.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(name->text(), "South Side");
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    m_dialog->btnEditClick();
    ASSERT_TRUE(answer.done());
    EXPECT_EQ(caption, QStringLiteral("ویرایش زیر بخش"));
    ASSERT_EQ(paths(), (QStringList{"/ws/edit_organisation", "/ws/edit_organisation", "/ws/get_all_organisation"}));
    // An edit sends organ_id before the three fields that a new unit sends.
    EXPECT_EQ(JsonBody::fromJsonText(m_server.requests()[1].body)->keys(),
              (QStringList{"organ_id", "parent_id", "code", "organ_name"}));
    EXPECT_EQ(body(1), (QJsonObject{{"organ_id", "u3"}, {"parent_id", "u1"}, {"code", "0102"}, {"organ_name", "South Side"}}));
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].text, "name taken");
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("تغییرات با موفقیت ثبت شد"));
}

// --- the unit picker ----------------------------------------------------------------------

TEST_F(OrganisationsFixture, SelectOrganisationHandsBackTheChosenUnitOrThreeEmptyTexts)
{
    // The picker's request body must carry this user ID.
    CurrentUser.UserID = QStringLiteral("user-7");
    // A cancelled pick and an empty list both expect a default OrganisationChoice. The empty list
    // shows the server's message and then a nothing-chosen box, and its choose click leaves the
    // dialog open, so the dialog is cancelled.
    const struct {
        const char* what;
        QByteArray reply;
        bool choose;
        OrganisationChoice expected;
        QStringList boxes;
    } cases[] = {
        {"chosen", ScriptedHttpServer::envelope("1", "", Json(Units())), true, {"u1", "01", "Main"}, {}},
        {"cancelled", ScriptedHttpServer::envelope("1", "", Json(Units())), false, {}, {}},
        {"an empty list cannot be chosen from",
         ScriptedHttpServer::envelope("1", "no units", "[]"),
         true,
         {},
         {"no units", "واحد بهره برداری انتخاب نشده است"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.clear();
        m_server.enqueue({200, "OK", c.reply});
        BoxRecorder boxes(mrOk);
        QStringList shown;
        ModalAnswerer<TfrmOrganisationSelect> answer([&](TfrmOrganisationSelect* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("انتخاب واحد بهره بردار"));
            // Waits up to 5000 ms for the load timer to stop and Dm to go idle. An ASSERT in this
            // lambda returns only from the lambda, not from the test.
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->findChild<QTimer*>("tmrLoad")->isActive() && !Dm->isBusy(); }, 5000));
            for (int r = 0; r < dialog->tree()->grd()->rowCount(); ++r)
                shown.append(dialog->tree()->grd()->cellText(r, 1));
            if (c.choose) {
                dialog->findChild<QPushButton*>("btnChoose")->click();
                if (dialog->isVisible())   // nothing to choose: it stays open
                    dialog->findChild<QPushButton*>("btnCancel")->click();
            } else {
                dialog->findChild<QPushButton*>("btnCancel")->click();
            }
        });
        // A null parent widget is passed, and the answerer above drives the modal dialog.
        const OrganisationChoice choice = SelectOrganisation(nullptr);
        ASSERT_TRUE(answer.done());
        EXPECT_EQ(choice.ID, c.expected.ID);
        EXPECT_EQ(choice.Code, c.expected.Code);
        EXPECT_EQ(choice.Name, c.expected.Name);
        QStringList texts;
        for (const MessageBoxRequest& box : boxes.boxes)
            texts.append(box.text);
        EXPECT_EQ(texts, c.boxes);
        // The picker asks only for the current user's units, in one request.
        ASSERT_EQ(m_server.requests().size(), 1);
        EXPECT_EQ(m_server.requests()[0].path, "/ws/get_organisation_by_user");
        EXPECT_EQ(body(0), (QJsonObject{{"user_id", "user-7"}}));
        // Rows are compared only when the reply text holds no "[]". As on the unit tree, only 01
        // and 0301 are shown at first.
        if (!c.reply.contains("[]"))
            EXPECT_EQ(shown, (QStringList{"01", "0301"}));   // collapsed, in the server's order
    }
}
