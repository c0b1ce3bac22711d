/*
 * Every caption, label, hint and message of the registry screen and its dialogs is held here as an
 * inline constant, so each unit that includes the header shares one object per text and needs no
 * separate definition. Texts that two or more windows use sit in the shared namespace; each other
 * namespace belongs to one window, which reaches it through a short alias such as T. Questions
 * that span several lines carry \r\n between their lines. One question is split into two parts so
 * that a count can be placed between them.
 */
#pragma once
// The texts of the registered devices screen and its dialogs (new meters, device type,
// deployment), byte for byte, a namespace per window. Tests hold their own copies, so a changed
// byte here shows up as a failing test.

#include <QString>
#include <QStringList>

// What the registry windows share.
namespace RegisterDeviceText {
// Shown after a server call reports success: by the screen after an activation change and by the
// device type dialog before it closes.
inline const QString Done = QStringLiteral("عملیات با موفقیت انجام شد");
// Captions of the device type dialog's two buttons, passed to MakeDialogButtons.
inline const QString Ok = QStringLiteral("ثبت");
inline const QString Cancel = QStringLiteral("انصراف");
// The connection types, by their number.
inline const QString Gsm = QStringLiteral("GSM");
inline const QString NbIot = QStringLiteral("NB-IoT");
inline const QString LoRa = QStringLiteral("LoRa");
inline const QString Sigfox = QStringLiteral("Sigfox");
// A text's position in this list is its connection type number, in the same order as
// ConnectionTypeText's 0 to 3, so reordering it changes which text a stored number stands for.
inline const QStringList ConnectionTypes{Gsm, NbIot, LoRa, Sigfox};
}  // namespace RegisterDeviceText

// The registered devices screen.
namespace AllRegisterDeviceText {
// The screen's window title, set in its constructor.
inline const QString ScreenCaption = QStringLiteral("معرفی دستگاه ها");
// Titles for the columns of the registered meters' grid.
inline const QString SerialNumberTitle = QStringLiteral("شناسه سیمکارت");
inline const QString TransferredTitle = QStringLiteral("مستقر شده");
inline const QString TransferDateTitle = QStringLiteral("تاریخ استقرار");
inline const QString ActivatedTitle = QStringLiteral("فعال");
inline const QString FileNumberTitle = QStringLiteral("شماره پرونده مشترک");
inline const QString OrganNameTitle = QStringLiteral("بهره بردار");
inline const QString LatitudeTitle = QStringLiteral("عرض جغرافیایی");
inline const QString LongitudeTitle = QStringLiteral("طول جغرافیایی");
inline const QString CreateDateTitle = QStringLiteral("تاریخ تولید");
inline const QString CustomerNameTitle = QStringLiteral("نام مشترک");
inline const QString SimCardTitle = QStringLiteral("سریال دستگاه");
inline const QString DescriptionTitle = QStringLiteral("توضیحات");
inline const QString ConnectionTypeTitle = QStringLiteral("نوع ارتباط");
inline const QString ContractNoTitle = QStringLiteral("شماره قراداد");
inline const QString PartNoTitle = QStringLiteral("پلاک / قطعه");
inline const QString CompanyTitle = QStringLiteral("شرکت / سازمان");
inline const QString NationalNoTitle = QStringLiteral("کد / شناسه ملی");
inline const QString PrivateCodeTitle = QStringLiteral("کد اختصاصی");
inline const QString MobileTitle = QStringLiteral("موبایل");
inline const QString IsAutoValveSettingTitle = QStringLiteral("شیربرقی خودکار");

// Caption of the list's refresh button, given to the ListWindow parts.
inline const QString Refresh = QStringLiteral("به روز رسانی");
inline const QString Add = QStringLiteral("دستگاه جدید");
inline const QString Transfer = QStringLiteral("استقرار");
inline const QString Active = QStringLiteral("فعال کردن");
inline const QString DeActive = QStringLiteral("غیر فعال کردن");
inline const QString Delete = QStringLiteral("حذف دستگاه");
inline const QString DevType = QStringLiteral("تغییر نوع دستگاه");
// Captions of the four period presets. ToWeek labels rbToWeek, whose click applies the current
// month's period, not a week's.
inline const QString ToDay = QStringLiteral("روز جاری");
inline const QString ToWeek = QStringLiteral("ماه جاری");
inline const QString ToYear = QStringLiteral("سال جاری");
inline const QString ToAll = QStringLiteral("همه دستگاه ها");
// Labels of the period card's two date pickers, whose texts become from_date and to_Date in each
// load.
inline const QString FromDate = QStringLiteral("ار تاریخ تولید :");
inline const QString ToDate = QStringLiteral("تا تاریخ تولید :");
// Captions of two buttons that the screen creates and keeps disabled.
inline const QString Excel = QStringLiteral("فایل اکسل");
inline const QString Preview = QStringLiteral("پیش نمایش");
// Caption placed just before the lblPage label in the bottom bar.
inline const QString PageLabel = QStringLiteral("صفحه :");

// The questions asked before activating, deactivating or deleting; answering no sends nothing to
// the server.
inline const QString ConfirmActivate = QStringLiteral("آیا برای فعالسازی دستگاه اطمینان دارید؟");
// Each \r\n pair breaks the warning into its own line in the confirm box, giving three lines here
// and three in the delete question.
inline const QString ConfirmDeactivate =
    QStringLiteral("هشدار\r\nدستگاه غیر فعال در هیچ گزارشی قابل نمایش نیست\r\nآیا برای غیرفعالسازی این دستگاه اطمینان دارید؟");
inline const QString ConfirmDelete =
    QStringLiteral("هشدار\r\nبا حذف دستگاه همه داده های مرتبط با دستگاه حذف خواهد شد\r\nآیا برای حذف دستگاه اطمینان کامل دارید؟");
}  // namespace AllRegisterDeviceText

// The new meters dialog.
namespace NewDeviceText {
// Texts of the new meters dialog.
inline const QString Caption = QStringLiteral("معرفی دستگاه جدید");
inline const QString ProductionDate = QStringLiteral("تاریخ تولید :");
inline const QString One = QStringLiteral("بصورت تکی");
inline const QString Serri = QStringLiteral("بصورت سری");
inline const QString SerialLabel = QStringLiteral("شناسه سیمکارت :");
inline const QString FromSerial = QStringLiteral("از سریال :");
inline const QString ToSerial = QStringLiteral("تا سریال :");
inline const QString AllLabel = QStringLiteral("تعداد کل :");
inline const QString SavedLabel = QStringLiteral("ثبت شده :");
inline const QString RemanedLabel = QStringLiteral("مانده :");
inline const QString IsAutoValveSetting = QStringLiteral("دستگاه دارای قابلیت تنظیمات شیربرقی خودکار می باشد");
inline const QString SetDefultSetting = QStringLiteral("پس از ثبت دستگاه (ها) تنظیمات پیشفرض بصورت خودکار ثبت شود");
inline const QString BarcodeHint = QStringLiteral("بارکد");
// Messages of the new meters dialog's input rules. A failing check returns one of them together
// with the control to focus.
inline const QString DateInvalid = QStringLiteral("تاریخ وارد شده معتبر نیست");
inline const QString FutureDate = QStringLiteral("تاریخ تولید دستگاه قبل از موعد امکان پذیر نیست");
inline const QString SerialInvalid = QStringLiteral("شماره سریال وارد شده معتبر نیست");
inline const QString RunUncountable = QStringLiteral("امکان شمارش داده های سری وجود ندارد");
inline const QString RunOrder = QStringLiteral("شماره سریال اولیه میبایست کوچکتر از سریال ثانویه باشد");
inline const QString Registered = QStringLiteral("دستگاه جدید با موفقیت ثبت شد");
// The run's own controls and question (a run is paced and can be stopped).
inline const QString Stop = QStringLiteral("توقف");
inline const QString StopHint = QStringLiteral("توقف ثبت سری پس از سریال جاری");
// The large-run question is these two parts with the run's count placed between them. The trailing
// space here and the leading space of the end part keep the count apart from the words.
inline const QString ConfirmLargeRunStart = QStringLiteral("تعداد ");
inline const QString ConfirmLargeRunEnd =
    QStringLiteral(" دستگاه بصورت سری ثبت خواهد شد\r\nآیا برای ثبت این تعداد دستگاه اطمینان دارید؟");
}  // namespace NewDeviceText

// The device type dialog.
namespace DeviceTypeText {
// Title that SetUpDialog gives the device type dialog.
inline const QString Caption = QStringLiteral("ویرایش اطلاعات مالک کنتور");
inline const QString SerialLabel = QStringLiteral("سریال دستگاه :");
// Texts of the device type dialog's two radio buttons. The one that is checked decides the
// is_auto_valve_setting value sent.
inline const QString AutoValve = QStringLiteral("کنتور شامل تنظیمات شیر برقی خودکار می باشد.");
inline const QString NoAutoValve = QStringLiteral("کنتور شامل تنظیمات شیربرقی خودکار نیست.");
}  // namespace DeviceTypeText

// The deployment dialog.
namespace SetTransferDeviceText {
// Captions and labels of the deployment dialog.
inline const QString Caption = QStringLiteral("استقرار و نصب دستگاه");
inline const QString SerialLabel = QStringLiteral("شناسه سیم کارت :");
inline const QString FromDate = QStringLiteral("تاریخ شروع راه اندازی :");
inline const QString FileNumber = QStringLiteral("شماره پرونده مشترک :");
inline const QString Coordinates = QStringLiteral("طول و عرض جغرافیایی :");
inline const QString OrganName = QStringLiteral("واحد بهره بردار :");
inline const QString Type = QStringLiteral("نوع ارتباط :");
inline const QString Sim = QStringLiteral("سریال دستگاه :");
inline const QString CustomerName = QStringLiteral("نام  مشترک :");
inline const QString CustomerPhone = QStringLiteral("تلفن تماس ضروری :");
inline const QString CustomerAddress = QStringLiteral("آدرس پستی مشترک :");
inline const QString Description = QStringLiteral("توضیحات :");
inline const QString ContractNo = QStringLiteral("شماره قراداد :");
inline const QString PartNo = QStringLiteral("پلاک / قطعه :");
inline const QString Company = QStringLiteral("شرکت / سازمان  :");
inline const QString NationalNo = QStringLiteral("کد ملی :");
inline const QString Mobile = QStringLiteral("موبایل :");
inline const QString PrivateCode = QStringLiteral("کد اختصاصی :");
inline const QString DateMissing = QStringLiteral("تاریخ وارد نشده است");
inline const QString PickUnitHint = QStringLiteral("انتخاب واحد بهره بردار");
inline const QString CoordinatesHint = QStringLiteral("ورود مختصات");
}  // namespace SetTransferDeviceText
