/*
 * Meter-registration logic with no widgets, so tests can call it directly. It builds the field
 * list for the registered-device list, including shown columns and the server key order, and turns
 * a connection type number into its name. It also builds the transfer request body and converts
 * between serial texts and run numbers. ValidateNewDevice checks new-device input in a fixed order
 * and returns the first problem found, with the field to focus.
 */
#include "RegisterDeviceLogic.h"

#include "DateProc.h"
#include "RegisterDeviceTexts.h"
#include "untGlobals.h"

namespace T = AllRegisterDeviceText;

namespace RegisterDevice {

ListFields RegisteredDeviceFields()
{
    using F = ListField;
    // Each field gives its name, maximum length, title, grid column and JSON key. The shown
    // columns run from 0 to 14 in an order unlike the declaration order; for example, SimCard is
    // column 2 although it is declared fourteenth. Fields without a column, such as Address, are
    // still read from each row.
    return ListFields{{
        F::Text("SerialNumber", 15).title(T::SerialNumberTitle).column(0).key("SerialNumber"),
        F::Boolean("Transferred").title(T::TransferredTitle).column(5).key("Transferred"),
        F::Text("TransferDate", 10).title(T::TransferDateTitle).column(6).key("TransferDate"),
        F::Boolean("Activated").title(T::ActivatedTitle).column(4).key("Activated"),
        F::Text("FileNumber", 15).title(T::FileNumberTitle).column(1).key("FileNumber"),
        F::Text("OrganName", 150).title(T::OrganNameTitle).column(7).key("OrganName"),
        F::Text("Latitude", 12).title(T::LatitudeTitle).column(11).key("Latitude"),
        F::Text("Longitude", 12).title(T::LongitudeTitle).column(10).key("Longitude"),
        F::Text("CreateDate", 10).title(T::CreateDateTitle).key("CreateDate"),
        F::Text("OrganizationCategoryID", 38).key("OrganizationCategoryID"),
        F::Text("Address", 300).key("Address"),
        F::Text("CustomerName", 200).title(T::CustomerNameTitle).column(8).key("CustomerName"),
        F::Text("CustomerPhone", 50).key("CustomerPhone"),
        F::Text("SimCard", 15).title(T::SimCardTitle).column(2).key("SimCard"),
        F::Text("Description", 300).title(T::DescriptionTitle).key("Description"),
        F::SmallInt("ConnectionType").title(T::ConnectionTypeTitle).column(9).key("ConnectionType", ReadAs::Integer)
            .display([](const RowView& row) { return ConnectionTypeText(row.integer(QStringLiteral("ConnectionType"))); }),
        F::Text("ContractNo", 20).title(T::ContractNoTitle).column(3).key("ContractNo"),
        F::Text("PartNo", 20).title(T::PartNoTitle).column(12).key("PartNo"),
        F::Text("Company", 50).title(T::CompanyTitle).key("Company"),
        F::Text("NationalNo", 20).title(T::NationalNoTitle).key("NationalNo"),
        F::Text("PrivateCode", 20).title(T::PrivateCodeTitle).key("PrivateCode"),
        F::Text("Mobile", 20).title(T::MobileTitle).column(13).key("Mobile"),
        F::Boolean("IsAutoValveSetting").title(T::IsAutoValveSettingTitle).column(14).key("IsAutoValveSetting"),
    }}.keyOrder({"CreateDate", "SerialNumber", "FileNumber", "OrganName", "Activated", "Transferred", "TransferDate",
                 "Latitude", "Longitude", "OrganizationCategoryID", "ConnectionType", "CustomerName", "CustomerPhone",
                 "Description", "Address", "SimCard", "ContractNo", "PartNo", "Company", "NationalNo", "PrivateCode",
                 "Mobile", "IsAutoValveSetting"});
}

QString ConnectionTypeText(qint64 connectionType)
{
    // Out-of-range values give an empty text: -1, or a value equal to the list's size, shows a
    // blank cell.
    if (connectionType < 0 || connectionType >= RegisterDeviceText::ConnectionTypes.size())
        return QString();
    return RegisterDeviceText::ConnectionTypes.at(int(connectionType));
}

// The keys are the server's parameter names. The connection type is sent as an int, narrowed from
// the qint64 field.
JsonBody TransferDeviceBody(const TransferDeviceInfo& info)
{
    return JsonBody()
        .add("serial", info.Serial)
        .add("transfer_date_eng", info.DeteEng)
        .add("organization_id", info.OrganID)
        .add("file_number", info.FileNumber)
        .add("connection_type", int(info.ConnectionType))
        .add("customer_name", info.CustomerName)
        .add("customer_phone", info.CustomerPhone)
        .add("customer_address", info.CustomerAddress)
        .add("sim_card", info.SimCard)
        .add("description", info.Description)
        .add("latitude", info.Latitude)
        .add("longitude", info.Longitude)
        .add("contract_no", info.ContractNo)
        .add("part_no", info.PartNo)
        .add("national_no", info.NationalNo)
        .add("mobile", info.Mobile)
        .add("private_code", info.PrivateCode)
        .add("company", info.Company);
}

qint64 RunNumber(const QString& serial)
{
    bool ok = false;
    const qint64 number = serial.toLongLong(&ok);
    // Text that does not parse as a number gives 0, so 0 doubles as uncountable. An all-zero
    // serial therefore also counts as uncountable.
    return ok ? number : 0;
}

QString RunSerial(qint64 number)
{
    // The number is written in decimal and padded on the left with '0' up to SerialLength.
    return PadLeft(QString::number(number), QLatin1Char('0'), SerialLength);
}

// The checks run in order and the first failure wins. An empty result means the input passed.
NewDeviceCheck ValidateNewDevice(const NewDeviceInput& input)
{
    namespace N = NewDeviceText;
    // A date that is no date at all would only come back refused by the server after the
    // conversion; it gets the same message as an empty one.
    if (input.date.isEmpty() || !DateProc::IsValidSolarDate(input.date))
        return {N::DateInvalid, NewDeviceFocus::FromDate};
    // The dates are compared as text, so both must be in the same fixed-width form for later to
    // sort after earlier.
    if (input.date > input.today)
        return {N::FutureDate, NewDeviceFocus::FromDate};
    // A single device needs only a serial of the right length; the run checks below are skipped.
    if (!input.run) {
        if (input.serial.size() != SerialLength)
            return {N::SerialInvalid, NewDeviceFocus::Serial};
        return {};
    }
    // Countability is checked before length, so a non-numeric from-serial reports uncountable even
    // when its length is also wrong.
    if (RunNumber(input.fromSerial) == 0)
        return {N::RunUncountable, NewDeviceFocus::FromSerial};
    if (RunNumber(input.toSerial) == 0)
        return {N::RunUncountable, NewDeviceFocus::ToSerial};
    if (input.fromSerial.size() != SerialLength)
        return {N::SerialInvalid, NewDeviceFocus::FromSerial};
    if (input.toSerial.size() != SerialLength)
        return {N::SerialInvalid, NewDeviceFocus::ToSerial};
    // Both serials have the same length by now, so text order matches number order. An equal pair
    // is refused, so a run always spans at least two serials.
    if (!(input.fromSerial < input.toSerial))
        return {N::RunOrder, NewDeviceFocus::ToSerial};
    return {};
}

}  // namespace RegisterDevice
