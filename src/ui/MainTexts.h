/*
 * Holds the main window's captions, button hints and prompts as inline QString constants, so every
 * file that includes this header shares one copy of each, built during static initialisation.
 */
#pragma once
// The texts of the main window.

#include "Version.h"

#include <QString>

namespace MainText {
inline const QString AdvSmoothToggleButton1Hint = QStringLiteral("کوچک نمایی");
inline const QString AdvSmoothToggleButton3Hint = QStringLiteral("خروج از برنامه");
inline const QString btnBase = QStringLiteral("اطلاعات پایه");
inline const QString btnRegister = QStringLiteral("معرفی دستگاه ها");
inline const QString btnMyDevice = QStringLiteral("دستگاه های من");
inline const QString btnContorStatus = QStringLiteral("وضعیت کنتور");
inline const QString btnDashboardReport = QStringLiteral("داشبرد گزارشات");
inline const QString btnGetData = QStringLiteral("واکشی داده ها");
inline const QString btnContorSetting = QStringLiteral("تنظیمات کنتور");
// Joins three pieces: a fixed prefix, NemoraVersion read as Latin-1 text, and a fixed suffix, so a
// new version number shows here after a rebuild without editing this line.
inline const QString Label1 = QStringLiteral("نسخه برنامه : ") + QString::fromLatin1(NemoraVersion) +
    QStringLiteral("    به روز رسانی : 1402/10/24");
inline const QString Label3 = QStringLiteral("کاربر :");
inline const QString AdvSmoothButton9 = QStringLiteral("تغییر کاربر");
inline const QString AdvSmoothButton9Hint = QStringLiteral("رکورد آخر");
inline const QString ExitQuestion = QStringLiteral("برای خروج از برنامه اطمینان دارید؟");
// The maker's rights notice; the telephone number and web address are placeholders.
inline const QString RightsNotice = QStringLiteral(
    "کلیه حقوق این نرم‌افزار برای Nemora محفوظ است  |  پشتیبانی: \u2066021-0000-0000\u2069  |  www.nemora.example");
}  // namespace MainText
