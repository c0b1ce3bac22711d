#pragma once
// The administrators' registered meters ("معرفی دستگاه ها"): every meter whose production date
// falls in the chosen period, with activation, deactivation and deletion, and the dialogs that
// register new meters, change a meter's type and deploy it. Every change reloads the list from
// the server and selects the same meter again.

#include <QWidget>

class ListScreen;
class ListWindow;
class QPushButton;
class TSolarDateEdit;
struct TransferDeviceInfo;

class TfrmAllRegisterDevice : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAllRegisterDevice(QWidget* parent = nullptr);

    ListScreen* list() const;
    // The refresh of the list with the period of the two pickers.
    void LoadRegisteredDevices();
    // Sends the activation flag of one meter and says how it went.
    void SetDeviceActivated(const QString& serial, bool activated);

    void btnRefreshClick();
    void btnAddClick();
    void btnActiveClick();
    void btnDeActiveClick();
    void btnDeleteClick();
    void btnDevTypeClick();
    void btnTransferClick();
    // The period presets: each fills both pickers, then refreshes.
    void rbToDayClick();
    void rbToWeekClick();
    void rbToYearClick();
    void rbToAllClick();
    // Which of the activation buttons the current row offers.
    void dsDataChange();

    // The deployment record of the current row, as the deployment dialog receives it.
    TransferDeviceInfo currentTransferInfo() const;

private:
    QWidget* buildPeriod();
    QWidget* buildActions();
    void applyPeriod(const QString& from, const QString& to);
    // Reloads and moves back to the meter with `serial`.
    void reloadAt(const QString& serial);
    void changeActivation(bool activated);

    ListWindow* m_window = nullptr;
    TSolarDateEdit* m_edtFromDate = nullptr;
    TSolarDateEdit* m_edtToDate = nullptr;
    QPushButton* m_btnActive = nullptr;
    QPushButton* m_btnDeActive = nullptr;
};
