#pragma once
// The texts of the login window.

#include <QString>

namespace LoginText {
inline const QString FormCaption = QStringLiteral("ورود");
inline const QString Label1 = QStringLiteral("نام کاربری :");
inline const QString Label2 = QStringLiteral("رمز ورود :");
inline const QString chkSaved = QStringLiteral("نام کاربری و رمز ورود در سیستم ذخیره گردد");
inline const QString btnOk = QStringLiteral("ورود");
inline const QString btnCancle = QStringLiteral("انصراف");
// The login went through but could not be remembered; the reason follows on the next line.
inline const QString RememberFailed = QStringLiteral("ورود انجام شد ولی نام کاربری و رمز ورود در سیستم ذخیره نشد");
}  // namespace LoginText
