/*
 * Holds the Persian display texts for the user's own meter list and for the owner-data dialog, in
 * two namespaces. The list namespace has the screen caption, the column titles, the period
 * choices, the date and unit labels, and the button texts. The dialog namespace has its caption,
 * field labels, save and cancel captions, and its success text. All of them are inline constants,
 * so every file that includes this header shares one copy of each.
 */
#pragma once
// The texts of the user's own meters and of the owner-data dialog, byte for byte. Tests hold
// their own copies, so a changed byte here shows up as a failing test.

#include <QString>

namespace MyDeviceListText {
// The caption of the meter list screen.
inline const QString ScreenCaption = QStringLiteral("دستگاه های من");
// The table's labels, which are also the column titles.
inline const QString SerialNumberTitle = QStringLiteral("سریال دستگاه");
// Column titles carry no trailing colon, unlike the field labels further down.
inline const QString TransferredTitle = QStringLiteral("مستقر شده");
inline const QString TransferDateTitle = QStringLiteral("تاریخ استقرار");
inline const QString ActivatedTitle = QStringLiteral("فعال");
inline const QString FileNumberTitle = QStringLiteral("شماره پرونده مشترک");
inline const QString OrganNameTitle = QStringLiteral("بهره بردار");
inline const QString LatitudeTitle = QStringLiteral("عرض جغرافیایی");
inline const QString LongitudeTitle = QStringLiteral("طول جغرافیایی");
inline const QString ContractNoTitle = QStringLiteral("شماره قرارداد");
inline const QString PartNoTitle = QStringLiteral("قطعه / پلاک");
inline const QString CompanyTitle = QStringLiteral("شرکت / سازمان");
inline const QString NationalNoTitle = QStringLiteral("کد / شناسه ملی");
inline const QString PrivateCodeTitle = QStringLiteral("کد اختصاصی");
inline const QString MobileTitle = QStringLiteral("موبایل");
inline const QString TellTitle = QStringLiteral("تلفن");
inline const QString AddressTitle = QStringLiteral("آدرس");
// The period and unit controls.
inline const QString ToDay = QStringLiteral("روز جاری");
// These period names are shown as they stand; their text is compared byte for byte against the
// tests' copies.
inline const QString ToWeek = QStringLiteral("ماه جاری");
inline const QString ToYear = QStringLiteral("سال جاری");
inline const QString ToAll = QStringLiteral("همه دستگاه ها");
// The labels end in a space and a colon. That spacing is part of the byte-for-byte text the tests
// compare.
inline const QString FromDateLabel = QStringLiteral("ار تاریخ راه اندازی :");
inline const QString ToDateLabel = QStringLiteral("تا تاریخ راه اندازی :");
inline const QString OrganNameLabel = QStringLiteral("بهره بردار :");
// The refresh text is a hint, separate from the button captions that follow.
inline const QString RefreshHint = QStringLiteral("به روز رسانی");
inline const QString Contract = QStringLiteral("قرارداد");
inline const QString Preview = QStringLiteral("پیش نمایش");
}  // namespace MyDeviceListText

namespace EditContractNoText {
// The owner-data dialog's caption, which is its window title.
inline const QString Caption = QStringLiteral("ویرایش اطلاعات مالک کنتور");
// Each label here keeps the same space-colon ending as the list's labels.
inline const QString SerialLabel = QStringLiteral("شناسه سیم کارت :");
inline const QString ContractNoLabel = QStringLiteral("شماره قراداد :");
inline const QString CompanyLabel = QStringLiteral("شرکت / سازمان :");
inline const QString PartNoLabel = QStringLiteral("قطعه / پلاک :");
inline const QString NationalNoLabel = QStringLiteral("کد / شناسه ملی :");
inline const QString PrivateCodeLabel = QStringLiteral("کد اختصاصی :");
inline const QString MobileLabel = QStringLiteral("موبایل :");
inline const QString TellLabel = QStringLiteral("تلفن :");
inline const QString AddressLabel = QStringLiteral("آدرس :");
// The save and cancel captions are declared here separately from the list's texts.
inline const QString Save = QStringLiteral("ثبت");
inline const QString Cancel = QStringLiteral("انصراف");
// The text shown after the dialog's request succeeds.
inline const QString Saved = QStringLiteral("عملیات با موفقیت انجام شد");
}  // namespace EditContractNoText
