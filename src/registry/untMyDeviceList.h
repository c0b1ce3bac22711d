#pragma once
// TfrmMyDeviceList, "دستگاه های من": the meters of the user's operating unit (and its sub-units)
// with their deployment state and their owner's data, optionally within a period of deployment
// dates. An administrator may look at another unit. From the current row the user corrects the
// owner's data (TfrmEditContractNo); the list then reloads with the same meter selected.

#include "SolarPeriods.h"

#include <QString>
#include <QWidget>

class ListGrid;
class ListScreen;
class ListWindow;
class QFrame;
class QLineEdit;
class QPushButton;
class TSolarDateEdit;

class TfrmMyDeviceList : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMyDeviceList(QWidget* parent = nullptr);

    ListScreen* list() const;
    ListGrid* grd() const;
    // The unit an administrator chose (empty until one is chosen).
    const QString& organSelectedID() const { return fOrganSelectedID; }
    // The "organ_id" of the next load: the chosen unit for an administrator who chose one,
    // otherwise the current user's own unit.
    QString requestOrganID() const;

    void btnRefreshClick();
    // The period presets: both date pickers filled, then a refresh.
    void rbToDayClick();
    void rbToWeekClick();
    void rbToYearClick();
    void rbToAllClick();
    // An administrator's choice of unit; a chosen unit reloads, a cancelled one empties the choice.
    void btnReceptionClick();
    // The owner's data of the current meter; after a save the list reloads on the same meter.
    void btnContractClick();
    // The unit choice is there for administrators only (decided again after each load, so a
    // change of user leaves no other user's choice on the screen).
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* buildPeriodPanel();
    QFrame* buildAdminPanel(QWidget* parent);
    void applyPeriod(const DateProc::PeriodTexts& period);

    ListWindow* m_window = nullptr;
    QString fOrganSelectedID;
    TSolarDateEdit* m_edtFromDate = nullptr;
    TSolarDateEdit* m_edtToDate = nullptr;
    QFrame* m_pnlAdmin = nullptr;
    QLineEdit* m_edtOrganName = nullptr;
    QPushButton* m_btnContract = nullptr;
};
