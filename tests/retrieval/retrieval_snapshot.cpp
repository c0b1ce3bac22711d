// Not a test: draws the data retrieval tab inside the main window, after its first load and
// sorted by a column, into PNG files against a running server, for looking at it:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-retrieval-snapshot FOLDER BASE_URL USER PASSWORD
#include "ListGrid.h"
#include "NemoraApplication.h"
#include "RetrievalScreens.h"
#include "RetrievalTexts.h"
#include "untDm.h"
#include "untGetReport.h"
#include "untGlobals.h"
#include "untLogin.h"
#include "untMain.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {
void save(QWidget& window, const QString& folder, const QString& name)
{
    QTest::qWait(400);
    const QString path = QDir(folder).filePath(name + ".png");
    window.grab().save(path);
    QTextStream(stdout) << path << "  " << window.width() << "x" << window.height() << '\n';
}
}  // namespace

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    if (argc < 5) {
        QTextStream(stderr) << "usage: nemora-retrieval-snapshot FOLDER BASE_URL USER PASSWORD\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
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
    RegisterRetrievalScreens();
    TfrmMain frmMain;
    frmMain.ApplyCurrentUser();
    frmMain.showMaximized();
    QTest::qWait(300);
    frmMain.OpenScreen(QStringLiteral("TfrmGetReport"), GetReportText::ScreenCaption);
    auto* screen = frmMain.findChild<TfrmGetReport*>();
    if (!screen)
        return 1;
    auto* timer = screen->findChild<QTimer*>(QStringLiteral("tmrLoad"));
    QTest::qWaitFor([timer] { return !timer->isActive() && !Dm->isBusy(); }, 20000);
    save(frmMain, folder, "retrieval");
    screen->grd()->markColumn(14, false);
    screen->grd()->scrollTo(screen->grd()->model()->index(0, 16));
    save(frmMain, folder, "retrieval-sorted");
    return 0;
}
