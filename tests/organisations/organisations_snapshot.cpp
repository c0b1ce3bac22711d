// Not a test: draws the base-data tab inside the main window, the unit tree (closed and open),
// the unit dialogs and the user list into PNG files against a running server, for looking at
// them:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-organisations-snapshot FOLDER BASE_URL USER PASSWORD
#include "ListGrid.h"
#include "NemoraApplication.h"
#include "OrganisationTree.h"
#include "OrganisationsScreens.h"
#include "OrganisationsTexts.h"
#include "untAllUsers.h"
#include "untBase.h"
#include "untDm.h"
#include "untEditUser.h"
#include "untGlobals.h"
#include "untLogin.h"
#include "untMain.h"
#include "untOrganisation.h"
#include "untOrganisationEdit.h"
#include "untOrganisationSelect.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {
QString g_folder;

void save(QWidget& window, const QString& name)
{
    QTest::qWait(400);
    const QString path = QDir(g_folder).filePath(name + ".png");
    window.grab().save(path);
    QTextStream(stdout) << path << "  " << window.width() << "x" << window.height() << '\n';
}

template <class W>
void whenModal(std::function<void(W*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}
}  // namespace

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    if (argc < 5) {
        QTextStream(stderr) << "usage: nemora-organisations-snapshot FOLDER BASE_URL USER PASSWORD\n";
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    QTemporaryDir store;
    SetParamStoreFile(store.filePath("params.ini"));
    CreateDm().setBaseAddress(QString::fromLocal8Bit(argv[2]));
    {
        TfrmLogin login;
        login.findChild<QLineEdit*>("edtUserName")->setText(QString::fromLocal8Bit(argv[3]));
        login.findChild<QLineEdit*>("edtPass")->setText(QString::fromLocal8Bit(argv[4]));
        if (!login.LoginRequest())
            return 1;
    }
    RegisterOrganisationsScreens();
    TfrmMain frmMain;
    frmMain.ApplyCurrentUser();
    frmMain.show();
    QTest::qWait(300);
    frmMain.OpenScreen(QStringLiteral("TfrmBase"), OrganisationsText::BaseCaption);
    auto* base = frmMain.findChild<TfrmBase*>();
    if (!base)
        return 1;
    save(frmMain, "base");

    whenModal<TfrmOrganisation>([](TfrmOrganisation* dialog) {
        QTest::qWait(800);
        save(*dialog, "tree-closed");
        dialog->findChild<QCheckBox*>("chkShowSub")->click();
        dialog->tree()->list()->locate(QStringLiteral("OrganCode"), QStringLiteral("01020101"));
        save(*dialog, "tree-open");
        whenModal<TfrmOrganisationEdit>([](TfrmOrganisationEdit* edit) {
            save(*edit, "unit-new");
            edit->reject();
        });
        dialog->btnAddSubClick();
        dialog->reject();
    });
    base->btnAddClick();

    whenModal<TfrmAllUsers>([](TfrmAllUsers* dialog) {
        QTest::qWait(800);
        save(*dialog, "users");
        whenModal<TfrmEditUser>([](TfrmEditUser* edit) {
            save(*edit, "user-edit");
            whenModal<TfrmOrganisationSelect>([](TfrmOrganisationSelect* pick) {
                QTest::qWait(800);
                pick->findChild<QCheckBox*>("chkShowSub")->click();
                save(*pick, "unit-pick");
                pick->reject();
            });
            edit->btnReceptionClick();
            edit->reject();
        });
        dialog->btnEditClick();
        dialog->reject();
    });
    base->btnTransferClick();
    return 0;
}
