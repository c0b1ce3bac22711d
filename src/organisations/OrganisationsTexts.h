/*
 * Persian display texts for the base-data screen, the unit tree and its dialogs, and the user
 * accounts list and dialogs, kept as inline constants that the windows reach through the
 * OrganisationsText namespace. Keep each literal exactly as it is: its spacing, letters and line
 * breaks are part of the text.
 */
#pragma once
// The texts of the operating units and user accounts windows, byte for byte.

#include <QString>

namespace OrganisationsText {
// The base-data screen.
inline const QString BaseCaption = QStringLiteral("اطلاعات پایه");
// Captions for the base-data screen's buttons.
inline const QString OrganisationsButton = QStringLiteral("بهره برداران");
inline const QString UsersButton = QStringLiteral("کاربران");
inline const QString SettingsButton = QStringLiteral("تنظیمات برنامه");
inline const QString FormulasButton = QStringLiteral("فرمول های محاسباتی");
inline const QString BillPeriodsButton = QStringLiteral("دوره های قبوض");
inline const QString WaterPriceButton = QStringLiteral("آب بها");
inline const QString FiscalYearButton = QStringLiteral("سال مالی");
inline const QString NotAvailableYet = QStringLiteral("این بخش هنوز در دسترس نیست");

// The unit tree.
inline const QString TreeCaption = QStringLiteral("واحد بهره بردار");
// Column titles of the unit tree: the name for column 0, the code for column 1.
inline const QString UnitNameTitle = QStringLiteral("نام بخش");
inline const QString UnitCodeTitle = QStringLiteral("کد بخش");
// The sub-unit check box swaps between this caption and HideSubUnits as it is ticked or cleared.
inline const QString ShowSubUnits = QStringLiteral("نمایش همه زیر بخش ها");
inline const QString HideSubUnits = QStringLiteral("عدم نمایش زیر بخش ها");
// Its second word is spelled with the Arabic yeh, unlike the Persian yeh in the other texts;
// changing that letter changes the bytes.
inline const QString ViewCode = QStringLiteral("نمايش کد بخش");
// Same text as Refresh below; the tree passes this one as the refresh button's hint, and the user
// list passes the other as its caption.
inline const QString RefreshHint = QStringLiteral("به روز رسانی");
inline const QString AddSubUnit = QStringLiteral("زیر بخش جدید");
inline const QString Edit = QStringLiteral("ویرایش");
inline const QString Delete = QStringLiteral("حذف");
inline const QString MoveSubUnit = QStringLiteral("انتقال زیر بخش");
inline const QString MainUnitNotDeletable = QStringLiteral("حذف بخش اصلی امکان پذیر نیست");
// The \r\n splits the message into a refusal line and a reason line; UnitHasUsers and NoCodeLeft
// follow the same form.
inline const QString UnitHasMeters = QStringLiteral(
    "حذف این بخش امکان پذیر نیست\r\nعلت: در ثبت دستگاه از این بخش یا زیر بخش های آن استفاده شده است");
inline const QString UnitHasUsers = QStringLiteral(
    "حذف این بخش امکان پذیر نیست\r\nعلت: در ثبت کاربران از این بخش یا زیر بخش های آن استفاده شده است");
// Asks the user to confirm deleting the unit together with all its sub-units.
inline const QString ConfirmDeleteUnit = QStringLiteral("آیا از حذف این بخش به همراه کلیه زیر بخش های آن اطمینان خاطر دارید؟");
// Success messages for a delete, a create and an edit follow.
inline const QString UnitDeleted = QStringLiteral("بخش مورد نظر با موفقیت حذف شد");
// No code is left for a new sub-unit under the current unit.
inline const QString NoCodeLeft = QStringLiteral(
    "برای این بخش زیر بخش جدیدی قابل تعریف نیست\r\nعلت: همه کدهای زیر بخش این بخش استفاده شده است");

// The unit dialogs.
inline const QString NewUnitCaption = QStringLiteral("تعریف زیر بخش جدید");
inline const QString EditUnitCaption = QStringLiteral("ویرایش زیر بخش");
// Field labels end in a space and a colon, as the other dialog labels do.
inline const QString CodeLabel = QStringLiteral("کد :");
inline const QString NameLabel = QStringLiteral("نام :");
inline const QString Save = QStringLiteral("ثبت");
inline const QString Cancel = QStringLiteral("انصراف");
inline const QString Choose = QStringLiteral("انتخاب");
inline const QString UnitCreated = QStringLiteral("بخش جدید با موفقیت ایجاد شد");
inline const QString ChangesSaved = QStringLiteral("تغییرات با موفقیت ثبت شد");
inline const QString SelectCaption = QStringLiteral("انتخاب واحد بهره بردار");
inline const QString NoUnitChosen = QStringLiteral("واحد بهره برداری انتخاب نشده است");
inline const QString MoveCaption = QStringLiteral("ویرایش بهره بردار");
inline const QString MoveFromLabel = QStringLiteral("انتقال بخش :");
inline const QString MoveToLabel = QStringLiteral("به زیر بخش :");

// The user accounts.
inline const QString UsersCaption = QStringLiteral("کاربران");
// Titles of the user list's columns, in field order rather than column order.
inline const QString UserIDTitle = QStringLiteral("شناسه کاربر");
inline const QString UserNameTitle = QStringLiteral("نام کاربری");
inline const QString PasswordTitle = QStringLiteral("رمز ورود");
inline const QString OrganisationIDTitle = QStringLiteral("شناسه بهره برداری");
inline const QString ActivatedTitle = QStringLiteral("فعال");
inline const QString CreateDateTitle = QStringLiteral("تاریخ ایجاد");
inline const QString CreateTimeTitle = QStringLiteral("ساعت ایجاد");
inline const QString LastLoginDateTitle = QStringLiteral("تاریخ آخرین ورود");
inline const QString LastLoginTimeTitle = QStringLiteral("ساعت آخرین ورود");
inline const QString LoginCountTitle = QStringLiteral("تعداد ورود");
inline const QString OrganNameTitle = QStringLiteral("واحد بهره برداری");
inline const QString Refresh = QStringLiteral("به روز رسانی");
inline const QString NewUser = QStringLiteral("کاربر جدید");
// Passed to both hold-to-reveal password buttons.
inline const QString ShowPasswords = QStringLiteral("نمایش رمز ورود (نگه دارید)");
inline const QString MainUserNotDeletable = QStringLiteral("کاربر اصلی برنامه قابل حذف نمی باشد");
inline const QString OwnUserNotDeletable = QStringLiteral("امکان حذف کردن اطلاعات کاربری فعلی وجود ندارد");
inline const QString ConfirmDeleteUser = QStringLiteral("آیا برای حذف این کاربر اطمینان دارید؟");
inline const QString UserDialogCaption = QStringLiteral("تعریف کاربر جدید");
inline const QString UserNameLabel = QStringLiteral("نام کاربری :");
inline const QString PasswordLabel = QStringLiteral("رمز ورود :");
inline const QString OrganNameLabel = QStringLiteral("واحد بهره برداری :");
// Starts with a space, unlike the other labels.
inline const QString UserStateLabel = QStringLiteral(" وضعیت کاربر :");
// Active has the same text as ActivatedTitle.
inline const QString Active = QStringLiteral("فعال");
inline const QString Inactive = QStringLiteral("غیر فعال");
// CheckUserInput shows this one when no unit is chosen; NoUnitChosen is a separate text.
inline const QString NoOrganChosen = QStringLiteral("بهره بردار انتخاب نشده است");
inline const QString UserNameTooShort = QStringLiteral("طول نام کاربری میبایست بیش از 6 حرف باشد");
inline const QString PasswordTooShort = QStringLiteral("طول رمز ورود میبایست بیش از 6 حرف باشد");
inline const QString UserCreated = QStringLiteral("کاربر جدید با موفقیت ثبت شد");
// Shown in the password column instead of the password.
inline const QString PasswordMask = QStringLiteral("••••••");
}  // namespace OrganisationsText
