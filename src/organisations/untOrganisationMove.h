#pragma once
// The move dialog: collects a unit and the unit it would move under. No request carries a move
// yet, so it sends nothing and its caller does nothing with the result.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmOrganisationMove : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOrganisationMove(QWidget* parent = nullptr);

    QString fFromID;
    QString fFromCode;
    QString fToID;
    QString fToCode;

    void btnSelectFromPartClick();
    void btnSelectToPartClick();

private:
    QLineEdit* m_edtFromPart = nullptr;
    QLineEdit* m_edtToPart = nullptr;
};
