#pragma once
// The administrators' base-data tab: the operating units and the user accounts. The other
// buttons name parts of the program that do not exist yet.

#include <QWidget>

class TfrmBase : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr);

    // The unit tree, modally; freed when it closes.
    void btnAddClick();
    // The user accounts, modally; freed when they close.
    void btnTransferClick();
};
