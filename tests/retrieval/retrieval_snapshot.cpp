// Not a test: draws the data retrieval tab inside the main window, after its first load and
// sorted by a column, into PNG files against a running server, for looking at it:
//   xvfb-run -a -s "-screen 0 1366x768x24" nemora-retrieval-snapshot FOLDER BASE_URL USER PASSWORD
#include "ListGrid.h"
#include "NemoraApplication.h"
#include "SnapshotSupport.h"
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

int main(int argc, char** argv)
{
    NemoraApplication app(argc, argv);
    QTemporaryDir store;
    if (const int status = Snapshot::Start(argc, argv, "nemora-retrieval-snapshot", store))
        return status;
    RegisterRetrievalScreens();
    TfrmMain frmMain;
    auto* screen = Snapshot::OpenTab<TfrmGetReport>(frmMain, QStringLiteral("TfrmGetReport"), GetReportText::ScreenCaption);
    if (!screen)
        return 1;
    Snapshot::Save(frmMain, "retrieval");
    screen->grd()->markColumn(14, false);
    screen->grd()->scrollTo(screen->grd()->model()->index(0, 16));
    Snapshot::Save(frmMain, "retrieval-sorted");
    return 0;
}
