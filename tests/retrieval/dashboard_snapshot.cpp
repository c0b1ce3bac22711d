// Not a test: draws the reports dashboard inside the main window after its first load, once with
// the list of the meters with an error, and its printed summary as a PDF, for looking at them:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-dashboard-snapshot FOLDER BASE_URL USER PASSWORD
// (the PDF is FOLDER/dashboard.pdf; pdftoppm -png -r 80 turns it into a picture).
#include "DashboardSummary.h"
#include "DashboardTexts.h"
#include "NemoraApplication.h"
#include "RetrievalScreens.h"
#include "SnapshotSupport.h"
#include "untDashboardReport.h"
#include "untMain.h"

#include <QDir>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    QTemporaryDir store;
    if (const int status = Snapshot::Start(argc, argv, "nemora-dashboard-snapshot", store))
        return status;
    RegisterRetrievalScreens();
    TfrmMain frmMain;
    auto* screen = Snapshot::OpenTab<TfrmDashboardReport>(frmMain, QStringLiteral("TfrmDashboardReport"), DashboardText::ScreenCaption);
    if (!screen)
        return 1;
    Snapshot::Save(frmMain, "dashboard");
    screen->choose(Dashboard::Choice{Dashboard::Choice::TileChoice, Dashboard::Tile::Error});
    Snapshot::Save(frmMain, "dashboard-errors");

    const DashboardSummary page = MakeDashboardSummary(screen->meters(), screen->limits());
    QPdfWriter pdf(QDir(Snapshot::Folder()).filePath(QStringLiteral("dashboard.pdf")));
    return page.Render(&pdf) ? 0 : 1;
}
