#pragma once
// The texts of the program's message box: its button captions (with their "&" accelerators) and
// the captions of the error, confirmation and information boxes.

#include <QString>

namespace MsgText {
inline const QString Ok = QStringLiteral("&تأييد");
inline const QString Cancel = QStringLiteral("&انصراف");
inline const QString Yes = QStringLiteral("&بلي");
inline const QString No = QStringLiteral("&خير");
inline const QString Retry = QStringLiteral("&سعي مجدد");
inline const QString Abort = QStringLiteral("&صرف نظر");
inline const QString Ignore = QStringLiteral("&جهش");
inline const QString ErrorCaption = QStringLiteral("خطا");
inline const QString ConfirmCaption = QStringLiteral("تصديق");
inline const QString InfoCaption = QStringLiteral("اطلاع");
}  // namespace MsgText
