#pragma once
// The rules of the registered devices screen and its dialogs that need no window: the table of
// registered meters, the connection type texts, the deployment record and its request body, the
// check of the new meters dialog and the serials of a run. The windows only move these results
// into their controls.

#include "ListFields.h"
#include "untDm.h"

#include <QString>

namespace RegisterDevice {

// A meter's serial is exactly this long; a run's serials are padded to it with "0".
constexpr int SerialLength = 15;

// The 23 fields of the registered meters' table with the grid's 15 columns.
ListFields RegisteredDeviceFields();

// "GSM", "NB-IoT", "LoRa", "Sigfox" for 0 to 3; an empty text for any other number.
QString ConnectionTypeText(qint64 connectionType);

}  // namespace RegisterDevice

// A meter's deployment data, from the registered list to the deployment dialog and, with the
// start-up date as a Gregorian text in DeteEng, from the dialog to the server.
struct TransferDeviceInfo {
    QString Serial;
    QString DeteEng;            // in: the deployment date as listed (Solar, empty if never); out: Gregorian
    QString OrganID;
    QString OrganName;          // in only
    QString FileNumber;
    quint8 ConnectionType = 0;
    QString CustomerName;
    QString CustomerPhone;
    QString CustomerAddress;
    QString SimCard;
    QString Description;
    QString Latitude;
    QString Longitude;
    QString ContractNo;
    QString PartNo;
    QString Company;
    QString Mobile;
    QString PrivateCode;
    QString NationalNo;
};

namespace RegisterDevice {

// The body of "set_transfer_device": its 18 keys in the server's order, "connection_type" a JSON
// number, the unit's name left out.
JsonBody TransferDeviceBody(const TransferDeviceInfo& info);

// --- the new meters dialog --------------------------------------------------------------------

// Where the check of the new meters dialog sends the focus.
enum class NewDeviceFocus { None, FromDate, Serial, FromSerial, ToSerial };

struct NewDeviceInput {
    QString date;          // the production date as typed (Solar yyyy/mm/dd)
    QString today;         // today's Solar yyyy/mm/dd
    bool run = false;      // a run of serials instead of one
    QString serial;
    QString fromSerial;
    QString toSerial;
};

struct NewDeviceCheck {
    QString message;       // empty: the input passes
    NewDeviceFocus focus = NewDeviceFocus::None;
    bool passed() const { return message.isEmpty(); }
};

// The rules in their order; the first that fails gives its message and the control to focus.
NewDeviceCheck ValidateNewDevice(const NewDeviceInput& input);

// A run's serial: the number's decimal text padded in front with "0" to 15 characters.
QString RunSerial(qint64 number);
// The serial as a run reads it: a 64-bit whole number, or 0 when it is none.
qint64 RunNumber(const QString& serial);

}  // namespace RegisterDevice
