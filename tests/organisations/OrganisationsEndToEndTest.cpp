// An administrator's path through the unit and user windows against the reference server with
// its demo data: a new sub-unit under a demo unit, renamed and deleted; a new user in a demo
// unit, deactivated, refused at login while inactive, and deleted.
#include "ListGrid.h"
#include "ListScreen.h"
#include "OrganisationTree.h"
#include "OrganisationsScreens.h"
#include "ScreenRegistry.h"
#include "UiTestSupport.h"
#include "untAddUser.h"
#include "untAllUsers.h"
#include "untBase.h"
#include "untDm.h"
#include "untEditUser.h"
#include "untGlobals.h"
#include "untLogin.h"
#include "untOrganisation.h"
#include "untOrganisationEdit.h"
#include "untOrganisationSelect.h"
#include "ScopeGuard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The unit with `code` made current in a tree; false when it is not there.
bool SelectUnit(OrganisationTree* tree, const QString& code)
{
    // Succeeds only when locate finds a row with that code and the tree's current unit then
    // carries the same code, so a row that is found but does not become the tree's current unit
    // still counts as absent.
    return tree->list()->locate(QStringLiteral("OrganCode"), code) && tree->currentUnit().OrganCode == code;
}

}  // namespace

// The callbacks handed to each ModalAnswerer run while their window is up and only fill the locals
// declared before them; the EXPECTs on those locals sit after done(), once the window has closed
// and the button click has returned.
TEST(OrganisationsEndToEnd, AnAdministratorKeepsUnitsAndUsers)
{
    LiveGateway live;
    QString why;
    // Nothing below can log in until the live server is up; on failure, why carries the reason
    // into the test output.
    ASSERT_TRUE(live.start(why)) << why.toStdString();
    ASSERT_TRUE(LogInAs("admin01", "nemora01"));
    // The rest of the test drives both windows as an administrator, so it stops here if this
    // account is not one.
    ASSERT_TRUE(CurrentUser.IsAdmin);

    ScopedScreenRegistry registry;
    RegisterOrganisationsScreens();
    // The main screen is built by name from the registry that RegisterOrganisationsScreens filled;
    // qobject_cast gives null if that name maps to another class, which the next assert catches.
    std::unique_ptr<QWidget> screen(CreateScreen(QStringLiteral("TfrmBase"), nullptr));
    auto* base = qobject_cast<TfrmBase*>(screen.get());
    ASSERT_NE(base, nullptr);
    // btnAdd opens the units window and btnTransfer the users window, as the clicks further down
    // show; their captions are checked here as shown.
    EXPECT_EQ(control<QPushButton>(base, "btnAdd")->text(), QStringLiteral("بهره برداران"));
    EXPECT_EQ(control<QPushButton>(base, "btnTransfer")->text(), QStringLiteral("کاربران"));
    EXPECT_EQ(control<QPushButton>(base, "btnSetting")->text(), QStringLiteral("تنظیمات برنامه"));
    EXPECT_FALSE(control<QPushButton>(base, "btnSetting")->toolTip().isEmpty());

    // --- the units: a new sub-unit under "منطقه سه", renamed, then deleted -----------------
    QString proposed, renamedShown;
    bool deletedGone = false;
    QStringList unitBoxes;
    ModalAnswerer<TfrmOrganisation> units([&](TfrmOrganisation* dialog) {
        // Rejecting on every exit, including an ASSERT that leaves the lambda early, ends the
        // modal loop so the btnAdd click returns and units.done() can be checked.
        ScopeGuard close([dialog] { dialog->reject(); });
        // The tree is read only after the window's first load is over.
        ASSERT_TRUE(WaitForFirstLoad(dialog));
        OrganisationTree* tree = dialog->tree();
        ASSERT_TRUE(SelectUnit(tree, "0103"));
        // Answers every box with yes, so the delete confirmation goes through; the recorded texts
        // are copied out at the end of the callback.
        BoxRecorder boxes(mrYes);
        {
            // Each edit answerer lives in its own block, so it is gone before the next one is set
            // up for the following edit dialog.
            ModalAnswerer<TfrmOrganisationEdit> edit([&](TfrmOrganisationEdit* e) {
                // Read before anything is typed: the dialog proposes the new code under the
                // selected unit, expected below as 010301, which is 0103 followed by 01.
                proposed = e->findChild<QLineEdit*>("edtCode")->text();
                e->findChild<QLineEdit*>("edtName")->setText(QStringLiteral("ناحیه آزمایشی"));
                e->findChild<QPushButton*>("btnOK")->click();
            });
            dialog->findChild<QPushButton*>("btnAddSub")->click();
            ASSERT_TRUE(edit.done());
        }
        // The new sub-unit must be in the tree under the proposed code once the dialog has closed.
        ASSERT_TRUE(SelectUnit(tree, "010301"));
        {
            ModalAnswerer<TfrmOrganisationEdit> edit([&](TfrmOrganisationEdit* e) {
                e->findChild<QLineEdit*>("edtName")->setText(QStringLiteral("ناحیه تازه"));
                e->findChild<QPushButton*>("btnOK")->click();
            });
            dialog->findChild<QPushButton*>("btnEdit")->click();
            ASSERT_TRUE(edit.done());
        }
        // Selected again after the save, so the name read is the one the tree holds now.
        ASSERT_TRUE(SelectUnit(tree, "010301"));
        renamedShown = tree->currentUnit().OrganName;
        dialog->findChild<QPushButton*>("btnDelete")->click();
        // The delete was confirmed by the yes answer; the unit no longer being found in the tree
        // is the proof it went.
        deletedGone = !SelectUnit(tree, "010301");
        for (const MessageBoxRequest& box : boxes.boxes)
            unitBoxes.append(box.text);
    });
    control<QPushButton>(base, "btnAdd")->click();
    ASSERT_TRUE(units.done());
    EXPECT_EQ(proposed, "010301");
    EXPECT_EQ(renamedShown, QStringLiteral("ناحیه تازه"));
    EXPECT_TRUE(deletedGone);
    // Four boxes in order: created, saved, the delete confirmation and deleted.
    EXPECT_EQ(unitBoxes, (QStringList{"بخش جدید با موفقیت ایجاد شد", "تغییرات با موفقیت ثبت شد",
                                      "آیا از حذف این بخش به همراه کلیه زیر بخش های آن اطمینان خاطر دارید؟",
                                      "بخش مورد نظر با موفقیت حذف شد"}));

    // --- the users: a new one in "منطقه سه", deactivated, refused at login, deleted --------
    QStringList userBoxes;
    QStringList loginBoxes;
    bool listedInactive = false, goneAfterDelete = false;
    // Same shape as the units block, for the window that the btnTransfer click opens.
    ModalAnswerer<TfrmAllUsers> users([&](TfrmAllUsers* dialog) {
        ScopeGuard close([dialog] { dialog->reject(); });
        ASSERT_TRUE(WaitForFirstLoad(dialog));
        // Yes to every box, including the delete confirmation near the end.
        BoxRecorder boxes(mrYes);
        {
            ModalAnswerer<TfrmAddUser> add([&](TfrmAddUser* a) {
                a->findChild<QLineEdit*>("edtUserName")->setText("fieldworker");
                a->findChild<QLineEdit*>("edtPassword")->setText("water2026");
                // The real unit picker, with the units the administrator sees.
                ModalAnswerer<TfrmOrganisationSelect> pick([&](TfrmOrganisationSelect* s) {
                    ASSERT_TRUE(WaitForFirstLoad(s));
                    ASSERT_TRUE(SelectUnit(s->tree(), "0103"));
                    s->findChild<QPushButton*>("btnChoose")->click();
                });
                // Opens the picker answered just above; the chosen unit's name must land in
                // edtOrganName before OK.
                a->findChild<QToolButton*>("btnReception")->click();
                EXPECT_TRUE(pick.done());
                EXPECT_EQ(a->findChild<QLineEdit*>("edtOrganName")->text(), QStringLiteral("منطقه سه"));
                a->findChild<QPushButton*>("btnOK")->click();
            });
            dialog->findChild<QPushButton*>("btAdd")->click();
            ASSERT_TRUE(add.done());
        }
        // The new account must be in the list before it can be selected for editing.
        ASSERT_TRUE(dialog->list()->locate(QStringLiteral("UserName"), "fieldworker"));
        {
            ModalAnswerer<TfrmEditUser> edit([&](TfrmEditUser* e) {
                // A new account starts out active.
                EXPECT_TRUE(e->findChild<QRadioButton*>("rbActive")->isChecked());
                e->findChild<QRadioButton*>("rbDeActive")->click();
                e->findChild<QPushButton*>("btnOK")->click();
            });
            dialog->findChild<QPushButton*>("btnEdit")->click();
            ASSERT_TRUE(edit.done());
        }
        ASSERT_TRUE(dialog->list()->locate(QStringLiteral("UserName"), "fieldworker"));
        // The list's Activated column for the account must now read false.
        listedInactive = !dialog->list()->currentRow().boolean(QStringLiteral("Activated"));

        // Logging in with the new account fails while it is inactive; loginBoxes collects what was
        // shown, and exactly one box is expected below.
        EXPECT_FALSE(LogInAs("fieldworker", "water2026", &loginBoxes));
        // A refused login leaves the administrator as the current user, so the delete still runs
        // as admin.
        EXPECT_EQ(CurrentUser.UserName, "admin01");

        ASSERT_TRUE(dialog->list()->locate(QStringLiteral("UserName"), "fieldworker"));
        dialog->findChild<QPushButton*>("btnDelete")->click();
        // Gone from the list after the confirmed delete.
        goneAfterDelete = !dialog->list()->locate(QStringLiteral("UserName"), "fieldworker");
        for (const MessageBoxRequest& box : boxes.boxes)
            userBoxes.append(box.text);
    });
    control<QPushButton>(base, "btnTransfer")->click();
    ASSERT_TRUE(users.done());
    EXPECT_TRUE(listedInactive);
    EXPECT_TRUE(goneAfterDelete);
    EXPECT_EQ(loginBoxes.size(), 1);
    // Three boxes: added, saved and the delete confirmation; unlike the units window, no box
    // follows the delete itself.
    EXPECT_EQ(userBoxes, (QStringList{"کاربر جدید با موفقیت ثبت شد", "تغییرات با موفقیت ثبت شد",
                                      "آیا برای حذف این کاربر اطمینان دارید؟"}));
}
