#pragma once
// Every manual setting made for one meter, newest first as the server sends them. It only
// reads; it loads once, shortly after it opens.

#include <QDialog>
#include <QString>

class ListScreen;
class ListWindow;

class TfrmDeviceSettingHistory : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDeviceSettingHistory(QWidget* parent = nullptr);

    QString fSerialNumber;   // given by the caller; empty when its list had no rows

    ListScreen* list() const;

private:
    ListWindow* m_window = nullptr;
};
