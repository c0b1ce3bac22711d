#pragma once
// TfrmGetReport, the data retrieval screen ("واکشی داده ها"): the reports of all the user's
// meters, every report of a period or the latest of each meter, narrowed on the client by
// serial, operating unit, measured values, error and valve, and exported.
//
// The table, its columns and the filter lines come from GetReportLogic; this window holds the
// controls and moves their state into those rules at each refresh.

#include <QString>
#include <QWidget>

class ListGrid;
class ListScreen;
class ListWindow;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TSolarDateEdit;

class TfrmGetReport : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGetReport(QWidget* parent = nullptr);

    ListScreen* list() const;
    ListGrid* grd() const;
    // The code of the unit whose meters are shown (a prefix); empty: every unit.
    const QString& organSelectedCode() const { return m_fOrganSelectedCode; }

    void btnRefreshClick();
    // The filters back to their start, the month's dates, the user's own unit; then a refresh.
    void btnClearClick();
    void btnFilterCleanClick();
    // Picks a meter; its serial becomes the filter (an empty one when cancelled) and a chosen
    // meter reloads.
    void btnReceptionClick();
    // Picks the unit; cancelling removes the unit filter. No reload.
    void AdvSmoothButton3Click();
    void rbToDayClick();
    void rbToWeekClick();
    void rbToMonthClick();
    // A double-click on an error cell explains the row's error code.
    void grdDblClick(int row, int column);

private:
    QWidget* buildPeriodPanel();
    QWidget* buildFilterPanel();
    void buildList();
    void formShow();
    void updateRequest();
    QComboBox* operatorList(QWidget* parent, const char* name);
    QLineEdit* numberBox(QWidget* parent, const char* name, bool wholeOnly);

    ListWindow* m_window = nullptr;
    QString m_fOrganSelectedCode;

    TSolarDateEdit* m_edtFromDate = nullptr;
    TSolarDateEdit* m_edtToDate = nullptr;
    QRadioButton* m_rbToDay = nullptr;
    QRadioButton* m_rbToWeek = nullptr;
    QRadioButton* m_rbToMonth = nullptr;
    QRadioButton* m_rbGetAllData = nullptr;
    QRadioButton* m_rbGetLastData = nullptr;
    QHBoxLayout* m_pnlChoice = nullptr;
    QLineEdit* m_edtOrganName = nullptr;
    QLineEdit* m_edtSerialNumber = nullptr;
    QComboBox* m_cmbBatteryVoltageCondition = nullptr;
    QComboBox* m_cmbWorkHoursCondition = nullptr;
    QComboBox* m_cmbFluidTemperatureCondition = nullptr;
    QComboBox* m_cmbPastFewDaysCondition = nullptr;
    QLineEdit* m_edtBatteryVoltage = nullptr;
    QLineEdit* m_edtWorkHours = nullptr;
    QLineEdit* m_edtFluidTemperature = nullptr;
    QLineEdit* m_edtPastFewDays = nullptr;
    QCheckBox* m_chkIsError = nullptr;
    QCheckBox* m_chkUnError = nullptr;
    QCheckBox* m_chkOpen = nullptr;
    QCheckBox* m_chkClose = nullptr;
};
