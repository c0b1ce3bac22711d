#pragma once
// The texts of the list screen engine, in one place.

#include <QString>

namespace ListTexts {
inline const QString LoadingText = QStringLiteral("در حال بارگزاری داده های جدول");
inline const QString EmptyGridText = QStringLiteral("رکوردی برای نمایش وجود ندارد");
inline const QString ClearFilterItem = QStringLiteral("پاک کردن فیلتر  ");
inline const QString ApplyFilterItem = QStringLiteral("اعمال فیلتر روی ");
inline const QString ExportWarning = QStringLiteral("تهیه فایل اکسل بسته به تعداد ردیف های جدول ممکن است زمانبر باشد");
inline const QString ExportQuestion = QStringLiteral("آیا برای ایجاد فایل اکسل اطمینان دارید؟");
inline const QString ExportFolderTitle = QStringLiteral("محل ذخیره سازی فایل اکسل");
inline const QString ExportDone = QStringLiteral(" فایل اکسل با موفقیت ایجاد شد");
// A spreadsheet that could not be written; the reason follows on the next line.
inline const QString ExportFailed = QStringLiteral("فایل اکسل ایجاد نشد");
// The list window's bottom bar.
inline const QString ExportCaption = QStringLiteral("فایل اکسل");
inline const QString CountCaption = QStringLiteral("تعداد کل:");
inline const QString FirstRowHint = QStringLiteral("رکورد اول");
inline const QString PriorRowHint = QStringLiteral("رکورد قبلی");
inline const QString NextRowHint = QStringLiteral("رکورد  بعدی");
inline const QString LastRowHint = QStringLiteral("رکورد آخر");
// Placeholder of the grid's search box.
inline const QString SearchPlaceholder = QStringLiteral("جستجو در همه ستون ها");
}  // namespace ListTexts
